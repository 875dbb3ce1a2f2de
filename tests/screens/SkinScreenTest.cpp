// The skin screen, the new-skin popup and the title's try-skin offer as a player meets them: the
// palette of the shown skin and what a colour does, the row's 3D figures (one drawn per card in
// view, none by the scene camera), the popup's figure of the skin on show, and the offer's
// spinning figure of the skin on offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "arena/BallHolderController.h"
#include "arena/Model.h"
#include "arena/ModelViewer.h"
#include "config/ConfigManager.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Ui.h"
#include "progression/ScoreManager.h"
#include "progression/SkinManager.h"
#include "progression/AchievementBase.h"
#include "progression/SkinCatalogue.h"
#include "screens/EffectButton.h"
#include "screens/NewSkinPopup.h"
#include "screens/RewardFlows.h"
#include "screens/SkinUI.h"
#include "screens/TryNewSkinButton.h"
#include "screens/UiStyle.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/GlCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/XvfbDisplay.h"

using S = StateManager;

namespace {

// Fixture for tests on a 540 by 960 game. The HTTP server is a member, so it runs for the whole
// test, but the game is pointed at it only in AwaitOffer; tests that never call that helper leave
// the configuration address as the base set it up.
class SkinScreen : public GameScreens {
protected:
    explicit SkinScreen(bool window = false) : GameScreens(false, 540, 960, window) {}
    // Serves a configuration that asks for the title's offer, makes a video ready and steps until
    // the offer shows a skin (at most 15 s).
    TryNewSkinButton& AwaitOffer() {
        // The answer is in place before the game learns the address, so its first request to this
        // server already gets the configuration that turns the offer on.
        server_.SetDefault(testing_support::ScriptedResponse::Ok(R"({"configs":[{"homeTrySkinOn":true}]})"));
        services().config.configUrlTemplate = server_.Url("/config.json");
        services().rewards.canShowRewardAd = [] { return true; };
        std::vector<TryNewSkinButton*> offers;
        scene().FindObjectsOfType(offers);
        EXPECT_EQ(offers.size(), 1u);
        // The limit is 60 * 15 = 900 frames. Running out of them is not reported here: the offer
        // comes back with currentSkin still null, so each caller has to assert it before relying
        // on a figure.
        for (int i = 0; i < 60 * 15 && !offers[0]->currentSkin; ++i) engine().StepFrames(1);
        return *offers[0];
    }
    // Needs the title on show, since it starts by tapping the title's button. The state check is
    // an EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a reference.
    SkinUI& OpenSkins() {
        Tap("SkinButton");
        Seconds(0.6);  // the frame has opened
        EXPECT_TRUE(S::current == &S::SkinUI);
        return Screen<SkinUI>();
    }
    // Press and release fall in separate frames, so the UI sees the pointer down in one update and
    // up in the next. Injecting both before a single step could hide the press.
    void TapAt(engine::Vec2 p) {
        engine::Input::InjectPointerMove(p);
        engine::Input::InjectPointer(true, p);
        engine().StepFrames(1);
        engine::Input::InjectPointer(false, p);
        engine().StepFrames(1);
    }
    // Counts Model components below the holder rather than looking at the picture, so an old
    // figure left beside its replacement shows up as a count of 2.
    static std::size_t FiguresUnder(engine::GameObject& holder) {
        std::vector<Model*> all;
        holder.GetComponentsInChildren(all, true);
        return all.size();
    }
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
    // from 0 to 10 and b starting at 10, b.x < a.x + a.width is 10 < 10, which is false.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // Cards of the row that the view shows, wholly or in part.
    int CardsInView(const SkinUI& ui) {
        // The row may just have been scrolled, so the layout is brought up to date before any
        // rectangle is read.
        engine::Ui::LayoutNow();
        const engine::Rect view = Named("scrollView").GetComponent<engine::RectTransform>()->ScreenRect();
        int n = 0;
        for (const SkinUI::SkinUIData& d : ui.skinDataList)
            n += Overlap(d.item.Get()->GetComponent<engine::RectTransform>()->ScreenRect(), view) ? 1 : 0;
        return n;
    }

private:
    testing_support::LoopbackHttpServer server_;
};

TEST_F(SkinScreen, TheShownUnlockedSkinOffersItsPaletteAndAColourRecoloursItsFigure) {
    SkinUI& ui = OpenSkins();
    const SkinUI::SkinUIData& shown = ui.skinDataList.at(static_cast<std::size_t>(ui.currentIndex));
    // These two checks are preconditions: if the skin shown at the start were locked or had fixed
    // colours, the test should stop here and not at a missing palette.
    ASSERT_FALSE(shown.Locked());
    ASSERT_TRUE(shown.skin->Obj->CanChangeColor);
    engine::GameObject& palette = Named("ColorSelectorBase");
    ASSERT_TRUE(palette.activeInHierarchy());

    const auto& colors = services().skins.Colors;
    std::vector<EffectButton*> buttons;
    for (engine::Transform* child : palette.transform().children())
        if (auto* b = child->gameObject().GetComponent<EffectButton>()) buttons.push_back(b);
    // The palette holds at most seven: 10 colours would give 7 buttons, 5 colours would give 5.
    // The buttons must also follow the order of the colour list, which the next loop compares
    // index by index.
    ASSERT_EQ(buttons.size(), std::min<std::size_t>(colors.size(), 7)) << "one button per colour that fits";
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->Cap.Get()->color, colors[i]) << i;

