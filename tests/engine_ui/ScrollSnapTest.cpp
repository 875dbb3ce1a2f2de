/*
 * Drives a paging scroll view with simulated pointer input and checks where it settles and which
 * events it raises. The fixture builds five button items and counts or records every event; the
 * tests then drag, tap or call SnapTo, let simulated time pass, and compare the content's position
 * with the recorded lists. Dragging is expected to raise Snapped once the content rests, whereas
 * moves from code raise only ItemChanged.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollSnap.h"

using namespace engine;

namespace {
// A 600-unit viewport paging five 600-unit items; each item is a button.
class ScrollView : public UiTest {
protected:
    ScrollView() {
        Image& viewport = UiFactory::CreateImage(scene(), "Viewport", root(), {600, 500}, {1, 1, 1, 0});
        viewport.gameObject().AddComponent<RectMask>();
        snap = &viewport.gameObject().AddComponent<ScrollSnap>();
        RectTransform& content = UiFactory::CreateElement(scene(), "Content", viewport.transform(), {600, 500});
        snap->content = content;
        snap->itemWidth = 600;
        for (int i = 0; i < 5; ++i) {
            Button& item = UiFactory::CreateButton(scene(), "Item", content.transform(), {500, 400}, "Skin");
            // Item i sits at 600 * i, so the content must stand at -600 * i to show it: item 3
            // needs -1800.
            item.GetComponent<RectTransform>()->SetAnchoredPosition({600.0f * static_cast<float>(i), 0});
            subs.Add(item.Clicked.Subscribe([this] { ++clicks; }));
        }
        subs.Add(snap->DragStarted.Subscribe([this] { ++dragStarts; }));
        subs.Add(snap->Snapped.Subscribe([this](int i) { snapped.push_back(i); }));
        subs.Add(snap->ItemChanged.Subscribe([this](int i) { changed.push_back(i); }));
        Frames(1);
    }

    // A drag of `units` canvas units (negative: leftwards) spread over `frames` frames.
    void Drag(float units, int frames) {
        // The window's centre, which is also the viewport's. One canvas unit is half a pixel here,
        // so -360 units over 12 frames moves the pointer 15 pixels left each frame.
        const Vec2 start{270, 480};
        Press(start);
        for (int f = 1; f <= frames; ++f) MoveTo(start + Vec2(units * 0.5f * static_cast<float>(f) / frames, 0));
        // Same point as the last move, so letting go adds no extra jump.
        Release(start + Vec2(units * 0.5f, 0));
    }
    float ContentX() const { return snap->content->anchoredPosition().x; }

    ScrollSnap* snap = nullptr;
    // The callbacks capture this; as a member of the derived fixture, the bag is destroyed before
    // the base class's app and scene.
    SubscriptionBag subs;
    int dragStarts = 0, clicks = 0;
    std::vector<int> snapped, changed;
};

struct DragCase {
    float units;
    int frames;
    int expected;
};
// WithParamInterface adds only the parameter, because ScrollView already brings in the test base
// class.
class DragSnaps : public ScrollView, public ::testing::WithParamInterface<DragCase> {};
}  // namespace

TEST_P(DragSnaps, SettlesOnTheNearestItemAfterTheDrag) {
    const DragCase c = GetParam();
    Drag(c.units, c.frames);
    EXPECT_EQ(dragStarts, 1);
    EXPECT_TRUE(snapped.empty()) << "reported before settling";
    app_.Seconds(1.0);
    EXPECT_EQ(snap->currentIndex(), c.expected);
    EXPECT_FLOAT_EQ(ContentX(), -600.0f * static_cast<float>(c.expected));
    // Also holds for the drags that end on item 0: Snapped is reported even when the item has not
    // changed.
    EXPECT_EQ(snapped, std::vector<int>{c.expected});
    EXPECT_EQ(clicks, 0) << "a drag that starts on an item must not click it";
}

INSTANTIATE_TEST_SUITE_P(Drags, DragSnaps,
                         ::testing::Values(DragCase{-360, 12, 1},   // past half an item: the next
                                           DragCase{-200, 12, 0},   // less than half, slowly: back
                                           DragCase{-150, 2, 1},    // short but fast: a flick pages
                                           DragCase{-1400, 20, 2},  // over two items
                                           DragCase{400, 12, 0}));  // past the first: stays

TEST_F(ScrollView, MovingToAnItemFromCodeRaisesItemChangedButNotSnapped) {
    snap->SnapTo(3, false);
    // Read without stepping a frame, so an unanimated move must take effect at once.
    EXPECT_FLOAT_EQ(ContentX(), -1800);
    snap->SnapTo(9, true);  // clamped to the last item, animated
    app_.Seconds(1.0);
    EXPECT_FLOAT_EQ(ContentX(), -2400);
    EXPECT_EQ(changed, (std::vector<int>{3, 4}));
    EXPECT_TRUE(snapped.empty());

    Drag(-2000, 12);  // past the last item
    app_.Seconds(1.0);
    EXPECT_EQ(snap->currentIndex(), 4);
    // This one entry comes from the drag, as the list was still empty after both SnapTo calls.
    EXPECT_EQ(snapped, std::vector<int>{4});
}

TEST_F(ScrollView, ATapOnAnItemStillClicksIt) {
    // Press and release at the same point, over item 0, so there is no movement to start a drag.
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dragStarts, 0);
}
