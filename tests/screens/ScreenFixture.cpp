/*
 * Builds a game scene on an engine of its own for each test and drives it as a player would,
 * through injected input and stepped frames. The constructor prepares saved data and language
 * first, then the engine, then the scene, and steps towards the title. The helpers build on each
 * other: Tap finds its target through Named, and WinToResult combines Tap and StepTo with direct
 * calls to the score service.
 */
#include "tests/screens/ScreenFixture.h"

#include <stdexcept>
#include <vector>

#include "arena/GameRuleController.h"
#include "config/Lang.h"
#include "config/LangText.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/SavingSwitch.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "progression/ProgressionReset.h"
#include "progression/ScoreManager.h"
#include "tests/support/GlCapture.h"

GameScreens::GameScreens(bool autoplay, int width, int height, bool window, const std::string& configUrl) {
    engine::Log::SetQuiet(true);
    data_.UseAsDataDirectory();
    engine::SavingSwitch::TurnOn();  // no notice left over from an earlier test covers the banner
    ReloadProgression();
    // A language the test chose before constructing the fixture is kept; only the default source
    // is replaced.
    if (&LangText::Source() == &Lang::Instance()) LangText::UseLang(std::make_shared<Lang>("cn"));
    engine::EngineOptions options = window ? testing_support::HiddenWindowEngineOptions() : engine::EngineOptions{};
    options.seed = 3;
    options.width = width;
    options.height = height;
    options.sound = false;
    auto made = engine::Engine::Create(options);
    if (!made.engine) throw std::runtime_error(made.error);
    engine_ = std::move(made.engine);
    content::SceneOptions scene;
    scene.autoplay = autoplay;
    scene.configUrl = configUrl;
    const content::GameScene built = content::BuildGameScene(engine_->scene(), scene);
    player_ = &built.player;
    services_ = &built.screens;
    // The result is ignored, so a scene that misses the title within 120 frames does not fail
    // here.
    StepTo(StateManager::Title, 2);
    engine_->StepFrames(2);
}

GameScreens::~GameScreens() {
    // The engine goes first, so the scene is torn down while its language source is still set.
    engine_.reset();
    LangText::UseLang(nullptr);
}

// Only objects with a RectTransform are searched, and the first match wins when names repeat.
engine::GameObject& GameScreens::Named(const std::string& name) {
    std::vector<engine::RectTransform*> all;
    scene().FindObjectsOfType(all, true);
    for (engine::RectTransform* rt : all)
        if (rt->gameObject().name == name) return rt->gameObject();
    throw std::runtime_error("no element named " + name);
}

void GameScreens::Tap(const std::string& name) {
    // Brings the rectangle up to date before its centre is computed: x 100 and width 40 give 120.
    engine::Ui::LayoutNow();
    const engine::Rect r = Named(name).GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    engine::Input::InjectPointerMove(p);
    engine::Input::InjectPointer(true, p);
    engine_->StepFrames(1);
    engine::Input::InjectPointer(false, p);
    engine_->StepFrames(1);
}

void GameScreens::Key(engine::Key key) {
    engine::Input::InjectKey(key, true);
    engine_->StepFrames(1);
    engine::Input::InjectKey(key, false);
    engine_->StepFrames(1);
}

bool GameScreens::StepTo(StateManager::State& state, double seconds) {
    // Counts 60 frames to a second, so 0.5 allows 30; a state already current costs none.
    for (int i = 0; i < static_cast<int>(seconds * 60) && StateManager::current != &state; ++i) engine_->StepFrames(1);
    return StateManager::current == &state;
}

bool GameScreens::WinToResult() {
    Tap("StartButton");
    if (!StepTo(StateManager::Game, 10)) return false;
    // Opponents enter the finishing order before the player, which makes the player the last one
    // left.
    for (const auto& enemy : services().rules.ActiveEnemies())
        if (BallHolderController* e = enemy.Get()) services().score.AddPlayerToOrder(*e);
    services().score.AddPlayerToOrder(player());
    StateManager::Game.ShiftTo(StateManager::Success);
    return StepTo(StateManager::Result, 4);
}