    engine::Ui::LayoutNow();
    const engine::Rect third = buttons[2]->GetComponent<engine::RectTransform>()->ScreenRect();
    // A real tap at the button's centre, so that the hit test and the click are covered along with
    // the recolouring.
    TapAt({third.x + third.width / 2, third.y + third.height / 2});
    EXPECT_EQ(ui.selectedColor, colors[2]);
    EXPECT_EQ(shown.figure.Get()->GetColor(), colors[2]) << "the shown figure wears the colour";
}

TEST_F(SkinScreen, TheRowDrawsOneFigurePerCardInViewAndTheSceneCameraNone) {
    SkinUI& ui = OpenSkins();
    // Five cards are the least that make the counts below hold: card 3 needs card 4 on its right
    // to have a neighbour on both sides and so put three cards in view.
    ASSERT_GE(ui.skinDataList.size(), 5u);
    for (const SkinUI::SkinUIData& d : ui.skinDataList) ASSERT_TRUE(d.figure.Get()) << d.skin->Name;

    for (const int at : {0, 3}) {
        Named("scrollView").GetComponent<engine::ScrollSnap>()->SnapTo(at, false);
        engine().StepFrames(1);
        const int inView = CardsInView(ui);
        EXPECT_EQ(inView, at == 0 ? 2 : 3) << "the first card has a neighbour on one side only";
        // The frame stepped after the snap is the one measured here. Comparing with the cards in
        // view catches both a visible card without its figure and figures drawn for cards scrolled
        // out of sight.
        EXPECT_EQ(engine().graphics().lastFrame().figures2D, inView) << "at card " << at;
    }

    std::vector<engine::MeshRenderer*> pieces;
    Named("SkinSelectorBase").GetComponentsInChildren(pieces);
    // Without this check an empty list would let the loop below pass without comparing anything.
    // The loop matches each scene draw item's source against the ids of the row's mesh renderers.
    ASSERT_FALSE(pieces.empty());
    for (const engine::DrawItem& item : engine().graphics().lastFrameData().items)
        for (const engine::MeshRenderer* piece : pieces) ASSERT_NE(item.source, piece->id()) << "drawn by the scene camera too";
}

