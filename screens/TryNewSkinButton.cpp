/*
 * Runs the offer as an endless coroutine that picks a skin, slides the button in, waits and slides
 * it out. startAnimation and stopAnimation control it from outside, and a stop can fall into any
 * of its waits. currentSkin links the loop to the press: OnClick acts only while it is set, and
 * both a new round and a stop clear it.
 */
#include "screens/TryNewSkinButton.h"

#include "arena/Model.h"
#include "arena/ModelViewer.h"
#include "config/AppConfig.h"
#include "config/ConfigManager.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "progression/SkinManager.h"
#include "progression/SkinCatalogue.h"
#include "screens/RewardFlows.h"
#include "screens/ScreenAnalytics.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenText.h"
#include "screens/UiFigure.h"

// The video's readiness counts only when the application asks for it; otherwise the configuration
// switch decides alone.
bool TryNewSkinButton::Offering() const {
    const auto& config = services_.config.GetConfig();
    const bool on = config && config->homeTrySkinOn;
    const bool videoOk = !services_.app.showAdWhenAvailable || services_.rewards.canShowRewardAd();
    return on && videoOk;
}

void TryNewSkinButton::Start() {
    Place(hidePosition);
    if (engine::Button* b = button.Get()) Own(b->Clicked.Subscribe([this] { OnClick(); }));
}

void TryNewSkinButton::Place(engine::Vec2 at) {
    if (engine::Button* b = button.Get())
        if (auto* rt = b->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(at);
}

void TryNewSkinButton::startAnimation() {
    // Stopping first keeps a second call from leaving two loops moving the same button.
    stopAnimation();
    running_ = engine::Sequences::Start(*this, Offer());
}

// Ending the coroutine does not end a slide it has already begun, so the tween is killed
// separately, and before the button is parked, or it would pull the button away again.
void TryNewSkinButton::stopAnimation() {
    running_.Stop();
    // The slide is the button's rectangle's tween.
    if (engine::Button* b = button.Get())
        if (auto* rt = b->GetComponent<engine::RectTransform>()) engine::Tweens::KillOf(*rt);
    Place(hidePosition);
    currentSkin = nullptr;
}

// A round with a skin takes about 5.9 seconds: 0.3 sliding in, 5 standing, then 0.6 that covers
// the 0.3 slide out and a short pause.
engine::Sequence TryNewSkinButton::Offer() {
    while (true) {
        currentSkin = nullptr;
        if (engine::GameObject* holder = modelHolder.Get()) screens::ClearUiFigures(*holder);
        // The switch first: listing the skins builds a list, once a second while the offer is off.
        std::optional<std::vector<User::Skin*>> candidates;
        if (Offering()) candidates = services_.skinBook.GetUnlockedSkins(User::SkinCatalogue::CharacterPart);
        // Covers both a switched-off offer and an empty list; either is tried again after a
        // second, so the loop picks up later changes.
        if (!candidates || candidates->empty()) {
            co_await engine::wait::seconds(1);
            continue;
        }
        // The size serves as the exclusive upper bound: 3 candidates give an index of 0, 1 or 2.
        // The check above rules out an empty list.
        currentSkin = (*candidates)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates->size())))];
        if (engine::Text* t = skinName.Get()) t->text = screens::Tr(currentSkin->DisplayName());
        if (engine::GameObject* holder = modelHolder.Get())
            if (Model* figure = screens::MakeUiFigure(services_.skins, *holder, *currentSkin, {modelPosition, modelRotation, static_cast<float>(modelScale)}))
                figure->gameObject().AddComponent<ModelViewer>();
        engine::RectTransform* rt = button.Get() ? button.Get()->GetComponent<engine::RectTransform>() : nullptr;
        // Without a button the loop ends for good, until startAnimation is called again.
        if (!rt) co_return;
        Place(hidePosition);
        engine::tween::AnchorPos(*rt, showPosition, 0.3f);
        co_await engine::wait::seconds(0.3 + 5);
        engine::tween::AnchorPos(*rt, hidePosition, 0.3f);
        co_await engine::wait::seconds(0.6);
    }
}

void TryNewSkinButton::OnClick() {
    const auto& config = services_.config.GetConfig();
    const bool trying = !config || config->homeTrySkinOn;
    // Copied because the loop may move on to another skin while the video plays; the player gets
    // the one that was pressed. The switch is read again, as it may have changed since the slide
    // in.
    User::Skin* offered = currentSkin;
    if (!offered || !trying) return;
    services_.rewards.ShowRewardAd(
        [this, offered] {
            services_.skins.TrySkin(*offered);
            services_.analytics.Track("TrySkin_HomeUI", {{"skinName", offered->Name}});
        },
        nullptr, "TryNewSkin_Home");
}
