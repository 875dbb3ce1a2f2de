// The settings screen, reached from the title: sound (effects and music), the master, music and
// effects volumes, vibration and the render-quality choice, each kept where its owner stores it,
// the desktop controls, and a back button to the title. Main thread only.
#pragma once

#include <iterator>
#include <string>

#include "engine/core/Math.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "screens/EffectButton.h"
#include "screens/VolumeRow.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
namespace screens {
struct ScreenServices;
}

class SettingUI : public engine::Component {
public:
    explicit SettingUI(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::Button> BackButton;
    engine::WeakRef<EffectButtonToggle> SoundToggle;
    engine::WeakRef<EffectButtonToggle> VibrationToggle;
    engine::WeakRef<EffectButtonToggle> QualityLow;
    engine::WeakRef<EffectButtonToggle> QualityMiddle;
    engine::WeakRef<EffectButtonToggle> QualityHigh;
    // In the order of screens::kVolumeRows.
    screens::VolumeRow volumeRows[std::size(screens::kVolumeRows)];

    template <class B>
    void BindFields(B& bind) {
        bind("SettingUI", screen)("BackButton", BackButton)("SoundToggle", SoundToggle)("VibrationToggle", VibrationToggle)(
            "QualityLow", QualityLow)("QualityMiddle", QualityMiddle)("QualityHigh", QualityHigh);
        screens::BindVolumeRowFields(bind, volumeRows);
    }

    void Start() override;

private:
    const screens::ScreenServices& services_;
};

// The message banner: drops in from above with a short text and leaves after 3.5 s; a message
// that arrives while one shows is dropped. It also tells the player, once, that progress cannot be
// saved (the data folder could not be claimed, or a save failed), as soon as the banner is free.
class MessagePopup : public engine::Component {
public:
    static constexpr const char* CannotSaveText = "无法保存游戏进度";

    MessagePopup() { SetNeeds(NeedsUpdate); }

    engine::WeakRef<engine::RectTransform> banner;
    engine::WeakRef<engine::Text> showText;

    template <class B>
    void BindFields(B& bind) {
        bind("MessagePopup", banner)("showText", showText);
    }

    void ShowMessage(const std::string& message);
    bool showing() const;
    void Start() override;
    void Update() override;

private:
    engine::Vec2 defPos{0, 0};
};