TEST_F(SkinScreen, TheNewSkinPopupShowsTheFigureOfTheSkinOnShowOnly) {
    User::SkinGroup* group = services().skinBook.GetSkinGroup(User::SkinCatalogue::CharacterPart);
    ASSERT_TRUE(group && group->Skins.size() >= 2);
    NewSkinPopup& popup = Screen<NewSkinPopup>();
    // Both skins are reported before the popup is asked to show, so the second is already waiting
    // when the first one's button is tapped.
    popup.OnGetNewSKin(group->Skins[0]);
    popup.OnGetNewSKin(group->Skins[1]);
    popup.CheckNeedShow();
    Seconds(0.5);
    engine::GameObject& holder = Named("modelContainer");
    EXPECT_EQ(FiguresUnder(holder), 1u);
    EXPECT_EQ(engine().graphics().lastFrame().figures2D, 1);
    Tap("UseButton");
    Seconds(0.1);
    EXPECT_EQ(FiguresUnder(holder), 1u) << "the next skin's figure replaces the last";
}

TEST_F(SkinScreen, TheTitlesOfferShowsTheOfferedSkinsFigureSpinningAFreshOneEachTime) {
    TryNewSkinButton& offer = AwaitOffer();
    ASSERT_TRUE(offer.currentSkin) << "no offer within 15 s of a configuration that asks for one";
    engine::GameObject& holder = Named("modelHolder");
    std::vector<ModelViewer*> spinning;
    holder.GetComponentsInChildren(spinning);
    ASSERT_EQ(spinning.size(), 1u);
    ASSERT_EQ(FiguresUnder(holder), 1u);
    // Kept as a value, since the viewer's own rotation goes on changing. Multiplying it by the
    // inverse of the later rotation leaves just the turn made in between, whose angle must exceed
    // 0.1 radians, about 6 degrees.
    const engine::Quat before = spinning[0]->transform().localRotation();
    Seconds(0.5);  // slid in
    EXPECT_GT(glm::angle(before * glm::inverse(spinning[0]->transform().localRotation())), 0.1f) << "it spins";
    EXPECT_EQ(engine().graphics().lastFrame().figures2D, 1);
    // Together with the half second above this makes 7.1 s, just past the 7 s an offer lasts. The
    // pointer in spinning is not used from here on, because its figure may have been replaced.
    Seconds(6.6);  // one whole offer later
    EXPECT_EQ(FiguresUnder(holder), 1u) << "each offer's figure replaces the last";
}

TEST_F(SkinScreen, TheOfferStaysClearOfTheConfirmationPanelAndStopsUnderTheSkinScreen) {
    TryNewSkinButton& offer = AwaitOffer();
    ASSERT_TRUE(offer.currentSkin);
    // Two failures in a row and no life left make the start button open the confirmation panel,
    // which the assertion after the tap confirms.
    services().score.SetContinuousFailTimes(2);
    player().LifeCount = 0;
    Tap("StartButton");
    ASSERT_TRUE(Named("confirmPanel").activeInHierarchy());
    auto rect = [this](const char* name) {
        engine::Ui::LayoutNow();
        return Named(name).GetComponent<engine::RectTransform>()->ScreenRect();
    };
    // Two whole offers' time: the card never comes over the panel's text or its video button.
    for (int i = 0; i < 28; ++i) {
        // 28 steps of half a second make 14 s, two offers of 7 s. Sampling all along matters
        // because the card slides, so a check at one moment could miss it crossing the panel.
        Seconds(0.5);
        for (const char* covered : {"ConfirmText", "AdStartButton"})
            ASSERT_FALSE(Overlap(rect("TryNewSkinButton"), rect(covered))) << covered << " covered after " << (i + 1) * 0.5 << " s";
    }

    S::Title.ShiftTo(S::SettingUI);  // the panel closes as the title begins again; the offer resumes
    S::SettingUI.ShiftTo(S::Title);
    for (int i = 0; i < 60 * 3 && !offer.currentSkin; ++i) engine().StepFrames(1);
    ASSERT_TRUE(offer.currentSkin);
    OpenSkins();
    // As long as one whole offer, so an offer that was already running when the skin screen opened
    // has had time to end, and a new one would have had time to begin.
    Seconds(7);
    EXPECT_EQ(offer.currentSkin, nullptr) << "still offering under the skin screen";
    EXPECT_FALSE(Named("TryNewSkinButton").activeSelf());
}

