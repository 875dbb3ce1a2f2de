#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
class PointerRouting : public UiTest {
protected:
    PointerRouting() {
        // A panel with two overlapping buttons; `top` is drawn after `under`.
        panel = &UiFactory::CreateImage(scene(), "Panel", root(), {900, 900}, {1, 1, 1, 0.9f});
        under = &UiFactory::CreateButton(scene(), "Under", panel->transform(), {400, 200}, "Under");
        top = &UiFactory::CreateButton(scene(), "Top", panel->transform(), {400, 200}, "Top");
        top->GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
        subs.Add(under->Clicked.Subscribe([this] { ++underClicks; }));
        subs.Add(top->Clicked.Subscribe([this] { ++topClicks; }));
        Frames(1);
    }
    Vec2 Overlap() const { return {270 + 50, 480}; }     // inside both (canvas x 100..200 → px)
    Vec2 OnlyUnder() const { return {270 - 80, 480}; }   // under only
    Vec2 Outside() const { return {20, 20}; }            // off the panel: the game's

    Image* panel = nullptr;
    Button* under = nullptr;
    Button* top = nullptr;
    int underClicks = 0, topClicks = 0;
    SubscriptionBag subs;
};
}  // namespace

TEST_F(PointerRouting, AClickReachesTheTopmostButtonAndTheGameSeesItAsCaptured) {
    Tap(Overlap());
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(underClicks, 0);
    EXPECT_TRUE(Ui::PointerCapturedThisPress());

    Tap(OnlyUnder());
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(topClicks, 1);
}

TEST_F(PointerRouting, PressesOffTheUiBelongToTheGameAndPanelsBlockWithoutClicking) {
    Press(Outside());
    EXPECT_FALSE(Ui::PointerCapturedThisPress());
    EXPECT_FALSE(Ui::PointerOverUi());
    Release(Outside());

    // The panel is a raycast target without a handler: it keeps the press from the game.
    Tap({270, 650});
    EXPECT_TRUE(Ui::PointerCapturedThisPress());
    EXPECT_EQ(topClicks + underClicks, 0);

    // Moving onto a button after pressing elsewhere clicks nothing.
    Press(Outside());
    MoveTo(Overlap());
    Release(Overlap());
    EXPECT_EQ(topClicks + underClicks, 0);
    EXPECT_FALSE(Ui::PointerCapturedThisPress());
}

TEST_F(PointerRouting, SlidingOffTheButtonCancelsTheClickAndTheLookFollowsThePointer) {
    Press(Overlap());
    EXPECT_EQ(top->look(), Button::Look::Pressed);
    MoveTo(Outside());
    EXPECT_EQ(top->look(), Button::Look::Normal);
    MoveTo(Overlap());
    EXPECT_EQ(top->look(), Button::Look::Pressed);
    MoveTo(Outside());
    Release(Outside());
    EXPECT_EQ(topClicks, 0);
    // The press stayed the UI's even though it ended elsewhere.
    EXPECT_TRUE(Ui::PointerCapturedThisPress());
}

TEST_F(PointerRouting, NonBlockingGroupsPassPressesThroughAndDisabledButtonsShowItAndStaySilent) {
    auto& group = top->gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap(Overlap());
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(topClicks, 0);

    group.blocksRaycasts = true;
    group.interactable = false;
    Frames(1);
    EXPECT_EQ(top->look(), Button::Look::Disabled);
    EXPECT_EQ(top->targetGraphic->stateTint, top->disabledColor);
    Tap(Overlap());
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(underClicks, 1);  // the disabled button still covers the one below

    group.interactable = true;
    under->interactable = false;
    Tap(OnlyUnder());
    EXPECT_EQ(underClicks, 1);
}

TEST_F(PointerRouting, HiddenButtonsAreNotHit) {
    top->gameObject().SetActive(false);
    Tap(Overlap());
    EXPECT_EQ(underClicks, 1);
    panel->gameObject().SetActive(false);
    Tap(Overlap());
    EXPECT_EQ(underClicks, 1);
    EXPECT_FALSE(Ui::PointerCapturedThisPress());
}

TEST_F(UiTest, ARotatedElementIsHitInsideItsTurnedRectangleOnly) {
    Image& bar = UiFactory::CreateImage(scene(), "Bar", root(), {600, 60});
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    Ui::LayoutNow();
    // Upright now: 60 wide, 600 high around the centre (270, 480) at half scale.
    EXPECT_EQ(Ui::Raycast({270, 480 + 140}), &bar.gameObject());
    EXPECT_EQ(Ui::Raycast({270 + 100, 480}), nullptr);
}
