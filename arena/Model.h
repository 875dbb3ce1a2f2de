// The visible body of one contestant (a skin instance): its body colour, the ski trails it leaves on
// the snow, the head point where its label and the crown sit, and the offset of its held ball.
// Registered to its contestant once, after which it follows the contestant's events. Main thread only.
#pragma once

#include <vector>

#include "arena/TrailForPool.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class MeshRenderer;
}
class BallHolderController;

class Model : public engine::Component {
public:
    // The body colour may be set.
    bool canChangeColor = true;
    // Lowest rank + 1 at which opponents may wear this skin.
    int rankLevel = 0;
    // The points that leave trails (skis, feet).
    std::vector<engine::WeakRef<engine::GameObject>> trailAnchors;
    // Trail start width at scale 1.
    float trailWidth = 0.1f;
    // The colour the trails start in (they fade out along their length).
    engine::Color trailColor{1, 1, 1, 1};
    // Which material slot of the renderer is the body.
    int bodyMaterialIndex = 0;
    // Builds a fresh figure of the same look in its authored colours (set by the figure maker;
    // empty for models made otherwise): the screens show a contestant's copy, never the contestant.
    engine::Template figureTemplate;
    // The top of the head.
    engine::WeakRef<engine::GameObject> headAnchor;
    // Where the held ball sits relative to the holder's anchor.
    engine::Vec3 ballAnchorOffset{0, 0, 0};
    // Where the trails come from (the scene's PoolManager); set by the figure maker, none for a
    // figure that leaves no trails.
    TrailForPool::Pool* trailPool = nullptr;
    // The renderer whose body material is coloured; found under the model when not configured.
    engine::WeakRef<engine::MeshRenderer> renderer;

    engine::WeakRef<BallHolderController> controller;
    // The trails this model wears; those that went back to the pool drop out before each use.
    std::vector<engine::WeakRef<TrailForPool>> trails;

    Model() { SetNeeds(NeedsNone); }

    void Awake() override;

    // Attaches a fresh, invisible trail to every anchor, then colours the body.
    void SetColor(engine::Color color);
    // Colours the body only (a figure on show, which leaves no trails).
    void SetBodyColor(engine::Color color);
    // The body colour, or black without a renderer.
    engine::Color GetColor() const;
    // Puts the model under the contestant (keeping its local placement) and follows its events.
    void RegisterController(BallHolderController& controller);
    // Leaves the current tracks where they are and starts fresh, invisible ones at the anchors.
    void CastOffTrail();
    void CastOffTrail(engine::Vec3 blowDir);
    // Makes the current trails visible again.
    void ReactiveTrail();
    // Lets the worn trails go back to their pool and stops following the contestant: the figure
    // is put away for a later contestant.
    void PutAway();

    // The head anchor's world position, or the contestant's (the model's) own position without one.
    engine::Vec3 HeadPosition() const;

private:
    void AttachFreshTrails(float width, float trailTime);
    // Drops the trails no longer worn by this model and returns the rest, in a list kept across
    // calls (so asking allocates nothing).
    const std::vector<TrailForPool*>& WornTrails();
    std::vector<TrailForPool*> worn_;
    float ScaledTrailWidth() const;
    engine::MeshRenderer* Renderer() const;

    engine::SubscriptionBag controllerSubscriptions_;
};
