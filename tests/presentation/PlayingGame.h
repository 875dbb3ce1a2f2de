// The whole game scene in its first frames of play, the player holding a ball big enough to shoot:
// built on an engine (headless unless the options say otherwise), taken from the title into a match
// the way the title's start does it. With `quietOpponent` the match has one opponent, taken out of
// the walk, so nothing but the player's own input moves the player or its ball.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/host/Engine.h"

class BallHolderController;
struct ArenaServices;

namespace testing_support {

class PlayingGame {
public:
    explicit PlayingGame(std::uint64_t seed, bool quietOpponent = false, engine::EngineOptions options = {});
    ~PlayingGame();

    // The match reached play and the player holds a shootable ball.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    BallHolderController& player() { return *player_; }
    // The match's managers, as the scene's composition root handed them over.
    const ArenaServices& arena() const { return *arena_; }
    engine::Engine& engine() { return *engine_; }
    void Frames(int n) { engine_->StepFrames(n); }
    // Frames until `done` or `seconds` of frames have run; true when done.
    bool RunUntil(const std::function<bool()>& done, double seconds);

private:
    std::unique_ptr<engine::Engine> engine_;
    BallHolderController* player_ = nullptr;
    const ArenaServices* arena_ = nullptr;
    bool ok_ = false;
    std::string error_;
};

}  // namespace testing_support
