/*
 * Turns pointer events into the look and sound of a press, and ties buttons to observable
 * settings. A press sets scale, flag and sound together; lifting the pointer and sliding off it
 * both end in Release, which puts size and flag back. A toggle writes its setting on a click and
 * repaints from the setting's own notification, whereas a tab row writes the setting and relights
 * itself in the same click handler.
 */
#include "screens/EffectButton.h"

#include "arena/GameAudioManager.h"
#include "engine/ui/Image.h"

void EffectButton::OnPointerDown(const engine::PointerEvent& e) {
    Button::OnPointerDown(e);
    transform().SetLocalScale({1.1f, 1.1f, 1.1f});
    interacting = true;
    if (const ButtonClick* click = GetComponentInParent<ButtonClick>()) click->Play();
}

void ButtonClick::Play() const { audio_.playButtonAudio(); }

void EffectButton::OnPointerUp(const engine::PointerEvent& e) {
    Button::OnPointerUp(e);
    Release();
}

void EffectButton::OnPointerExit(const engine::PointerEvent& e) {
    Button::OnPointerExit(e);
    Release();
}

void EffectButton::Release() {
    transform().SetLocalScale({1, 1, 1});
    interacting = false;
}

void EffectButton::SetColor(engine::Color c) {
    if (engine::Image* cap = Cap.Get()) cap->color = c;
    if (engine::Image* base = Base.Get()) base->color = BodyColor(c);
}

// The click handler holds `state` by reference, so `state` must outlive that subscription.
void EffectButtonToggle::Init(engine::ReactiveProperty<bool>& state) {
    Own(Clicked.Subscribe([&state] { state = !state.Value(); }));
    Own(state.Subscribe([this](bool on) { ChangeContents(on); }));
}

void EffectButtonToggle::ChangeContents(bool on) {
    if (engine::GameObject* g = ContentsOfOn.Get()) g->SetActive(on);
    if (engine::GameObject* g = ContentsOfOff.Get()) g->SetActive(!on);
    if (engine::Image* base = Base.Get()) base->color = on ? OnColorBase : OffColorBase;
    if (engine::Image* cap = Cap.Get()) cap->color = on ? OnColorCap : OffColorCap;
}

void ButtonTabController::Init(engine::ReactiveProperty<int>& setting) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EffectButtonToggle* b = buttons[i].Get();
        if (!b) continue;
        Own(b->Clicked.Subscribe([this, &setting, i, b] {
            setting = static_cast<int>(i);
            ChangeState(b);
        }));
    }
    const int current = setting.Value();
    // An index outside the row lights nothing: with 3 buttons, 3 and -1 are both skipped.
    if (current >= 0 && current < static_cast<int>(buttons.size())) ChangeState(buttons[current].Get());
}

void ButtonTabController::ChangeState(EffectButtonToggle* clicked) {
    for (auto& ref : buttons)
        if (EffectButtonToggle* b = ref.Get()) b->ChangeContents(false);
    // Null leaves the whole row off.
    if (clicked) clicked->ChangeContents(true);
}
