// The skin screen, the new-skin popup and the title's try-skin offer as a player meets them: the
// palette of the shown skin and what a colour does, the row's 3D figures (one drawn per card in
// view, none by the scene camera), the popup's figure of the skin on show, and the offer's
// spinning figure of the skin on offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "arena/Model.h"
#include "arena/ModelViewer.h"
#include "config/ConfigManager.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Ui.h"
#include "progression/SkinManager.h"
#include "progression/UserSkinManager.h"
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

// Adds to the game fixture the steps these tests share: opening the skin screen, bringing up the
// title's offer, and counting figures and visible cards.
class SkinScreen : public GameScreens {
protected:
    explicit SkinScreen(bool window = false) : GameScreens(false, 540, 960, window) {}
    ~SkinScreen() override {
        // RewardFlows is a singleton that outlives the test, so the check replaced in AwaitOffer
        // is put back for the tests that follow. Where AwaitOffer was not called, keptVideo_ is
        // empty and nothing is touched.
        if (keptVideo_) screens::RewardFlows::Instance().canShowRewardAd = keptVideo_;
    }
    // Serves a configuration that asks for the title's offer, makes a video ready and steps until
    // the offer shows a skin (at most 15 s).
    TryNewSkinButton& AwaitOffer() {
        server_.SetDefault(testing_support::ScriptedResponse::Ok(R"({"configs":[{"homeTrySkinOn":true}]})"));
        // The base constructor has already built the scene without a configuration address, so the
        // address is set on the manager here, once the server has its answer ready. The download
        // happens while the frames below are stepped.
        ConfigManager::Instance()->configUrlTemplate = server_.Url("/config.json");
        keptVideo_ = screens::RewardFlows::Instance().canShowRewardAd;
        screens::RewardFlows::Instance().canShowRewardAd = [] { return true; };
        std::vector<TryNewSkinButton*> offers;
        scene().FindObjectsOfType(offers);
        EXPECT_EQ(offers.size(), 1u);
        // At most 900 frames, ending as soon as a skin is on offer. A timeout returns the button
        // as well, so callers must check currentSkin themselves.
        for (int i = 0; i < 60 * 15 && !offers[0]->currentSkin; ++i) engine().StepFrames(1);
        return *offers[0];
    }
    SkinUI& OpenSkins() {
        Tap("SkinButton");
        Seconds(0.6);  // the frame has opened
        // GoogleTest's ASSERT macros work only in functions returning void, so here a failure is
        // recorded and the helper goes on.
        EXPECT_TRUE(S::current == &S::SkinUI);
        return *SkinUI::Instance();
    }
    // Does what Tap does, but at a given point, for an element found by other means than its name.
    // Press and release each get a frame of their own.
    void TapAt(engine::Vec2 p) {
        engine::Input::InjectPointerMove(p);
        engine::Input::InjectPointer(true, p);
        engine().StepFrames(1);
        engine::Input::InjectPointer(false, p);
        engine().StepFrames(1);
    }
    static std::size_t FiguresUnder(engine::GameObject& holder) {
        std::vector<Model*> all;
        holder.GetComponentsInChildren(all, true);
        return all.size();
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        // The comparisons are strict, so rectangles that only share an edge do not overlap: a card
        // starting at x = 540 is outside a view that ends at 540.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // Cards of the row that the view shows, wholly or in part.
    int CardsInView(const SkinUI& ui) {
        // Snapping moves the row, so the layout is brought up to date before the rectangles of the
        // view and the cards are compared.
        engine::Ui::LayoutNow();
        const engine::Rect view = Named("scrollView").GetComponent<engine::RectTransform>()->ScreenRect();
        int n = 0;
        for (const SkinUI::SkinUIData& d : ui.skinDataList)
            n += Overlap(d.item.Get()->GetComponent<engine::RectTransform>()->ScreenRect(), view) ? 1 : 0;
        return n;
    }

private:
    testing_support::LoopbackHttpServer server_;
    std::function<bool()> keptVideo_;
};

TEST_F(SkinScreen, TheShownUnlockedSkinOffersItsPaletteAndAColourRecoloursItsFigure) {
    SkinUI& ui = OpenSkins();
    const SkinUI::SkinUIData& shown = ui.skinDataList.at(static_cast<std::size_t>(ui.currentIndex));
    // The palette checks need a skin that is both unlocked and recolourable, so the test stops
    // here if the screen opens on another kind.
    ASSERT_FALSE(shown.Locked());
    ASSERT_TRUE(shown.skin->Obj->CanChangeColor);
    engine::GameObject& palette = Named("ColorSelectorBase");
    ASSERT_TRUE(palette.activeInHierarchy());

    const auto& colors = SkinManager::Instance()->Colors;
    std::vector<EffectButton*> buttons;
    // Children without an EffectButton are passed over. The order of the rest matters, since
    // button i is compared with colour i below.
    for (engine::Transform* child : palette.transform().children())
        if (auto* b = child->gameObject().GetComponent<EffectButton>()) buttons.push_back(b);
    // The palette holds at most seven buttons: ten colours would give seven, five would give five.
    ASSERT_EQ(buttons.size(), std::min<std::size_t>(colors.size(), 7)) << "one button per colour that fits";
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->Cap.Get()->color, colors[i]) << i;

