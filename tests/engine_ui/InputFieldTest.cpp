/*
 * Drives one name field with taps, injected text and keys, and compares its text with the events
 * it raises. The fixture collects finished edits and value changes in separate lists, so a test
 * can tell an edit that ended from text that merely changed.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
class NameField : public UiTest {
protected:
    NameField() {
        Image& background = UiFactory::CreateImage(scene(), "Field", root(), {600, 100});
        field = &background.gameObject().AddComponent<InputField>();
        Text& shown = UiFactory::CreateText(scene(), "Text", background.transform(), {560, 80}, "");
        Text& hint = UiFactory::CreateText(scene(), "Placeholder", background.transform(), {560, 80}, "输入名字");
        field->textComponent = shown;
        field->placeholder = hint;
        // Counted in characters, not bytes: six of them may take 14 bytes in UTF-8, as "雪球ab王者"
        // does.
        field->characterLimit = 6;
        subs.Add(field->EditEnded.Subscribe([this](const std::string& s) { ended.push_back(s); }));
        subs.Add(field->ValueChanged.Subscribe([this](const std::string& s) { values.push_back(s); }));
        Frames(1);
    }
    void Type(std::string_view text) {
        // The injected text reaches the field when the next frame runs.
        Input::InjectText(text);
        Frames(1);
    }

    InputField* field = nullptr;
    SubscriptionBag subs;
    std::vector<std::string> ended, values;
};
}  // namespace

TEST_F(NameField, EditsWithTypedChineseAndBackspaceWithinTheLimitAndEndsOnEnter) {
    Type("ignored");  // not focused: no text entry
    EXPECT_EQ(field->text(), "");
    Tap({270, 480});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive());

    Type("雪球");
    // The newline is dropped and does not end the edit.
    Type("ab\n");
    EXPECT_EQ(field->text(), "雪球ab");
    EXPECT_FALSE(field->placeholder->enabled());
    EXPECT_EQ(field->textComponent->text, "雪球ab");
    Type("王者归来");  // only two more fit
    EXPECT_EQ(field->text(), "雪球ab王者");
    // Removes a whole character, here three bytes.
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "雪球ab王");
    EXPECT_TRUE(ended.empty());

    Key(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(ended, std::vector<std::string>{"雪球ab王"});
    EXPECT_EQ(values.back(), "雪球ab王");
}

TEST_F(NameField, ATapElsewhereEndsTheEditAndEscapeRestoresTheText) {
    field->SetText("Ann");
    // Setting the text from code raises no ValueChanged.
    EXPECT_TRUE(values.empty());
    Tap({270, 480});
    Type("ie");
    Tap({20, 20});
    EXPECT_EQ(ended, std::vector<std::string>{"Annie"});

    Tap({270, 480});
    Key(Key::Backspace);
    Key(Key::Escape);
    // Escape returns to the text this edit began with, Annie, not to the earlier Ann.
    EXPECT_EQ(field->text(), "Annie");
    EXPECT_EQ(ended.back(), "Annie");

    field->SetText("");
    Frames(1);
    EXPECT_TRUE(field->placeholder->enabled());
}