TEST_F(SkinScreen, KeysAndTheWheelBrowseTheRowAndTheFocusAndTheChosenColourAreMarked) {
    SkinUI& ui = OpenSkins();
    const int start = ui.currentIndex;
    // Browsing right needs a card after the first one shown; otherwise the index could not move
    // and the key would look broken.
    ASSERT_LT(start + 1, static_cast<int>(ui.skinDataList.size()));
    Key(engine::Key::Right);
    Seconds(0.6);
    EXPECT_EQ(ui.currentIndex, start + 1) << "Right browses the row";
    Key(engine::Key::Left);
    Seconds(0.6);
    EXPECT_EQ(ui.currentIndex, start);
    engine::Ui::LayoutNow();
    const engine::Rect view = Named("scrollView").GetComponent<engine::RectTransform>()->ScreenRect();
    // The pointer is put over the middle of the row before the wheel turns, so the scroll is aimed
    // at the row. A scroll of -1 moves to the next card and +1 moves back.
    engine::Input::InjectPointerMove({view.x + view.width / 2, view.y + view.height / 2});
    engine::Input::InjectScroll({0, -1});  // turned towards the player
    Seconds(0.6);
    EXPECT_EQ(ui.currentIndex, start + 1) << "the wheel browses the row";
    engine::Input::InjectScroll({0, 1});
    Seconds(0.6);
    ASSERT_EQ(ui.currentIndex, start);

    Key(engine::Key::Down);
    engine().StepFrames(1);
    engine::FocusGroup* keys = engine::FocusGroup::Topmost();
    ASSERT_TRUE(keys && keys->focused());
    EXPECT_TRUE(keys->focused()->focusMark.Get()->activeSelf()) << "no frame on the focused button";
    // The group holds its buttons by weak reference, so an entry may be empty and is skipped.
    // Every other button must have its mark off, which catches a mark left behind when the focus
    // moves.
    for (const auto& b : keys->order) {
        if (b.Get() && b.Get() != keys->focused()) {
            EXPECT_FALSE(b.Get()->focusMark.Get()->activeSelf());
        }
    }

    // Exactly the chosen colour carries the tick, and it moves with the choice.
    auto ticked = [this] {
        // Built afresh at each call, so the same lambda serves before and after the choice
        // changes. Palette children without an active mark are passed over.
        std::vector<const EffectButton*> out;
        for (engine::Transform* child : Named("ColorSelectorBase").transform().children())
            if (engine::Transform* mark = child->Find("ColorMark"); mark && mark->gameObject().activeSelf())
                out.push_back(child->gameObject().GetComponent<EffectButton>());
        return out;
    };
    ASSERT_EQ(ticked().size(), 1u);
    EXPECT_EQ(ticked()[0]->Cap.Get()->color, ui.selectedColor);
    const auto& colors = services().skins.Colors;
    ASSERT_GE(colors.size(), 3u);
    auto* third = Named("ColorSelectorBase").transform().children()[2]->gameObject().GetComponent<EffectButton>();
    // The click is raised on the button directly, as this test is about the tick; tapping a colour
    // with the pointer is tested above.
    third->Clicked.OnNext();
    ASSERT_EQ(ticked().size(), 1u);
    EXPECT_EQ(ticked()[0], third);
}

// A skin unlocked during play: back on the title, its card has lost the padlock and the skin
// button carries the new-skin dot on this very visit.
TEST_F(SkinScreen, ASkinUnlockedInPlayIsMarkedNewAndUnlockedOnTheNextTitle) {
    SkinUI& ui = Screen<SkinUI>();
    auto visitTitle = [] {
        S::Title.ShiftTo(S::SettingUI);
        S::SettingUI.ShiftTo(S::Title);
    };
    // Every skin available so far has been worn: no dot.
    for (SkinUI::SkinUIData& d : ui.skinDataList)
        if (!d.Locked()) d.skin->IsUsed = true;
    // Two visits, so that a dot refreshed one visit late has also gone out. Only one visit follows
    // the unlocking further down, which is what makes a late dot fail there.
    visitTitle();
    visitTitle();
    ASSERT_FALSE(Named("hasNewSkinIcon").activeSelf());

    engine::GameObject* lock = nullptr;
    // Only a card whose padlock is showing will do, or its absence at the end would prove nothing.
    // Locked() is asked again after the unlocking, and a skin that stays locked is passed over for
    // the next.
    for (SkinUI::SkinUIData& d : ui.skinDataList)
        if (d.Locked() && d.lock.Get() && d.lock.Get()->activeSelf()) {
            d.skin->Achievement->Unlock();
            if (!d.Locked()) {
                lock = d.lock.Get();
                break;
            }
        }
    ASSERT_TRUE(lock) << "no locked card whose achievement unlocks";
    visitTitle();
    EXPECT_TRUE(Named("hasNewSkinIcon").activeSelf()) << "the dot waits for another visit";
    EXPECT_FALSE(lock->activeSelf()) << "the card keeps its padlock";
}

