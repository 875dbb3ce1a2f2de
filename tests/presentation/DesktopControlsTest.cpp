// The whole game, headless, played from the desktop: the keyboard and a game controller steer and
// shoot exactly as the equivalent drag does, and a window that loses the focus freezes the match
// until it comes back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "arena/BallHolderController.h"
#include "arena/Field.h"
#include "arena/ArenaServices.h"
#include "arena/FieldManager.h"
#include "arena/GameRuleController.h"
#include "arena/ISnowBallInput.h"
#include "arena/SnowBall.h"
#include "content/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/host/Pause.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "flow/StateManager.h"
#include "tests/presentation/PlayingGame.h"
#include "tests/support/VirtualController.h"

using engine::GamepadButton;
using engine::Input;
using engine::Key;
using engine::Vec2;
using engine::Vec3;

namespace {

using testing_support::PlayingGame;

// What one steering gesture did: the direction while held, the direction and the ball in the frame
// of the release, and where the shot went.
struct Outcome {
    // Read after the whole hold and before the release, so it is the settled direction, not one
    // from a drag still under way.
    Vec3 held;
    Vec3 afterRelease;
    // True when the ball held just before the release is no longer the held one a frame later,
    // whether the hand is then empty or has a new ball.
    bool shotOnRelease = false;
    Vec3 shot;
};

// A gesture steers towards `towards` (screen axes, x right and y up, each -1, 0 or 1) for a while
// and lets go in one frame.
struct Gesture {
    const char* name;
    // The two halves share the stepping differently: `hold` runs its own kHoldFrames frames, while
    // `release` only injects input and leaves the single frame after it to Play.
    std::function<void(PlayingGame&, Vec2 towards, testing_support::VirtualController&)> hold;
    std::function<void(PlayingGame&, Vec2 towards, testing_support::VirtualController&)> release;
};

// Every `hold` must last exactly this long. The games are built with the same arguments, so equal
// timing lets the shots be compared at the same moment of the match.
constexpr int kHoldFrames = 30;

// Steers with the pointer: press, slide, then keep still. The diagonal case slides 150 pixels on
// both axes, about 212 in all, and must still steer no faster than a straight one.
void Drag(PlayingGame& g, Vec2 towards, testing_support::VirtualController&) {
    const Vec2 start{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f};
    Input::InjectPointer(true, start);
    g.Frames(1);
    // 150 pixels over ten frames: past full deflection, as a thumb would go.
    for (int i = 1; i <= 10; ++i) {
        // Each position is counted from `start`, not from the last one, so the tenth lands at
        // exactly 150 pixels per axis.
        Input::InjectPointerMove(start + towards * (15.0f * i));
        g.Frames(1);
    }
    // One frame for the press and ten for the slide are spent, so 19 remain and the gesture takes
    // 30 like the others.
    g.Frames(kHoldFrames - 11);
}
// Lifts at the pointer's present position, so the release brings no last movement that could turn
// the shot.
void Lift(PlayingGame&, Vec2, testing_support::VirtualController&) {
    Input::InjectPointer(false, Input::mousePosition());
}

// An axis at 0 adds no key and a diagonal adds two: (-1, -1) gives A and S with `wasd`, Left and
// Down without.
std::vector<Key> KeysFor(Vec2 towards, bool wasd) {
    std::vector<Key> keys;
    if (towards.x > 0) keys.push_back(wasd ? Key::D : Key::Right);
    if (towards.x < 0) keys.push_back(wasd ? Key::A : Key::Left);
    if (towards.y > 0) keys.push_back(wasd ? Key::W : Key::Up);
    if (towards.y < 0) keys.push_back(wasd ? Key::S : Key::Down);
    return keys;
}
// Direction keys and Space go down before the first frame is stepped, so the game sees them
// together. `wasd` is captured by value because the returned function outlives this call in
// kGestures.
std::function<void(PlayingGame&, Vec2, testing_support::VirtualController&)> PressKeys(bool wasd) {
    return [wasd](PlayingGame& g, Vec2 towards, testing_support::VirtualController&) {
        for (Key k : KeysFor(towards, wasd)) Input::InjectKey(k, true);
        Input::InjectKey(Key::Space, true);
        g.Frames(kHoldFrames);
    };
}
// Steering and shooting end in the same frame, as they do when a finger lifts. The shot must
// therefore still use the direction held until then, although Direction() reads zero after that
// frame.
std::function<void(PlayingGame&, Vec2, testing_support::VirtualController&)> ReleaseKeys(bool wasd) {
    return [wasd](PlayingGame&, Vec2 towards, testing_support::VirtualController&) {
        for (Key k : KeysFor(towards, wasd)) Input::InjectKey(k, false);
        Input::InjectKey(Key::Space, false);
    };
}

// The diagonal case pushes the stick to (-1, -1), which is longer than 1, yet the test wants the
// same held direction of length 1 that the drag gives.
std::function<void(PlayingGame&, Vec2, testing_support::VirtualController&)> PushStick(GamepadButton shoot) {
    return [shoot](PlayingGame& g, Vec2 towards, testing_support::VirtualController& pad) {
        pad.SetStick(towards);
        pad.SetButton(shoot, true);
        g.Frames(kHoldFrames);
    };
}
// Centres the stick and lets the button go without a frame between them, the case where the aim
// could be lost before the shot is made.
std::function<void(PlayingGame&, Vec2, testing_support::VirtualController&)> LetGoOfStick(GamepadButton shoot) {
    return [shoot](PlayingGame&, Vec2, testing_support::VirtualController& pad) {
        pad.SetStick({0, 0});
        pad.SetButton(shoot, false);
    };
}

// Plays one gesture in a game of its own, so nothing left by an earlier gesture can change the
// outcome. The checks here are EXPECT, since ASSERT can't be used in a function that returns a
// value.
Outcome Play(const Gesture& gesture, Vec2 towards) {
    PlayingGame g(11, true);
    testing_support::VirtualController pad;
    EXPECT_TRUE(g.ok()) << "the match never reached play with a shootable ball";
    EXPECT_TRUE(pad.ok()) << pad.error();
    // Gestures without a controller run this frame too, which keeps their releases on the same
    // frame.
    g.Frames(1);  // the controller is found
    Outcome out;
    gesture.hold(g, towards, pad);
    out.held = g.player().Input()->Direction();
    // The pointer must be taken before the release: afterwards heldBall() no longer leads to the
    // ball that was shot, whose AccelDirection is read below.
    SnowBall* ball = g.player().heldBall();
    gesture.release(g, towards, pad);
    g.Frames(1);
    out.afterRelease = g.player().Input()->Direction();
    // With no ball in hand this stays false, so a player who had nothing to shoot can't pass as
    // having shot.
    out.shotOnRelease = ball && g.player().heldBall() != ball;
    EXPECT_TRUE(ball) << gesture.name << ": no ball held at the release; dead " << g.player().isDead();
    if (ball) out.shot = ball->AccelDirection;
    return out;
}

struct ControlCase {
    const char* name;
    Vec2 towards;
    // GoogleTest finds this by its name and prints the case as "Right" or "Up"; without it the
    // parameter would show as raw bytes.
    friend void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }
};

