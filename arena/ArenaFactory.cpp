#include "arena/ArenaFactory.h"

#include <utility>

#include "arena/BreakablePart.h"
#include "arena/ISnowBallInput.h"
#include "arena/PlayerHead.h"
#include "arena/RescueArm.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;

namespace {
void SetLayerInTree(GameObject& g, int layer) {
    g.layer = layer;
    for (Transform* child : g.transform().children()) SetLayerInTree(child->gameObject(), layer);
}

// The layers of a contestant's triggers and of the balls, and the pairs among them that no rule
// reads: a body trigger answers only a contestant's tagged body and the dead area, a head only a
// body or another head, so neither needs to meet a ball, and body triggers need not meet each
// other or heads. Pairs never made cost the physics step nothing.
struct ArenaLayers {
    int bodyTrigger, head, ball;
};
ArenaLayers DefineArenaLayers() {
    const ArenaLayers layers{engine::Layers::Define("BodyTrigger"), engine::Layers::Define("PlayerHead"), engine::Layers::Define("SnowBall")};
    for (auto [a, b] : {std::pair{layers.bodyTrigger, layers.bodyTrigger}, std::pair{layers.bodyTrigger, layers.head},
                        std::pair{layers.bodyTrigger, layers.ball}, std::pair{layers.head, layers.ball}})
        engine::Layers::IgnoreLayerCollision(a, b);
    return layers;
}
}  // namespace

BallHolderController& MakeContestant(Scene& scene, Transform* parent, const ContestantBodyDef& def) {
    GameObject& root = scene.CreateGameObject(def.controller.isPlayer ? "Player" : "Enemy", parent);
    root.tag = "Player";
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.mass = def.mass;
    body.drag = def.drag;
    body.gravityScale = def.gravityScale;
    body.constraints = engine::RigidbodyConstraints::FreezeRotation;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = def.bodyRadius;
    capsule.height = def.bodyHeight;
    capsule.center = {0, def.bodyHeight * 0.5f, 0};
    capsule.friction = 0.05f;

    // Body contact: a slightly larger trigger around the body; untagged, so a contact is counted
    // once per pair of contestants (the trigger against the other's tagged body).
    const ArenaLayers layers = DefineArenaLayers();
    GameObject& contact = scene.CreateGameObject("BodyTrigger", &root.transform());
    contact.layer = layers.bodyTrigger;
    auto& contactShape = contact.AddComponent<engine::CapsuleCollider>();
    contactShape.isTrigger = true;
    contactShape.triggersOnStatic = false;  // it is for other contestants and the dead area, not the ground
    contactShape.radius = def.bodyRadius * 1.1f;
    contactShape.height = def.bodyHeight;
    contactShape.center = capsule.center;

    // The head has a kinematic body of its own, so its trigger reaches only PlayerHead and not the
    // contestant's own body-contact rule.
    GameObject& head = scene.CreateGameObject("Head", &root.transform());
    head.tag = "PlayerHead";
    head.layer = layers.head;
    head.transform().SetLocalPosition(def.headOffset);
    auto& headBody = head.AddComponent<engine::Rigidbody>();
    headBody.isKinematic = true;
    headBody.useGravity = false;
    auto& headShape = head.AddComponent<engine::SphereCollider>();
    headShape.isTrigger = true;
    headShape.triggersOnStatic = false;
    headShape.radius = def.headRadius;
    head.AddComponent<PlayerHead>();

    GameObject& hold = scene.CreateGameObject(BallHolderController::kHoldPositionName, &root.transform());
    hold.transform().SetLocalPosition(def.holdOffset);

    auto& controller = root.AddComponent<BallHolderController>(def.controller);
    controller.snowBallHoldPos = hold;
    if (def.addInput) controller.SetInput(&def.addInput(root));
    if (def.withRescueArm) {
        GameObject& armRoot = scene.CreateGameObject("RescueArm", parent);
        if (def.rescueArmModel)
            def.rescueArmModel(scene, &armRoot.transform());
        else
            scene.CreateGameObject("Arm", &armRoot.transform());
        auto& arm = armRoot.AddComponent<RescueArm>();
        arm.target = root;
        controller.RescueObject = arm;
    }
    return controller;
}

GameObject& MakeSnowBall(Scene& scene, Transform* parent, const SnowBallDef& def, const engine::Template& model) {
    GameObject& root = scene.CreateGameObject("SnowBall", parent);
    root.tag = "SnowBall";
    GameObject& visual = model ? model(scene, &root.transform()) : scene.CreateGameObject("Model", &root.transform());
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.mass = 0.5f;
    // The ball keeps its holder's facing; the visual child shows the roll.
    body.constraints = engine::RigidbodyConstraints::FreezeRotation;
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.radius = def.radius;
    sphere.friction = 0.05f;
    auto& ball = root.AddComponent<SnowBall>(def);
    root.layer = DefineArenaLayers().ball;
    ball.modelTransform = visual;
    return root;
}

Field& MakeField(Scene& scene, Transform* parent, const FieldDef& def) {
    GameObject& root = scene.CreateGameObject(def.name, parent);
    GameObject& spawns = scene.CreateGameObject("SpawnPoints", &root.transform());
    for (std::size_t i = 0; i < def.spawnPoints.size(); ++i) {
        GameObject& point = scene.CreateGameObject("Spawn" + std::to_string(i), &spawns.transform());
        point.transform().SetLocalPosition(def.spawnPoints[i]);
    }
    GameObject& parts = scene.CreateGameObject("Parts", &root.transform());
    const int ground = engine::Layers::Define("FieldCollider");
    auto addPart = [&](const engine::Template& make) {
        GameObject& part = make(scene, &parts.transform());
        SetLayerInTree(part, ground);
        part.AddComponent<BreakablePart>();
    };
    if (def.mainPart) addPart(def.mainPart);
    for (const auto& make : def.breakableParts)
        if (make) addPart(make);
    if (def.decoration) def.decoration(scene, &root.transform());
    auto& field = root.AddComponent<Field>();
    field.SpawnPointParent = spawns;
    field.BreakablePartParent = parts;
    field.snowFall = def.snowFall;
    field.Init();
    root.SetActive(false);
    return field;
}