// Both gauges draw their amount, as the player meets them: a bar at a share of its length covers
// that share of its rectangle.
TEST_F(SkinScreen, TheAchievementAndRankGaugesDrawTheShareTheyHold) {
    auto expectShares = [this](const char* name) {
        auto& image = *Named(name).GetComponent<engine::Image>();
        ASSERT_TRUE(image.isActiveAndEnabled()) << name;
        for (const float share : {0.0f, 0.37f, 1.0f}) {
            image.fillAmount = share;
            engine::Ui::LayoutNow();
            const engine::Rect r = image.rectTransform()->ScreenRect();
            // The list is cleared and the canvases drawn by hand. No frame is stepped after the
            // share is set, so the game's own update cannot overwrite it before it is measured.
            engine::DrawList2D& list = engine().graphics().ui();
            list.Clear();
            engine::Ui::DrawCanvases();
            float drawn = 0;
            for (const engine::Quad2D& q : list.quads()) {
                // A quad counts as part of the bar if its middle lies inside the gauge and its
                // colour matches, alpha aside. For a gauge of 200 by 10 at 0.37, the quads should
                // add up to about 740 of 2000; the tolerance of 0.04 allows 660 to 820.
                const engine::Vec2 mid = (q.corners[0] + q.corners[2]) * 0.5f;
                const bool inside = mid.x > r.x && mid.x < r.x + r.width && mid.y > r.y && mid.y < r.y + r.height;
                if (inside && engine::Vec3(q.color) == engine::Vec3(image.color))
                    drawn += std::abs((q.corners[2].x - q.corners[0].x) * (q.corners[2].y - q.corners[0].y));
            }
            EXPECT_NEAR(drawn / (r.width * r.height), share, 0.04f) << name << " at " << share;
        }
    };
    SkinUI& ui = OpenSkins();
    const auto locked = std::find_if(ui.skinDataList.begin(), ui.skinDataList.end(), [](const auto& d) { return d.Locked(); });
    ASSERT_NE(locked, ui.skinDataList.end());
    // The gauge has to be active to be measured, so a locked skin is brought up; the iterator's
    // distance from the beginning is its card index.
    ui.ShowItem(static_cast<int>(locked - ui.skinDataList.begin()));
    expectShares("achievementFill");
    Tap("CancelButton");
    Seconds(0.5);
    ASSERT_TRUE(WinToResult());
    Seconds(3.2);
    expectShares("gauge");
}

// The display comes up before the game's hidden window: a base constructed first.
struct Display {
    XvfbDisplay display;
};
// Bases are destroyed in reverse order, so the display also outlives the window that was opened on
// it.
class OfferScreenshot : private Display, public SkinScreen {
protected:
    OfferScreenshot() : SkinScreen(true) {}
    // A constructor cannot stop a test with an assertion, so each test asks this first.
    bool displayOk() const { return display.ok(); }
};

