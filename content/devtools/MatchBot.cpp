/*
 * Plays a contestant through the same pointer input a player uses. DecideFor turns the arena's
 * state into a wanted direction and a shoot flag; Decide holds that decision for the reaction time
 * and worsens it by the handicap; Update turns it into an injected press, drag or release. Letting
 * go of the pointer is the shot, so each shot is followed by a fresh press. Awake must have found
 * the BallHolderController, or Update does nothing but let go.
 */
#include "content/devtools/MatchBot.h"

#include <cmath>
#include <optional>

#include "arena/ArenaServices.h"
#include "arena/BallHolderController.h"
#include "arena/BreakablePart.h"
#include "arena/Field.h"
#include "arena/FieldManager.h"
#include "arena/SnowBall.h"
#include "arena/input/SwipeController.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "arena/FieldGround.h"
#include "engine/render/Screen.h"
#include "arena/GameRuleController.h"
#include "flow/StateManager.h"

namespace content {
namespace {

using engine::Vec3;

// Drops the height, so directions, angles and ranges are judged in the ground plane.
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// The nearest other contestant still in the match.
std::optional<Vec3> NearestRival(const BallHolderController& self, const GameRuleController& rules) {
    const Vec3 me = self.transform().position();
    std::optional<Vec3> best;
    float bestDistance = 0;
    auto consider = [&](const BallHolderController* c) {
        if (!c || c == &self || c->isDead()) return;
        const Vec3 p = c->transform().position();
        // Contestants already falling are not worth chasing.
        if (p.y < -0.5f) return;
        const float d = engine::Distance(p, me);
        // bestDistance means nothing until `best` is set, hence the first test. On equal distances
        // the earlier candidate stays, and the player is considered first.
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    };
    consider(rules.Player());
    for (const auto& enemy : rules.ActiveEnemies()) consider(enemy.Get());
    return best;
}

// Falls back to the world's origin while there is no field or it has no main part.
Vec3 FieldCentre(const FieldManager& fields) {
    Field* field = fields.currentField();
    BreakablePart* main = field ? field->MainPart() : nullptr;
    return main ? main->GetCenterPosition() : Vec3{0, 0, 0};
}

// Starts 1.5 above the point with a reach of 3, so ground somewhat higher or lower than the point
// still counts.
bool GroundAt(Vec3 point) {
    static const engine::LayerMask ground = engine::Layers::Mask({"FieldCollider"});
    return FieldGround::HasGround(point + Vec3{0, 1.5f, 0}, 3.0f, ground);
}

}  // namespace

// Heads for the nearest rival, or the centre without one; a missing edge overrides that, and the
// shot is judged separately.
BotDecision DecideFor(const BallHolderController& self, const ArenaServices& arena, const BotStyle& style, float phase,
                      bool seesEdges, float aimOffsetDegrees) {
    BotDecision decision;
    const Vec3 me = self.transform().position();
    const Vec3 toCentre = Flat(FieldCentre(arena.fields) - me);
    const std::optional<Vec3> rival = NearestRival(self, arena.rules);
    // Where it believes its rival to be, off by the aim error (left exact without one).
    std::optional<Vec3> toRival;
    if (rival) toRival = Flat(*rival - me);
    // The turned vector serves both steering and the shot test, so a bot 10 degrees off also fires
    // 10 degrees off. Turning keeps the length, so the range test is unaffected.
    if (toRival && aimOffsetDegrees != 0) toRival = engine::AngleAxis(aimOffsetDegrees, engine::vec3::up) * *toRival;
    Vec3 want = toRival ? *toRival : toCentre;
    // Weave a little so bots do not line up on one another.
    want = engine::AngleAxis(std::sin(phase) * style.wanderDegrees, engine::vec3::up) * engine::Normalized(want);

    // With an edgeProbe of 2 and a scale of 1.5 this looks 3 ahead. If ground is missing here or
    // ahead of the current facing, the bot gives up both rival and weave and makes for the centre.
    const Vec3 ahead = me + engine::Normalized(want) * style.edgeProbe * self.transform().localScale().x;
    if (seesEdges && (!GroundAt(ahead) || !GroundAt(me + self.transform().forward() * style.edgeProbe)))
        want = engine::Normalized(toCentre);
    decision.direction = engine::Normalized(want);

    // Judged against the rival and not `want`, so a bot turning back from an edge can still shoot.
    // Without a held ball there is no shot.
    if (toRival && self.CanShoot()) {
        const float angle = engine::Angle(Flat(self.transform().forward()), *toRival);
        const SnowBall* ball = self.heldBall();
        const bool bigEnough = ball && ball->Size >= style.minShotSize;
        decision.shoot = bigEnough && angle < style.aimDegrees && engine::Magnitude(*toRival) < style.shotRange;
    }
    return decision;
}

BotDecision AutoplayPointer::Decide(const BallHolderController& self) {
    const double now = engine::Time::timeAsDouble();
    // With reactionSeconds 0.3, a decision made at 10.0 is repeated until 10.3; a negative
    // heldSince_ counts as none held.
    if (heldSince_ >= 0 && now - heldSince_ < handicap.reactionSeconds) return held_;
    // Draws only for the handicaps in use, so the bot itself replays as before for a seed.
    const bool seesEdges = handicap.edgeAwareness >= 1 || engine::Random::Range(0.0f, 1.0f) < handicap.edgeAwareness;
    const float aimError = handicap.aimErrorDegrees > 0
                               ? engine::Random::Range(-handicap.aimErrorDegrees, handicap.aimErrorDegrees)
                               : 0.0f;
    BotDecision d = DecideFor(self, *arena_, style, phase_, seesEdges, aimError);
    // Shortens the direction itself: at speed 0.5 Update drags towards one of half length.
    d.direction = d.direction * handicap.speed;
    // Two shots per second leave at least 0.5 s between them; zero sets no limit. lastShot_ is set
    // in Update, when the shot is really released.
    if (handicap.shotsPerSecond > 0 && now - lastShot_ < 1 / handicap.shotsPerSecond) d.shoot = false;
    held_ = d;
    heldSince_ = now;
    return d;
}

void AutoplayPointer::Awake() {
    self_ = GetComponent<BallHolderController>();
    // A random start within one turn of the sine keeps several bots from weaving in step.
    phase_ = engine::Random::Range(0.0f, 6.28f);
}

void AutoplayPointer::Update() {
    using engine::Input;
    BallHolderController* self = self_.Get();
    const bool playing = StateManager::current == &StateManager::Game;
    if (!self || !playing || self->isDead()) {
        // Lets go once when play stops or the contestant dies, so no injected touch stays held
        // into the next state.
        if (pressed_) Input::InjectPointer(false, pointer_);
        pressed_ = false;
        return;
    }
    if (!pressed_) {
        // A fresh touch in the lower middle of the screen, where a thumb rests.
        pointer_ = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f};
        Input::InjectPointer(true, pointer_);
        pressed_ = true;
        // The press has this update to itself; dragging starts with the next.
        return;
    }
    // At 1.1 radians a second one full weave takes about 5.7 seconds.
    phase_ += engine::Time::deltaTime() * 1.1f;
    const BotDecision decision = Decide(*self);
    if (decision.shoot) {
        Input::InjectPointer(false, pointer_);
        pressed_ = false;
        // Decide may return held_ again within the reaction time; left set, the flag would fire a
        // second time from one decision.
        held_.shoot = false;
        lastShot_ = engine::Time::timeAsDouble();
        return;
    }
    // The swipe controller adds the drag times its sensitivity to its direction, so a drag of
    // (wanted − current) / sensitivity pixels lands exactly on the wanted direction.
    const ISnowBallInput* source = self->Input();
    const Vec3 current = source ? source->Direction() : engine::vec3::zero;
    const Vec3 change = decision.direction - current;
    const auto* swipe = dynamic_cast<const SwipeController*>(source);
    // A sensitivity of 0.01 gives 100 pixels per unit, so a change of 0.5 drags 50 pixels. Any
    // other input source, or a sensitivity of zero, uses 100 and avoids the division.
    const float pixelsPerUnit = swipe && swipe->sensitivity > 0 ? 1 / swipe->sensitivity : 100;
    // The arena's z maps to the screen's y. The pointer moves on from where it was, so the drags
    // add up until the next press puts it back at its start.
    pointer_ += engine::Vec2{change.x, change.z} * pixelsPerUnit;
    Input::InjectPointerMove(pointer_);
}

}  // namespace content
