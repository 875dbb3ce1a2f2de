/*
 * Builds a hidden panel with a button for each flow and a status line, then routes each click
 * through Run to the advert controller or the rating prompt. Results come back through callbacks
 * into Say, which also shows the controller's own notices.
 */
#include "content/AdFlowPanel.h"

#include "ads/AdController.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace content {

void AdFlowPanel::Awake() {
    using engine::UiFactory;
    engine::Scene& s = scene();
    engine::Canvas& canvas = UiFactory::CreateCanvas(s, "AdFlowPanel");
    canvas.sortingOrder = 700;
    engine::Image& back = UiFactory::CreateImage(s, "Back", canvas.transform(), {760, 1240}, {0.1f, 0.12f, 0.2f, 0.85f});
    // Buttons go from 520 down in steps of 150, so the seventh sits at -380. An eighth would land
    // at -530, on top of the status line at -560.
    float y = 520;
    for (const char* flow : Flows) {
        engine::Button& b = UiFactory::CreateButton(s, flow, back.transform(), {600, 120}, flow);
        b.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, y});
        b.Own(b.Clicked.Subscribe([this, name = std::string(flow)] { Run(name); }));
        y -= 150;
    }
    engine::Text& status = UiFactory::CreateText(s, "Status", back.transform(), {700, 100}, "", 40);
    status.alignment = engine::TextAnchor::MiddleCenter;
    status.color = {1, 1, 1, 1};
    status.raycastTarget = false;
    status.rectTransform()->SetAnchoredPosition({0, -560});
    statusText_ = status;
    panel_ = &canvas.gameObject();
    // Only the canvas is hidden, so Update keeps running and can still react to F9.
    canvas.gameObject().SetActive(false);
    Own(AdController::OnShowMessage.Subscribe([this](const std::string& notice) { Say(notice); }));
}

void AdFlowPanel::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::F9)) return;
    if (engine::GameObject* p = panel_.Get()) p->SetActive(!p->activeSelf());
}

void AdFlowPanel::Say(std::string text) {
    // Stored before the label is looked up, so status() stays correct even when the label is gone.
    status_ = std::move(text);
    if (engine::Text* t = statusText_.Get()) t->text = status_;
}

void AdFlowPanel::Run(const std::string& flow) {
    AdController* ads = AdController::Instance();
    if (!ads) return;
    // Written before the flow starts; a callback that fires at once would otherwise have its
    // result overwritten by "waiting".
    Say(flow + ": waiting");
    auto granted = [this, flow] { Say(flow + ": granted"); };
    auto failed = [this, flow] { Say(flow + ": failed"); };
    if (flow == "ExtraLife") ads->ShowRewardWhenGetExtendLife(granted, failed);
    if (flow == "DoubleExp") ads->ShowRewardWhenDoubleExp(granted, failed);
    if (flow == "RouletteSpin") ads->ShowRewardBeforeSpineRoulette(granted, failed);
    if (flow == "SkinTrial") ads->ShowRewardAd(granted, failed, "TryNewSkin_Home");
    if (flow == "SkipCoolDown") ads->ShowRewardAd(granted, failed, "TournamentClearCD");
    if (flow == "Interstitial") ads->ShowIntersticialWhenGameEnd([this] { Say("Interstitial: went on"); });
    if (flow == "Rating") {
        bool needCommentFlag = false;
        // The rating prompt answers through its return value, so this replaces "waiting" within
        // the same call.
        Say(rating_.OnResultContinue(1, needCommentFlag) ? "Rating: asked" : "Rating: not due");
    }
}

}  // namespace content
