/*
 * Builds the steering arrow once and rebuilds the name labels and edge pointers for each match,
 * following the flow's state events. The countdown's start makes the markers, fixed updates in the
 * countdown and in play move the pointers, and the title's start removes them. markers_ holds the
 * objects to destroy, while guides_ holds the components to move; both are weak, so an object that
 * has already gone is skipped.
 */
#include "content/MatchOverlay.h"

#include "arena/BallHolderController.h"
#include "arena/NameAnchor.h"
#include "arena/input/DirectionGuide.h"
#include "arena/input/SwipeControllerView.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "arena/GameRuleController.h"
#include "flow/StateManager.h"

namespace content {
namespace {

using engine::UiFactory;

// The text takes no raycasts, so a label lying over the play area does not catch the player's
// drag.
engine::Text& Label(engine::Scene& scene, engine::Transform& parent, const char* name, engine::Vec2 size, int fontSize) {
    engine::Text& text = UiFactory::CreateText(scene, name, parent, size, "", fontSize);
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.wrap = false;
    text.raycastTarget = false;
    text.outline = true;
    text.outlineColor = {0.1f, 0.15f, 0.3f, 0.6f};
    return text;
}

// Bright, readable colours for the edge pointers.
engine::Color GuideColor() {
    static const engine::Color colors[] = {{1, 0.35f, 0.35f, 1}, {1, 0.75f, 0.2f, 1}, {0.4f, 0.9f, 0.4f, 1},
                                           {0.5f, 0.7f, 1, 1},   {1, 0.5f, 0.9f, 1},  {1, 1, 0.4f, 1}};
    // The array's size is the upper bound, so the pick relies on Range leaving that bound out:
    // with six colours the last index is 5.
    return colors[engine::Random::Range(0, static_cast<int>(std::size(colors)))];
}

}  // namespace

void MatchOverlay::Start() {
    BuildArrow();
    using S = StateManager;
    Own(S::CountDown.OnStart().Subscribe([this] { MakeMarkers(); }));
    Own(S::Title.OnStart().Subscribe([this] { ClearMarkers(); }));
    Own(S::CountDown.OnFixedUpdate().Subscribe([this] { UpdateGuides(); }));
    Own(S::Game.OnFixedUpdate().Subscribe([this] { UpdateGuides(); }));
}

void MatchOverlay::BuildArrow() {
    engine::Scene& s = scene();
    engine::RectTransform& rig = UiFactory::CreateElement(s, "ArrowRig", transform(), {260, 260});
    rig.SetAnchors({0.5f, 0.16f}, {0.5f, 0.16f});
    engine::Text& arrow = Label(s, rig.transform(), "Arrow", {120, 120}, 110);
    arrow.text = "▶";
    arrow.color = {1, 1, 1, 0.85f};
    SwipeControllerView& view = gameObject().AddComponent<SwipeControllerView>();
    // playerInput is read here once, so it must be set before Start runs.
    view.input = playerInput;
    view.arrawRig = rig;
    view.arraw = arrow.gameObject();
}

// The lists are emptied together because the guides live on objects held in markers_.
void MatchOverlay::ClearMarkers() {
    for (auto& m : markers_)
        if (engine::GameObject* g = m.Get()) scene().Destroy(*g);
    markers_.clear();
    guides_.clear();
}

void MatchOverlay::MakeMarkers() {
    // Clearing first keeps a countdown that starts without a title in between from doubling the
    // markers.
    ClearMarkers();
    GameRuleController* rules = GameRuleController::Instance();
    if (!rules) return;
    engine::Scene& s = scene();
    auto addLabel = [&](BallHolderController& contestant) {
        engine::Text& text = Label(s, transform(), "NameLabel", {360, 60}, 34);
        NameAnchor& anchor = text.gameObject().AddComponent<NameAnchor>();
        anchor.Camera = camera;
        anchor.text = text;
        anchor.SetPlayer(contestant);
        // Places the label at once, so it does not show at its creation point first.
        anchor.UpdatePosition();
        markers_.emplace_back(text.gameObject());
    };
    // The player gets a label but no edge pointer. A player and three enemies give 7 markers and 3
    // guides.
    if (BallHolderController* player = rules->Player()) addLabel(*player);
    for (const auto& ref : rules->ActiveEnemies()) {
        BallHolderController* enemy = ref.Get();
        if (!enemy) continue;
        addLabel(*enemy);
        engine::Text& text = Label(s, transform(), "Guide", {220, 110}, 30);
        DirectionGuide& guide = text.gameObject().AddComponent<DirectionGuide>();
        guide.camera = camera;
        guide.nameText = text;
        guide.Init(*enemy, GuideColor());
        markers_.emplace_back(text.gameObject());
        guides_.emplace_back(guide);
    }
    // Sets the pointers before the first fixed update reaches them.
    UpdateGuides();
}

void MatchOverlay::UpdateGuides() {
    for (auto& g : guides_)
        if (DirectionGuide* guide = g.Get()) guide->UpdatePosition();
}

}  // namespace content
