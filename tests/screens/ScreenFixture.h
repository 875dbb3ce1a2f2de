// The whole game scene, headless, on a fresh data directory, with helpers that tap a screen's
// buttons through injected pointer events and step the flow to a state, and the services the
// scene handed its screens.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "arena/BallHolderController.h"
#include "content/GameScene.h"
#include "engine/host/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "flow/StateManager.h"
#include "screens/ScreenServices.h"
#include "tests/support/TempDir.h"

class GameScreens : public ::testing::Test {
protected:
    // `window`: the GL backend in a hidden window (on an Xvfb display) instead of headless.
    // `configUrl`: where the remote configuration is downloaded from; empty: none is.
    explicit GameScreens(bool autoplay = false, int width = 540, int height = 960, bool window = false,
                         const std::string& configUrl = {});
    ~GameScreens() override;

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    BallHolderController& player() { return *player_; }
    const screens::ScreenServices& services() { return *services_; }
    // The scene's screen component of type T (each screen is made once).
    template <class T>
    T& Screen() {
        T* found = scene().FindObjectOfType<T>(true);
        if (!found) throw std::runtime_error("no such screen in the scene");
        return *found;
    }

    // The scene object of that name (the screens' elements are named after their fields).
    engine::GameObject& Named(const std::string& name);
    // Presses and releases the pointer over the element, one frame each.
    void Tap(const std::string& name);
    void Key(engine::Key key);
    // Steps frames until the flow is in `state` (at most `seconds` of game time).
    bool StepTo(StateManager::State& state, double seconds = 60);
    // Starts a match and wins it (every opponent out before the player); true on the result screen.
    bool WinToResult();
    void Seconds(double s) { engine_->StepSeconds(s); }

private:
    testing_support::TempDir data_;
    std::unique_ptr<engine::Engine> engine_;
    BallHolderController* player_ = nullptr;
    const screens::ScreenServices* services_ = nullptr;
};
