/*
 * Turns the player's typing into text while the field has focus. Selection drives it: gaining
 * focus starts text entry and remembers the text, Update then polls the keys each frame, and
 * losing focus stops text entry and reports the result. Edits go into text_, and Refresh copies
 * that state to the text component, the placeholder and the caret, so a change to text_ needs a
 * Refresh after it to be seen.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/detail/Utf8.h"

namespace engine {

void InputField::SetText(std::string text) {
    if (characterLimit > 0) {
        std::u32string cps = detail::DecodeUtf8(text);
        // The cut is made on code points, so a multi-byte character is never split: with a limit
        // of 3, "héllo" becomes "hél", which is 4 bytes.
        if (cps.size() > static_cast<std::size_t>(characterLimit)) text = detail::EncodeUtf8(cps.substr(0, characterLimit));
    }
    text_ = std::move(text);
    Refresh();
}

void InputField::ActivateInputField() { Ui::Select(this); }

void InputField::DeactivateInputField() {
    // The check keeps a field that is being disabled from taking the focus away from another one.
    if (Ui::selected() == this) Ui::Select(nullptr);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (interactable && CanvasGroup::InteractableAt(gameObject())) ActivateInputField();
}

void InputField::OnSelect() {
    focused_ = true;
    textAtFocus_ = text_;
    caretPhase_ = 0;
    Input::StartTextInput();
    Refresh();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    focused_ = false;
    Input::StopTextInput();
    // The flag is cleared as it is read, so the next edit does not restore too. The old text is
    // back before EditEnded is raised, and ValueChanged stays silent about it.
    if (std::exchange(restoreOnEnd_, false)) text_ = textAtFocus_;
    Refresh();
    EditEnded.OnNext(text_);
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Start() {
    Text* shown = textComponent.Get();
    if (!shown) return;
    // The caret is a thin image under the text, placed in the text's own element space.
    GameObject& caret = scene().CreateGameObject("Caret", &shown->transform());
    auto& rt = caret.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    auto& image = caret.AddComponent<Image>();
    image.raycastTarget = false;
    caret_ = image;
    Refresh();
}

bool InputField::Append(std::string_view typed) {
    std::string clean;
    // The cast keeps UTF-8 bytes from 0x80 up, which would be negative where char is signed.
    // Control characters such as newline are dropped.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean.push_back(c);
    if (clean.empty()) return false;
    std::u32string add = detail::DecodeUtf8(clean);
    if (characterLimit > 0) {
        const std::size_t have = detail::CountCodePoints(text_);
        // The comparison comes first because the subtraction is unsigned and would wrap if the
        // limit had been lowered below the present length. With a limit of 10 and 8 present, 5
        // typed characters are cut to 2.
        const std::size_t room = have >= static_cast<std::size_t>(characterLimit) ? 0 : characterLimit - have;
        add.resize(std::min(add.size(), room));
    }
    if (add.empty()) return false;
    text_ += detail::EncodeUtf8(add);
    return true;
}

void InputField::Update() {
    if (!focused_) return;
    caretPhase_ += Time::unscaledDeltaTime();
    bool changed = Append(Input::TextInput());
    if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
        detail::PopCodePoint(text_);
        changed = true;
    }
    if (changed) {
        caretPhase_ = 0;
        Refresh();
        ValueChanged.OnNext(text_);
    }
    // Set before deactivating, because OnDeselect reads it.
    if (Input::GetKeyDown(Key::Escape)) restoreOnEnd_ = true;
    if (Input::GetKeyDown(Key::Enter) || restoreOnEnd_) {
        DeactivateInputField();
        return;
    }
    Refresh();
}

void InputField::Refresh() {
    Text* shown = textComponent.Get();
    if (shown) shown->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
    Image* caret = caret_.Get();
    if (!caret || !shown) return;
    // Steady while typing, then blinking at about once a second.
    const bool on = focused_ && std::fmod(caretPhase_, 1.0f) < 0.55f;
    caret->color = caretColor;
    caret->SetEnabled(on);
    if (!on) return;
    RectTransform* textRect = shown->rectTransform();
    auto* rt = caret->GetComponent<RectTransform>();
    if (!textRect || !rt || !shown->font()) return;
    const TextLayout layout = shown->Layout();
    const float size = layout.fontSize > 0 ? layout.fontSize : static_cast<float>(shown->fontSize);
    const Font& font = *shown->font();
    Vec2 pen = layout.EndPen();
    if (layout.lines.empty()) {
        // No text yet: the caret stands where the first glyph would.
        TextLayout probe = TextLayout::Compute(font, U"|", {size, textRect->rect(), shown->alignment});
        pen = {probe.glyphs.empty() ? 0.0f : probe.glyphs[0].pen.x, probe.lines.empty() ? 0.0f : probe.lines[0].baseline};
    }
    // Anchoring at the text's pivot makes the anchor offset zero, so pen positions in the text's
    // element space serve directly as anchored positions.
    rt->anchorMin = rt->anchorMax = textRect->pivot;
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {caretWidth, (font.ascender() - font.descender()) * size};
    // The descender is negative: with the baseline at 10, size 40, ascender 0.8 and descender
    // -0.2, the caret runs from 2 to 42.
    rt->SetAnchoredPosition({pen.x + caretWidth, pen.y + font.descender() * size});
}

}  // namespace engine
