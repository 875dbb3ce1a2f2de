#include "content/AutoFlow.h"

#include "config/Lang.h"
#include "content/Tuning.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/input/Input.h"
#include "engine/rx/Timers.h"
#include "flow/StateManager.h"
#include "progression/ScoreManager.h"
#include "progression/UserDataManager.h"

namespace content {
namespace {

using S = StateManager;

// Shifts from `from` to `to` once `seconds` have passed, if the flow is still in `from`.
engine::Subscription After(S::State& from, double seconds, S::State& to) {
    return engine::rx::Delay(from.OnStart(), seconds).Subscribe([&from, &to] {
        if (S::current == &from) from.ShiftTo(to);
    });
}

engine::Subscription OnTap(S::State& from, S::State& to) {
    return from.OnUpdate().Subscribe([&from, &to] {
        if (engine::Input::GetMouseButtonUp(0)) from.ShiftTo(to);
    });
}

// A prompt low on the screen while `state` waits for the tap that moves it on.
void Prompt(engine::Component& owner, engine::Transform& canvas, S::State& state, const char* key) {
    engine::Text& text =
        engine::UiFactory::CreateText(owner.scene(), "Prompt", canvas, {900, 110}, Lang::Instance().translate(key), 76);
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    text.color = {0.13f, 0.22f, 0.5f, 1};
    text.outline = true;
    text.outlineColor = {1, 1, 1, 0.9f};
    text.rectTransform()->SetAnchors({0.5f, 0.07f}, {0.5f, 0.07f});
    text.gameObject().SetActive(S::current == &state);
    // The prompt may go before its owner (a scene clear): the subscriptions hold it weakly.
    const engine::WeakRef<engine::GameObject> prompt(text.gameObject());
    auto show = [prompt](bool on) {
        if (engine::GameObject* g = prompt.Get()) g->SetActive(on);
    };
    owner.Own(state.OnStart().Subscribe([show] { show(true); }));
    owner.Own(state.OnEnd().Subscribe([show] { show(false); }));
}

}  // namespace

void AutoFlow::Start() {
    if (unattended) {
        Own(After(S::Title, Tuning().autoFlowTitleSeconds, S::Matching));
        Own(After(S::Result, Tuning().autoFlowResultSeconds, S::Back));
    } else {
        Own(OnTap(S::Title, S::Matching));
        Own(OnTap(S::Result, S::Back));
        engine::Transform& canvas = engine::UiFactory::CreateCanvas(scene(), "PromptCanvas").transform();
        Prompt(*this, canvas, S::Title, "点击开始");
        Prompt(*this, canvas, S::Result, "点击继续");
    }
    Own(After(S::Matching, Tuning().matchingSeconds, S::CountDown));
    Own(After(S::CountDown, Tuning().countDownSeconds, S::Game));
    Own(After(S::Success, Tuning().successSeconds, S::Result));
    // The result screen's count of matches won, until that screen exists.
    Own(S::Result.OnStart().Subscribe([] {
        if (const ScoreManager* score = ScoreManager::Instance(); score && score->playerOrder() == 1)
            UserDataManager::Instance().IncrementTotalWinCount();
    }));
}

}  // namespace content