// Drawn by the GL backend: the figure stands on the offer's green button above the skin's name.
TEST_F(OfferScreenshot, TheTitlesOfferCarriesTheFigureOnItsButton) {
    ASSERT_TRUE(displayOk());
    ASSERT_TRUE(AwaitOffer().currentSkin);
    Seconds(0.5);
    std::optional<engine::PixelImage> image = engine().graphics().renderer().CaptureFrame();
    ASSERT_TRUE(image);
    engine::WritePng(testing_support::NextToTheBinary("screen_tryskin_cn.png"), *image);
    engine::Ui::LayoutNow();
    // Where the figure stands: from its feet (the holder's middle) up, on the button's face.
    const engine::Rect holder = Named("modelHolder").GetComponent<engine::RectTransform>()->ScreenRect();
    // For a holder of 100 by 100 at the origin this spans 35 to 65 across and 50 to 130 up, a
    // narrow column that rises above the holder's top edge.
    const engine::Rect figure{holder.x + holder.width * 0.35f, holder.y + holder.height * 0.5f, holder.width * 0.3f, holder.height * 0.8f};
    const int plain = testing_support::CountInRect(*image, figure, screens::style::reward, 0.1f);
    // In a column of 30 by 80, fewer than 1920 of the 2400 pixels may have the button's plain
    // colour, so something else must cover more than a fifth of it.
    EXPECT_LT(plain, figure.width * figure.height * 0.8f) << "the button's face shows through where the figure should be";
}

// The confirmation panel opened while an offer is served: the picture shows the panel whole.
TEST_F(OfferScreenshot, TheConfirmationPanelOpensWithTheServedOfferOutOfTheWay) {
    ASSERT_TRUE(displayOk());
    ASSERT_TRUE(AwaitOffer().currentSkin);
    Seconds(0.5);
    services().score.SetContinuousFailTimes(2);
    player().LifeCount = 0;
    Tap("StartButton");
    Seconds(1);
    std::optional<engine::PixelImage> image = engine().graphics().renderer().CaptureFrame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(engine::WritePng(testing_support::NextToTheBinary("screen_confirm_offer_cn.png"), *image).ok);
    engine::Ui::LayoutNow();
    const engine::Rect offer = Named("TryNewSkinButton").GetComponent<engine::RectTransform>()->ScreenRect();
    // The card's right edge must be at or beyond the window's left edge, so no part of it is
    // visible.
    EXPECT_LE(offer.x + offer.width, 0) << "the offer in the window";
}

// The skin screen after a skin was unlocked in play: its card without the padlock, its new-skin dot.
TEST_F(OfferScreenshot, TheSkinScreenShowsASkinJustUnlocked) {
    ASSERT_TRUE(displayOk());
    SkinUI& ui = Screen<SkinUI>();
    // Stays -1 until a skin really unlocks; the loop stops at the first one, and the assertion
    // after it keeps -1 from being used as an index.
    int unlocked = -1;
    for (std::size_t i = 0; i < ui.skinDataList.size() && unlocked < 0; ++i)
        if (SkinUI::SkinUIData& d = ui.skinDataList[i]; d.Locked()) {
            d.skin->Achievement->Unlock();
            if (!d.Locked()) unlocked = static_cast<int>(i);
        }
    ASSERT_GE(unlocked, 0);
    S::Title.ShiftTo(S::SettingUI);
    S::SettingUI.ShiftTo(S::Title);
    Seconds(0.3);
    std::optional<engine::PixelImage> title = engine().graphics().renderer().CaptureFrame();
    ASSERT_TRUE(title);
    EXPECT_TRUE(engine::WritePng(testing_support::NextToTheBinary("screen_title_newskin_cn.png"), *title).ok);
    OpenSkins();
    // The row is scrolled to the card and the item is then shown explicitly, so the picture has
    // both the card and its details for the same skin.
    Named("scrollView").GetComponent<engine::ScrollSnap>()->SnapTo(unlocked, false);
    ui.ShowItem(unlocked);
    Seconds(0.3);
    std::optional<engine::PixelImage> image = engine().graphics().renderer().CaptureFrame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(engine::WritePng(testing_support::NextToTheBinary("screen_skins_unlocked_cn.png"), *image).ok);
    EXPECT_FALSE(ui.skinDataList[static_cast<std::size_t>(unlocked)].lock.Get()->activeSelf());
}

}  // namespace
