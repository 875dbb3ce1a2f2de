/*
 * A request builds a canvas with three buttons, each bound to Answer with its own action; Answer
 * tears the canvas down and passes the action to the report handler. popup_ blocks a second popup
 * while one is up, and settled_ blocks further ones for the life of this object.
 */
#include "device/RatingPopup.h"

#include "config/Lang.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {
constexpr int kPopupSortingOrder = 800;
}

void RatingPopup::showRatingDialogUntilPermit() {
    if (settled_ || open() || !engine::Scene::HasActive()) return;
    using engine::UiFactory;
    engine::Scene& scene = engine::Scene::Active();
    const Lang& lang = Lang::Instance();
    engine::Canvas& canvas = UiFactory::CreateCanvas(scene, "RatingPopup");
    canvas.sortingOrder = kPopupSortingOrder;
    engine::Image& dim = UiFactory::CreateImage(scene, "Dim", canvas.transform(), {0, 0}, {0, 0, 0, 0.55f});
    dim.rectTransform()->Stretch();
    engine::Image& panel = UiFactory::CreateImage(scene, "Panel", canvas.transform(), {880, 760}, PanelColor);
    engine::Text& question = UiFactory::CreateText(scene, "Question", panel.transform(), {800, 220}, lang.translate(Question), 54);
    question.alignment = engine::TextAnchor::MiddleCenter;
    question.color = {1, 1, 1, 1};
    question.raycastTarget = false;
    question.rectTransform()->SetAnchoredPosition({0, 220});
    struct Choice {
        const char* label;
        const char* action;
        float y;
    };
    // Centres lie 150 apart and buttons are 120 high, which leaves a gap of 30.
    for (const Choice& c : {Choice{RateText, "rate", 20}, Choice{LaterText, "later", -130}, Choice{NeverText, "never", -280}}) {
        engine::Button& b = UiFactory::CreateButton(scene, c.action, panel.transform(), {560, 120}, lang.translate(c.label));
        b.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, c.y});
        // The closure holds a bare this, so the RatingPopup must outlive its buttons.
        b.Own(b.Clicked.Subscribe([this, action = std::string(c.action)] { Answer(action); }));
    }
    popup_ = &canvas.gameObject();
}

void RatingPopup::Answer(const std::string& action) {
    if (!open()) return;
    engine::Scene::Active().Destroy(*popup_.Get());
    // Reset before the handler runs: open() is already false there, so a repeated answer is
    // ignored and the handler may request the dialog again after "later".
    popup_.Reset();
    if (action == "rate" || action == "never") settled_ = true;
    if (report_) report_(action);
}
