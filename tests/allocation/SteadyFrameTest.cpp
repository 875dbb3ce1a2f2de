// Heap allocations counted by the interposed allocator (this binary counts every malloc): a steady
// frame of the in-game display and of the settled result screen allocates nothing, nor does starting
// a tween or setting a changed text once their storage has been used. Counts, not times. When one
// fails, ALLOCATION_PROBE=1 prints the call stacks of the frames' allocations.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "arena/MatchAi.h"
#include "content/scene/GameScene.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/AllocationProbe.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "flow/StateManager.h"
#include "content/scene/StoredRecords.h"
#include "tests/support/TempDir.h"

namespace {

using S = StateManager;
namespace allocation = engine::allocation;

struct Game {
    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> engine;

    // The whole game at the phone's size, offline and silent, every frame built and counted; the
    // player stands still (no autoplay).
    Game() {
        data.UseAsDataDirectory();
        content::ReloadProgression();
        engine = engine::Engine::CreateUnattended(4, false, 1080, 1920);
        content::BuildGameScene(engine->scene(), content::SceneOptions{});
        Until(S::Title);
        engine->StepSeconds(1);
    }
    // From the title into play; two seconds in, the go caption has gone.
    void Play() {
        S::Title.ShiftTo(S::Matching);
        ASSERT_TRUE(Until(S::Game));
        engine->StepSeconds(2);
    }
    // A win: the opponents are dropped into the fall-out zone, so nobody is left playing behind
    // the result; it opens and settles (stars landed, the gauge counted, the buttons in).
    void WinAndSettle() {
        for (const auto& enemy : GameRuleController::Instance()->ActiveEnemies())
            if (BallHolderController* e = enemy.Get()) e->transform().SetPosition({0, -20, 0});
        ASSERT_TRUE(Until(S::Success));
        ASSERT_TRUE(Until(S::Result));
        engine->StepSeconds(12);
    }
    bool Until(const S::State& state, int seconds = 120) {
        for (int i = 0; i < 60 * seconds && S::current != &state; ++i) engine->StepFrames(1);
        return S::current == &state;
    }
    // Allocations over `frames` frames, which must all stay in the state they began in: in the
    // whole frame, or only in its UI phase (layout, pointer routing, the 2D draw list).
    long long AllocationsOver(int frames, bool uiPhaseOnly = false) {
        if (uiPhaseOnly && !uiHooked_) {
            uiHooked_ = true;
            engine->app().AddHook(engine::Phase::UI, [this] { uiBegan_ = allocation::Count(); }, std::numeric_limits<int>::min());
            engine->app().AddHook(engine::Phase::UI, [this] { uiMade_ += allocation::Count() - uiBegan_; }, std::numeric_limits<int>::max());
        }
        const S::State* at = S::current;
        long long made = 0;
        uiMade_ = 0;
        for (int i = 0; i < frames; ++i) {
            allocation::AllocationProbe::Scope probe;
            made += allocation::CountDuring([&] { engine->StepFrames(1); });
            EXPECT_EQ(S::current, at) << "the screen moved on after " << i << " frames";
        }
        return uiPhaseOnly ? uiMade_ : made;
    }

private:
    bool uiHooked_ = false;
    long long uiBegan_ = 0, uiMade_ = 0;
};

#define REQUIRE_COUNTING() \
    if (!allocation::kCounting) GTEST_SKIP() << "a sanitizer owns the allocator"

}  // namespace

// The second match of the process (the first, won, has filled the pools and the glyph atlas), from
// two seconds into play, on a quiet field (the opponents stay where they are, the player stands):
// the HUD's counters, names, pointers and labels, laid out and drawn every frame. Counted in the UI
// phase: the arena underneath still has its events (parts breaking, contestants touching, arrays
// reaching a new peak), which `bench/screens` counts with the whole frame.
TEST(SteadyFrame, TheInGameDisplayAllocatesNothing) {
    REQUIRE_COUNTING();
    Game game;
    game.Play();
    game.WinAndSettle();
    S::Result.ShiftTo(S::Back);
    ASSERT_TRUE(game.Until(S::Title));
    game.engine->StepSeconds(1);
    S::Title.ShiftTo(S::Matching);
    ASSERT_TRUE(game.Until(S::Game));
    GameRuleController::Instance()->ChangeAllEnemiesAI(MatchAi::Stay);
    game.engine->StepSeconds(2);
    EXPECT_EQ(game.AllocationsOver(300, true), 0);
}

