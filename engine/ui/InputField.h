// A one-line text entry: a tap focuses it and starts the platform's text entry (so input methods
// for Chinese and other scripts deliver whole characters through Input::TextInput); typed text is
// appended up to characterLimit code points, Backspace removes the last character, Enter or a tap
// elsewhere ends the edit and raises EditEnded, Escape ends it and restores the text it began
// with. Its Text child shows the text with a blinking caret; the placeholder shows while the text
// is empty. Main thread only; editing runs in Update.
#pragma once

#include <string>

#include "engine/rx/Subject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Text;
class Image;

class InputField : public PointerTarget {
public:
    WeakRef<Text> textComponent;
    WeakRef<Graphic> placeholder;
    int characterLimit = 0;  // code points; 0 = no limit
    bool interactable = true;
    Color caretColor{0.15f, 0.15f, 0.2f, 1};
    float caretWidth = 4;  // canvas units

    Subject<std::string> ValueChanged;  // every edit by the player
    Subject<std::string> EditEnded;     // focus lost, with the final text

    InputField() { SetNeeds(NeedsUpdate); }

    const std::string& text() const { return text_; }
    // Sets the text from code (cut to the limit); raises nothing.
    void SetText(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    bool HandlesPress() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Shows the text, the placeholder and the caret as they now are.
    void Refresh();
    bool Append(std::string_view typed);

    std::string text_;
    std::string textAtFocus_;
    bool focused_ = false;
    bool restoreOnEnd_ = false;
    float caretPhase_ = 0;
    WeakRef<Image> caret_;
};

}  // namespace engine
