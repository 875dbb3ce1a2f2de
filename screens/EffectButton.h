// The game's buttons: EffectButton grows to 1.1 while pressed and plays the click of the canvas it
// sits under (its ButtonClick; none, no sound); its look is a darker body (`Base`) under a lighter
// top (`Cap`). EffectButtonToggle shows one of two contents and
// colour pairs for an on/off setting; ButtonTabController lights one button of a row for a choice.
// Main thread only.
#pragma once

#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"

namespace engine {
class Image;
}
class GameAudioManager;

// The click of every button under the object it sits on; the composition root puts one on each
// canvas of screens.
class ButtonClick : public engine::Component {
public:
    explicit ButtonClick(GameAudioManager& audio) : audio_(audio) { SetNeeds(NeedsNone); }
    void Play() const;

private:
    GameAudioManager& audio_;
};

class EffectButton : public engine::Button {
public:
    bool interacting = false;
    engine::WeakRef<engine::Image> Base;
    engine::WeakRef<engine::Image> Cap;

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerExit(const engine::PointerEvent& e) override;

    // Cap gets `c`; the body the same colour 0.2 darker with a touch of blue, alpha included.
    void SetColor(engine::Color c);
    static engine::Color BodyColor(engine::Color c) { return {c.r - 0.2f, c.g - 0.2f, c.b - 0.07f, c.a - 0.07f}; }

private:
    void Release();
};

class EffectButtonToggle : public EffectButton {
public:
    engine::WeakRef<engine::GameObject> ContentsOfOn;
    engine::WeakRef<engine::GameObject> ContentsOfOff;
    engine::Color OnColorCap{0.45f, 0.88f, 0.42f, 1};
    engine::Color OnColorBase{0.25f, 0.68f, 0.35f, 1};
    engine::Color OffColorCap{0.78f, 0.82f, 0.9f, 1};
    engine::Color OffColorBase{0.58f, 0.62f, 0.75f, 1};

    // A click flips `state`; the current value shows at once and every change after.
    void Init(engine::ReactiveProperty<bool>& state);
    void ChangeContents(bool on);
};

class ButtonTabController : public engine::Component {
public:
    std::vector<engine::WeakRef<EffectButtonToggle>> buttons;

    ButtonTabController() { SetNeeds(NeedsNone); }
    // Clicking button i sets `setting` to i and lights it; the current choice lights at once.
    void Init(engine::ReactiveProperty<int>& setting);
    void ChangeState(EffectButtonToggle* clicked);
};
