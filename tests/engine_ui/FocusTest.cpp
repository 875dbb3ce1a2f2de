// Keyboard navigation: the focus walks the layout's order over usable buttons only, Return clicks
// the focused button, Escape the back button, and a popup group on top takes the keys.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"

using namespace engine;

namespace {
class Focus : public UiTest {
protected:
    Focus() {
        group = &root().gameObject().AddComponent<FocusGroup>();
        for (int i = 0; i < 4; ++i) {
            Button& b = UiFactory::CreateButton(scene(), "B" + std::to_string(i), root(), {200, 100}, "B");
            subs.Add(b.Clicked.Subscribe([this, i] { clicks.push_back(i); }));
            buttons.push_back(&b);
            group->order.emplace_back(b);
        }
        group->back = buttons[3];
        Frames(1);
    }

    FocusGroup* group = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> clicks;
    SubscriptionBag subs;
};
}  // namespace

TEST_F(Focus, KeysWalkTheOrderOverUsableButtonsAndConfirmOrGoBack) {
    buttons[1]->interactable = false;
    buttons[2]->gameObject().SetActive(false);
    struct Step {
        engine::Key key;
        int focused;
    };
    // From nothing focused: Tab takes the first usable button, then it skips the disabled and the
    // hidden one and wraps; Left goes back.
    const Step steps[] = {{Key::Tab, 0}, {Key::Tab, 3}, {Key::Down, 0}, {Key::Left, 3}, {Key::Up, 0}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(group->focusedIndex(), s.focused);
    }
    EXPECT_TRUE(buttons[0]->focused);
    EXPECT_FALSE(buttons[3]->focused);
    Key(Key::Enter);
    Key(Key::Escape);
    EXPECT_EQ(clicks, (std::vector<int>{0, 3}));
}

TEST_F(Focus, APopupGroupOnTopTakesTheKeysUntilItCloses) {
    GameObject& popup = scene().CreateGameObject("Popup", &root());
    FocusGroup& top = popup.AddComponent<FocusGroup>();
    top.priority = 1;
    Button& ok = UiFactory::CreateButton(scene(), "Ok", popup.transform(), {200, 100}, "OK");
    subs.Add(ok.Clicked.Subscribe([this] { clicks.push_back(9); }));
    top.order.emplace_back(ok);
    Frames(1);
    EXPECT_EQ(FocusGroup::Topmost(), &top);
    Key(Key::Enter);  // focuses the first usable button
    Key(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<int>{9}));
    popup.SetActive(false);
    EXPECT_EQ(FocusGroup::Topmost(), group);
    Key(Key::Tab);
    Key(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<int>{9, 0}));
}