// The settled result of a win; nobody presses continue.
TEST(SteadyFrame, TheSettledResultScreenAllocatesNothing) {
    REQUIRE_COUNTING();
    Game game;
    game.Play();
    game.WinAndSettle();
    EXPECT_EQ(game.AllocationsOver(300), 0);
}

// Once the pool has held as many tweens, starting more (each form, with small captures, chained
// settings and a completion) allocates nothing; a capture too large for the tween still works.
TEST(SteadyFrame, StartingTweensReusesFinishedOnes) {
    REQUIRE_COUNTING();
    std::unique_ptr<engine::Engine> engine = engine::Engine::Create(engine::EngineOptions{}).engine;
    engine::GameObject& object = engine->scene().CreateGameObject("Tweened");
    engine::Transform& t = object.transform();
    float value = 0;
    int completions = 0;
    const auto startAll = [&] {
        engine::tween::Scale(t, 2.0f, 0.1f).SetEase(engine::Ease::OutBack).OnComplete([&completions] { ++completions; });
        engine::tween::MoveLocalAxis(t, 1, 3.0f, 0.1f).SetDelay(0.05f);
        engine::tween::RotateLocal(t, {0, 90, 0}, 0.1f);
        engine::tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.1f);
        engine::Tweens::Float(&object, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.1f);
        engine::Tweens::Create(nullptr, 0.1f, [] {}, [&value](float p) { value = p; });
    };
    startAll();
    engine->StepSeconds(0.5);
    ASSERT_EQ(completions, 1);
    ASSERT_EQ(engine::Tweens::activeCount(), 0u);
    EXPECT_EQ(allocation::CountDuring(startAll), 0);
    engine->StepSeconds(0.5);
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(value, 1.0f);

    // More than the inline room: kept on the heap, called and released all the same.
    struct Big {
        char bytes[200] = {};
    } big;
    auto witness = std::make_shared<int>(0);
    engine::Tweens::Create(nullptr, 0.1f, [] {}, [big, witness](float) { ++*witness; });
    EXPECT_EQ(witness.use_count(), 2);
    engine->StepSeconds(0.5);
    EXPECT_GT(*witness, 0);
    EXPECT_EQ(witness.use_count(), 1) << "a finished tween keeps what its callback captured";
}

// A text that changes (a counter) is laid out again into the storage of its last layout.
TEST(SteadyFrame, ChangingATextLaysItOutInPlace) {
    REQUIRE_COUNTING();
    engine::EngineOptions options;
    options.width = 1080;
    options.height = 1920;
    std::unique_ptr<engine::Engine> engine = engine::Engine::Create(options).engine;
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(engine->scene());
    // Longer than a string keeps in itself, so a copy of it would allocate.
    engine::Text& text = engine::UiFactory::CreateText(engine->scene(), "Counter", canvas.transform(), {600, 120}, "剩余人数: 0123456789");
    engine->StepFrames(1);  // every digit rasterised once
    text.text = "剩余人数: 10";
    engine->StepFrames(1);
    const std::size_t glyphsAtTen = text.Layout().glyphs.size();
    long long made = 0;
    for (char digit = '9'; digit >= '1'; --digit) {
        made += allocation::CountDuring([&] {
            text.text.assign("剩余人数: ");
            text.text.push_back(digit);
            engine->StepFrames(1);
        });
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(text.Layout().glyphs.size(), glyphsAtTen - 1);
}

// The headless sound record of an unattended run or a soak: once every clip has played and the
// ring has gone round, recording more plays allocates nothing (the record stays the same size).
TEST(SteadyFrame, TheHeadlessSoundRecordStopsGrowing) {
    REQUIRE_COUNTING();
    engine::NullAudio audio(true);
    const float silence[4] = {};
    // Names longer than a string keeps in itself, so a copy of one would allocate.
    const engine::AudioClip first = engine::AudioClip::FromSamples(silence, 8000, "a clip with a long name");
    const engine::AudioClip second = engine::AudioClip::FromSamples(silence, 8000, "another clip with a long name");
    for (std::size_t i = 0; i < engine::NullAudio::kKeptPlays; ++i) audio.PlayOneShot(i % 2 ? second : first, 1);
    const long long made = allocation::CountDuring([&] {
        for (int i = 0; i < 10000; ++i) audio.PlayOneShot(i % 3 ? second : first, 1);
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(audio.oneShots().size(), engine::NullAudio::kKeptPlays);
}
