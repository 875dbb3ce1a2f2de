// The skin screen and the new-skin popup as a player meets them: the palette of the shown skin and
// what a colour does, the row's 3D figures (one drawn per card in view, none by the scene camera),
// and the popup's figure of the skin on show.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "arena/Model.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Ui.h"
#include "progression/SkinManager.h"
#include "progression/UserSkinManager.h"
#include "screens/EffectButton.h"
#include "screens/NewSkinPopup.h"
#include "screens/SkinUI.h"
#include "tests/screens/ScreenFixture.h"

using S = StateManager;

namespace {

class SkinScreen : public GameScreens {
protected:
    SkinUI& OpenSkins() {
        Tap("SkinButton");
        Seconds(0.6);  // the frame has opened
        EXPECT_TRUE(S::current == &S::SkinUI);
        return *SkinUI::Instance();
    }
    void TapAt(engine::Vec2 p) {
        engine::Input::InjectPointerMove(p);
        engine::Input::InjectPointer(true, p);
        engine().StepFrames(1);
        engine::Input::InjectPointer(false, p);
        engine().StepFrames(1);
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // Cards of the row that the view shows, wholly or in part.
    int CardsInView(const SkinUI& ui) {
        engine::Ui::LayoutNow();
        const engine::Rect view = Named("scrollView").GetComponent<engine::RectTransform>()->ScreenRect();
        int n = 0;
        for (const SkinUI::SkinUIData& d : ui.skinDataList)
            n += Overlap(d.item.Get()->GetComponent<engine::RectTransform>()->ScreenRect(), view) ? 1 : 0;
        return n;
    }
};

TEST_F(SkinScreen, TheShownUnlockedSkinOffersItsPaletteAndAColourRecoloursItsFigure) {
    SkinUI& ui = OpenSkins();
    const SkinUI::SkinUIData& shown = ui.skinDataList.at(static_cast<std::size_t>(ui.currentIndex));
    ASSERT_FALSE(shown.Locked());
    ASSERT_TRUE(shown.skin->Obj->CanChangeColor);
    engine::GameObject& palette = Named("ColorSelectorBase");
    ASSERT_TRUE(palette.activeInHierarchy());

    const auto& colors = SkinManager::Instance()->Colors;
    std::vector<EffectButton*> buttons;
    for (engine::Transform* child : palette.transform().children())
        if (auto* b = child->gameObject().GetComponent<EffectButton>()) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), std::min<std::size_t>(colors.size(), 7)) << "one button per colour that fits";
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->Cap.Get()->color, colors[i]) << i;

    engine::Ui::LayoutNow();
    const engine::Rect third = buttons[2]->GetComponent<engine::RectTransform>()->ScreenRect();
    TapAt({third.x + third.width / 2, third.y + third.height / 2});
    EXPECT_EQ(ui.selectedColor, colors[2]);
    EXPECT_EQ(shown.figure.Get()->GetColor(), colors[2]) << "the shown figure wears the colour";
}

TEST_F(SkinScreen, TheRowDrawsOneFigurePerCardInViewAndTheSceneCameraNone) {
    SkinUI& ui = OpenSkins();
    ASSERT_GE(ui.skinDataList.size(), 5u);
    for (const SkinUI::SkinUIData& d : ui.skinDataList) ASSERT_TRUE(d.figure.Get()) << d.skin->Name;

    for (const int at : {0, 3}) {
        Named("scrollView").GetComponent<engine::ScrollSnap>()->SnapTo(at, false);
        engine().StepFrames(1);
        const int inView = CardsInView(ui);
        EXPECT_EQ(inView, at == 0 ? 2 : 3) << "the first card has a neighbour on one side only";
        EXPECT_EQ(engine().graphics().lastFrame().figures2D, inView) << "at card " << at;
    }

    std::vector<engine::MeshRenderer*> pieces;
    Named("SkinSelectorBase").GetComponentsInChildren(pieces);
    ASSERT_FALSE(pieces.empty());
    for (const engine::DrawItem& item : engine().graphics().lastFrameData().items)
        for (const engine::MeshRenderer* piece : pieces) ASSERT_NE(item.source, piece->id()) << "drawn by the scene camera too";
}

TEST_F(SkinScreen, TheNewSkinPopupShowsTheFigureOfTheSkinOnShowOnly) {
    User::SkinGroup* group = User::SkinManager::Instance().GetSkinGroup(User::SkinManager::CharacterPart);
    ASSERT_TRUE(group && group->Skins.size() >= 2);
    NewSkinPopup& popup = *NewSkinPopup::Instance();
    popup.OnGetNewSKin(group->Skins[0]);
    popup.OnGetNewSKin(group->Skins[1]);
    popup.CheckNeedShow();
    Seconds(0.5);
    engine::GameObject& holder = Named("modelContainer");
    const auto figures = [&holder] {
        std::vector<Model*> all;
        holder.GetComponentsInChildren(all);
        return all.size();
    };
    EXPECT_EQ(figures(), 1u);
    EXPECT_EQ(engine().graphics().lastFrame().figures2D, 1);
    Tap("UseButton");
    Seconds(0.1);
    EXPECT_EQ(figures(), 1u) << "the next skin's figure replaces the last";
}

}  // namespace