// Kept out of kGestures because it is the reference that each of those is measured against.
const Gesture kDrag{"Drag", Drag, Lift};
const Gesture kGestures[] = {
    {"Arrows", PressKeys(false), ReleaseKeys(false)},
    {"Wasd", PressKeys(true), ReleaseKeys(true)},
    {"StickAndWest", PushStick(GamepadButton::West), LetGoOfStick(GamepadButton::West)},
    {"StickAndTrigger", PushStick(GamepadButton::RightTrigger), LetGoOfStick(GamepadButton::RightTrigger)},
};

class DesktopControls : public ::testing::TestWithParam<ControlCase> {};

TEST_P(DesktopControls, SteerAndShootAsTheEquivalentDrag) {
    const Vec2 towards = GetParam().towards;
    const Outcome drag = Play(kDrag, towards);
    ASSERT_TRUE(drag.shotOnRelease) << "the drag itself must shoot on release";
    // Rules out a shot of almost no length, against which a comparison of directions would mean
    // little.
    ASSERT_GT(engine::Magnitude(drag.shot), 0.99f);
    // Screen up becomes world z: (-1, -1) turns into (-1, 0, -1) and, normalized, about (-0.707,
    // 0, -0.707).
    const Vec3 expected = engine::Normalized(Vec3{towards.x, 0, towards.y});
    EXPECT_NEAR(engine::Magnitude(drag.held - expected), 0, 1e-4f);
    for (const Gesture& gesture : kGestures) {
        SCOPED_TRACE(gesture.name);
        const Outcome o = Play(gesture, towards);
        EXPECT_NEAR(engine::Magnitude(o.held - drag.held), 0, 1e-4f) << "steers the same way, as far";
        EXPECT_EQ(o.afterRelease, Vec3(0, 0, 0)) << "letting go stops, as lifting the finger does";
        EXPECT_TRUE(o.shotOnRelease) << "the release shoots";
        // Between two directions of length 1, a difference of 0.02 is an angle of a little over
        // one degree.
        EXPECT_NEAR(engine::Magnitude(o.shot - drag.shot), 0, 0.02f) << "the shot flies where the drag's flew";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopControls,
    ::testing::Values(ControlCase{"Right", {1, 0}}, ControlCase{"Up", {0, 1}},
                      ControlCase{"DownLeft", {-1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopControls, HoldingTheShootKeyAloneNeitherSteersNorShootsUntilReleased) {
    PlayingGame g(11, true);
    ASSERT_TRUE(g.ok());
    SnowBall* ball = g.player().heldBall();
    Input::InjectKey(Key::Space, true);
    g.Frames(30);
    EXPECT_EQ(g.player().Input()->Direction(), Vec3(0, 0, 0));
    EXPECT_EQ(g.player().heldBall(), ball);
    Input::InjectKey(Key::Space, false);
    g.Frames(1);
    EXPECT_NE(g.player().heldBall(), ball);
}

// Every contestant's position and the field's break schedule: what must stand still while paused.
struct MatchMoment {
    std::vector<Vec3> positions;
    float breakTimer = 0;
    int breakIndex = 0;
    double gameTime = 0;
    std::int64_t steps = 0;
    // Compares floating-point fields exactly and positions element by element, so even the
    // smallest movement during a pause shows up as a difference.
    bool operator==(const MatchMoment&) const = default;
};

// Without a current field the timer and index stay 0. Positions follow the order in which the
// scene lists the contestants, so two moments compare equal only if that order is the same.
MatchMoment Moment(PlayingGame& g) {
    MatchMoment m;
    std::vector<BallHolderController*> contestants;
    g.engine().scene().FindObjectsOfType(contestants, true);
    for (BallHolderController* c : contestants) m.positions.push_back(c->transform().position());
    if (Field* f = g.arena().fields.currentField()) {
        m.breakTimer = f->timer;
        m.breakIndex = f->currentIndex;
    }
    m.gameTime = engine::Time::timeAsDouble();
    m.steps = engine::Time::fixedStepCount();
    return m;
}

TEST(WindowManners, LosingTheFocusFreezesTheMatchAndItGoesOnWhereItStopped) {
    PlayingGame g(3);
    ASSERT_TRUE(g.ok());
    g.Frames(120);  // the opponents are on the move and the field's schedule is running
    Input::InjectWindowActive(false);
    // The focus change is only injected above; a frame has to run before the pause can be checked.
    g.Frames(1);
    ASSERT_TRUE(engine::Pause::paused());
    EXPECT_TRUE(engine::Audio::suspended());
    const MatchMoment frozen = Moment(g);
    g.Frames(600);  // ten seconds away from the window
    EXPECT_EQ(Moment(g), frozen) << "no step, no fall, no break while the window is away";
    EXPECT_EQ(StateManager::current, &StateManager::Game);

    Input::InjectWindowActive(true);
    g.Frames(1);
    EXPECT_FALSE(engine::Pause::paused());
    EXPECT_FALSE(engine::Audio::suspended());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    g.Frames(60);
    const MatchMoment later = Moment(g);
    // The frame that sees the window come back still stands; the next sixty run.
    EXPECT_NEAR(later.gameTime - frozen.gameTime, 1.0, 1e-6) << "the clock goes on from where it stood";
    EXPECT_GT(later.breakTimer + later.breakIndex, frozen.breakTimer + frozen.breakIndex);
    EXPECT_NE(later.positions, frozen.positions);
}

TEST(WindowManners, APausedGameIgnoresTheShootKeyAndSteering) {
    PlayingGame g(3);
    ASSERT_TRUE(g.ok());
    SnowBall* ball = g.player().heldBall();
    Input::InjectWindowActive(false);
    g.Frames(1);
    // Keys pressed in another window's place (a remote desktop, a test) reach a paused game.
    Input::InjectKey(Key::Right, true);
    Input::InjectKey(Key::Space, true);
    g.Frames(2);
    // A release is what shoots in a running game, so letting go of Space while paused is the real
    // trial here; holding it would prove nothing.
    Input::InjectKey(Key::Space, false);
    g.Frames(2);
    EXPECT_EQ(g.player().Input()->Direction(), Vec3(0, 0, 0));
    EXPECT_EQ(g.player().heldBall(), ball);
    Input::InjectWindowActive(true);
    // Right goes up before the next frame is stepped, so the resumed game never runs a frame with
    // the key still down.
    Input::InjectKey(Key::Right, false);
    g.Frames(2);
}

}  // namespace
