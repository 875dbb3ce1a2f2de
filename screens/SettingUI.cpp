/*
 * Connects the settings widgets to the stores that keep their values, and runs the message banner.
 * SettingUI does its wiring once in Start; from then on the flow's state events open and close the
 * screen. MessagePopup works apart from it: Update polls for a notice that saving failed, and
 * ShowMessage shows one message at a time, with the banner's active flag as the only record that
 * one is up.
 */
#include "screens/SettingUI.h"

#include "arena/GameAudioManager.h"
#include "arena/SettingManager.h"
#include "arena/SoundVolumes.h"
#include "engine/core/Log.h"
#include "engine/prefs/SavingSwitch.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "flow/StateManager.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenText.h"

using S = StateManager;

void SettingUI::Start() {
    if (engine::GameObject* g = screen.Get()) g->SetActive(false);
    Own(S::SettingUI.OnStart().Subscribe([this] {
        engine::GameObject* g = screen.Get();
        if (!g) return;
        g->SetActive(true);
        g->transform().SetLocalScale({1, 0.01f, 1});
        engine::tween::Scale(g->transform(), 1, 0.3f).SetEase(engine::Ease::OutBack);
    }));
    Own(S::SettingUI.OnEnd().Subscribe([this] {
        if (engine::GameObject* g = screen.Get()) g->SetActive(false);
    }));
    if (engine::Button* back = BackButton.Get()) Own(back->Clicked.Subscribe([] { S::SettingUI.ShiftTo(S::Title); }));
    SettingManager& settings = services_.settings;
    if (EffectButtonToggle* t = VibrationToggle.Get()) t->Init(settings.RPEnableVibration);
    ButtonTabController& tabs = gameObject().AddComponent<ButtonTabController>();
    tabs.buttons = {QualityLow, QualityMiddle, QualityHigh};
    tabs.Init(settings.RPRenderQuality);
    // Row i and entry i of kVolumeRows belong together: the entry's member pointer picks the
    // volume inside SoundVolumes, so both arrays must keep the same order.
    for (std::size_t i = 0; i < std::size(volumeRows); ++i)
        screens::BindVolumeRow(*this, services_.volumes.*screens::kVolumeRows[i].volume, volumeRows[i]);
    if (EffectButtonToggle* sound = SoundToggle.Get()) {
        GameAudioManager& audio = services_.audio;
        // The audio manager outlives the screen and keeps this callback, hence the weak reference.
        // The click handler below changes no icon itself.
        audio.soundIcon = [toggle = engine::WeakRef<EffectButtonToggle>(*sound)](bool on) {
            if (EffectButtonToggle* t = toggle.Get()) t->ChangeContents(on);
        };
        sound->ChangeContents(audio.soundOn);
        Own(sound->Clicked.Subscribe([&audio] { audio.toggleSound(); }));
    }
}

bool MessagePopup::showing() const {
    const engine::RectTransform* b = banner.Get();
    return b && b->gameObject().activeSelf();
}

void MessagePopup::Start() {
    if (engine::RectTransform* b = banner.Get()) {
        defPos = b->anchoredPosition();
        b->gameObject().SetActive(false);
    }
}

void MessagePopup::Update() {
    // A notice is taken only while the banner is free, since ShowMessage would drop it and it
    // would be lost.
    if (showing() || !banner.Get()) return;
    if (auto reason = engine::SavingSwitch::TakeNotice()) {
        engine::Log::Warning("told the player that progress cannot be saved: " + *reason);
        ShowMessage(screens::Tr(CannotSaveText));
    }
}

void MessagePopup::ShowMessage(const std::string& message) {
    engine::RectTransform* b = banner.Get();
    if (!b || !isActiveAndEnabled() || showing()) return;
    if (engine::Text* t = showText.Get()) t->text = message;
    b->gameObject().SetActive(true);
    b->SetAnchoredPosition(defPos + engine::Vec2{0, 200});
    engine::tween::AnchorPos(*b, defPos, 0.6f).SetEase(engine::Ease::OutBack);
    // Starts at 3.5 s, after the 0.6 s entry has ended, so the two tweens do not pull against each
    // other. It ends at 4.1 s, and only then can another message show.
    engine::tween::AnchorPos(*b, defPos + engine::Vec2{0, 200}, 0.6f)
        .SetEase(engine::Ease::InBack)
        .SetDelay(3.5f)
        .OnComplete([ref = engine::WeakRef<engine::RectTransform>(*b)] {
            if (engine::RectTransform* r = ref.Get()) r->gameObject().SetActive(false);
        });
}