    engine::Ui::LayoutNow();
    const engine::Rect third = buttons[2]->GetComponent<engine::RectTransform>()->ScreenRect();
    // The third button is tapped at its centre, so both the screen's selection and the figure must
    // end up with colors[2].
    TapAt({third.x + third.width / 2, third.y + third.height / 2});
    EXPECT_EQ(ui.selectedColor, colors[2]);
    EXPECT_EQ(shown.figure.Get()->GetColor(), colors[2]) << "the shown figure wears the colour";
}

TEST_F(SkinScreen, TheRowDrawsOneFigurePerCardInViewAndTheSceneCameraNone) {
    SkinUI& ui = OpenSkins();
    // Five cards are the least that give card 3 a neighbour on both sides, which the count of
    // three in view relies on.
    ASSERT_GE(ui.skinDataList.size(), 5u);
    for (const SkinUI::SkinUIData& d : ui.skinDataList) ASSERT_TRUE(d.figure.Get()) << d.skin->Name;

    for (const int at : {0, 3}) {
        Named("scrollView").GetComponent<engine::ScrollSnap>()->SnapTo(at, false);
        // The frame statistics read below describe the last frame, so one is stepped with the row
        // in its new place.
        engine().StepFrames(1);
        const int inView = CardsInView(ui);
        EXPECT_EQ(inView, at == 0 ? 2 : 3) << "the first card has a neighbour on one side only";
        EXPECT_EQ(engine().graphics().lastFrame().figures2D, inView) << "at card " << at;
    }

    std::vector<engine::MeshRenderer*> pieces;
    Named("SkinSelectorBase").GetComponentsInChildren(pieces);
    // With no pieces found, the loops below would compare nothing and pass.
    ASSERT_FALSE(pieces.empty());
    // Each draw item carries the id of the renderer it came from, so a match with a piece of the
    // row would mean that the scene camera had drawn that figure too.
    for (const engine::DrawItem& item : engine().graphics().lastFrameData().items)
        for (const engine::MeshRenderer* piece : pieces) ASSERT_NE(item.source, piece->id()) << "drawn by the scene camera too";
}

TEST_F(SkinScreen, TheNewSkinPopupShowsTheFigureOfTheSkinOnShowOnly) {
    User::SkinGroup* group = User::SkinManager::Instance().GetSkinGroup(User::SkinManager::CharacterPart);
    ASSERT_TRUE(group && group->Skins.size() >= 2);
    NewSkinPopup& popup = *NewSkinPopup::Instance();
    // Both skins are handed over before the popup is asked to show, so the second has to wait its
    // turn: one figure in the holder now, and another after UseButton moves on.
    popup.OnGetNewSKin(group->Skins[0]);
    popup.OnGetNewSKin(group->Skins[1]);
    popup.CheckNeedShow();
    Seconds(0.5);
    engine::GameObject& holder = Named("modelContainer");
    EXPECT_EQ(FiguresUnder(holder), 1u);
    EXPECT_EQ(engine().graphics().lastFrame().figures2D, 1);
    Tap("UseButton");
    Seconds(0.1);
    // A count of two here would mean that the first figure was left in the holder.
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
    // The rotation is copied before time passes, to be compared with the one half a second later.
    const engine::Quat before = spinning[0]->transform().localRotation();
    Seconds(0.5);  // slid in
    // One rotation times the inverse of the other is the turn between them, and its angle is in
    // radians: 0.1 is a little under 6 degrees.
    EXPECT_GT(glm::angle(before * glm::inverse(spinning[0]->transform().localRotation())), 0.1f) << "it spins";
    EXPECT_EQ(engine().graphics().lastFrame().figures2D, 1);
    Seconds(6.6);  // one whole offer later
    EXPECT_EQ(FiguresUnder(holder), 1u) << "each offer's figure replaces the last";
}

// The display comes up before the game's hidden window: a base constructed first.
struct Display {
    XvfbDisplay display;
};
// Bases are constructed in the order listed and destroyed in reverse, so the display also stays up
// until the engine and its window are gone. Swapping the two would break both ends.
class OfferScreenshot : private Display, public SkinScreen {
protected:
    OfferScreenshot() : SkinScreen(true) {}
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
    // The middle 30% of the holder's width, from half its height upwards. For a holder of 100 by
    // 100 at the origin that is x 35 to 65 and y 50 to 130, reaching 30 above the holder because
    // the figure stands taller than it.
    const engine::Rect figure{holder.x + holder.width * 0.35f, holder.y + holder.height * 0.5f, holder.width * 0.3f, holder.height * 0.8f};
    const int plain = testing_support::CountInRect(*image, figure, screens::style::reward, 0.1f);
    // Plain pixels are those within 0.1 of the button's reward colour. More than a fifth of the
    // area must differ from it; an empty button face would count as nearly all plain and fail.
    EXPECT_LT(plain, figure.width * figure.height * 0.8f) << "the button's face shows through where the figure should be";
}

}  // namespace
