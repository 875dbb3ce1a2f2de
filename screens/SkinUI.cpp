/*
 * Builds one card per usable skin, lets the player browse and colour them, and passes the choice
 * to the skin manager. Start fills skinDataList and the row together, so a position in the row,
 * the index reported by the scroll view and currentIndex all mean the same entry. ShowItem sets
 * the controls for the card in view, and Refresh brings badges and padlocks up to date. The
 * palette is built later, when the screen opens, and selectedColor follows the colour of the
 * figure in view.
 */
#include "screens/SkinUI.h"

#include <algorithm>
#include <type_traits>

#include "arena/Model.h"
#include "config/ConfigManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "flow/StateManager.h"
#include "progression/SkinManager.h"
#include "progression/AchievementBase.h"
#include "progression/SkinCatalogue.h"
#include "screens/EffectButton.h"
#include "screens/RewardFlows.h"
#include "screens/ScreenAnalytics.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenBuilder.h"
#include "screens/ScreenText.h"
#include "screens/UiFigure.h"
#include "screens/Visibility.h"

using S = StateManager;

namespace {
constexpr float kItemWidth = 380;
// A card's figure as built, and as it rests once the screen has been refreshed.
constexpr screens::FigurePlacement kShownFigure{{0, 0, -50}, screens::kFigureTurn, 180};
constexpr screens::FigurePlacement kRestingFigure{{0, -100, -100}, screens::kFigureTurn, 150};
}  // namespace

bool SkinUI::TryingOn() const {
    const auto& config = services_.config.GetConfig();
    return !config || config->skinTrySkinOn;
}

// A skin without an achievement is never locked. True therefore guarantees that both the skin and
// its achievement are non-null, which ShowItem relies on.
bool SkinUI::SkinUIData::Locked() const { return skin && skin->Achievement && !skin->Achievement->IsUnlocked(); }

void SkinUI::Start() {
    // Skins can be unlocked between visits, so the badges and padlocks are brought up to date
    // whenever the title starts.
    Own(S::Title.OnStart().Subscribe([this] { Refresh(); }));
    Own(S::SkinUI.OnStart().Subscribe([this] {
        BuildPalette();
        screens::Show(screen.Get(), true);
        if (engine::RectTransform* w = wrap.Get()) {
            w->transform().SetLocalScale({1, 0.001f, 1});
            engine::tween::Scale(w->transform(), {1, 1, 1}, 0.3f).SetEase(engine::Ease::OutBack);
        }
    }));
    Own(S::SkinUI.OnEnd().Subscribe([this] {
        engine::RectTransform* w = wrap.Get();
        if (!w) return screens::Show(screen.Get(), false);
        engine::tween::Scale(w->transform(), {1, 0.001f, 1}, 0.3f).SetEase(engine::Ease::InBack).OnComplete([this] {
            // The screen may have been opened again during the 0.3 s of closing; without this
            // check the old tween would hide it while it is in use.
            if (S::current != &S::SkinUI) screens::Show(screen.Get(), false);
        });
    }));
    screens::Show(screen.Get(), false);
    screens::Show(achievementGauge.Get(), false);

    User::SkinGroup* group = services_.skinBook.GetSkinGroup(User::SkinCatalogue::CharacterPart);
    User::Skin* selected = services_.skinBook.GetSelectedSkin(User::SkinCatalogue::CharacterPart);
    SkinManager& skins = services_.skins;
    if (engine::RectTransform* row = SkinSelectorBase.Get(); row && group) {
        int n = 0;
        for (User::Skin& skin : group->Skins) {
            // Skipped skins take no number, because n counts cards and not skins. If the second of
            // four skins has no template, the fourth becomes entry 2 and sits at x = 760, with no
            // gap in the row.
            if (!skin.Obj || !skin.Obj->HasTemplate()) continue;
            screens::BuiltScreen item = screens::ScreenBuilder::Build(scene(), row->transform(), itemTemplate);
            if (auto* rt = item.root->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({kItemWidth * n, 0});
            if (engine::GameObject* name = item.Find("SkinName"))
                name->GetComponent<engine::Text>()->text = screens::Tr(skin.DisplayName());
            SkinUIData data;
            // The card keeps a pointer into the group's own list, so that list must not move its
            // skins while the screen exists.
            data.skin = &skin;
            data.item = *item.root;
            if (engine::GameObject* badge = item.Find("NewBadge")) data.newSkinIcon = *badge;
            if (engine::GameObject* holder = item.Find("Figure"))
                if (Model* figure = screens::MakeUiFigure(skins, *holder, skin, kShownFigure)) {
                    data.figure = *figure;
                    figure->SetBodyColor(skins.GetColorByIndex(n));
                }
            if (engine::GameObject* lock = item.Find("Lock")) data.lock = *lock;
            // Matched by address. When the selected skin has no card, currentIndex stays 0 and the
            // first card is shown.
            if (&skin == selected) currentIndex = n;
            skinDataList.push_back(data);
            ++n;
        }
    }
    if (engine::ScrollSnap* snap = scrollView.Get()) {
        // Must equal the spacing the cards were placed with, or the snapped index would no longer
        // name the card in view.
        snap->itemWidth = kItemWidth;
        // Left and Right (a controller's pad) browse the row; Up and Down reach the buttons.
        if (engine::GameObject* s = screen.Get())
            if (auto* keys = s->GetComponent<engine::FocusGroup>()) keys->row = *snap;
        // The palette and the gauge describe a single card, so they go away while the row moves;
        // ShowItem decides about them again once it snaps.
        Own(snap->DragStarted.Subscribe([this] {
            screens::Show(screens::ObjectOf(ColorSelectorBase), false);
            screens::Show(achievementGauge.Get(), false);
        }));
        Own(snap->Snapped.Subscribe([this](int i) { ShowItem(i); }));
        snap->SnapTo(currentIndex, false);
    }
    if (engine::Button* b = SelectSkinButton.Get()) Own(b->Clicked.Subscribe([this] { OnClickSelectSekinButton(); }));
    if (engine::Button* b = TrySkinButton.Get()) Own(b->Clicked.Subscribe([this] { OnClickTrySkinButton(); }));
    if (engine::Button* b = CancelButton.Get()) Own(b->Clicked.Subscribe([this] { OnClickCancelButton(); }));
    // Called directly, so the first card's controls do not depend on SnapTo raising Snapped. With
    // no cards ShowItem would return without touching anything, so the other branch hides the
    // controls itself.
    if (!skinDataList.empty()) ShowItem(currentIndex);
    else {
        screens::Show(screens::ObjectOf(SelectSkinButton), false);
        screens::Show(screens::ObjectOf(TrySkinButton), false);
        screens::Show(lockText.Get(), false);
    }
    Refresh();
}

// The palette's buttons, once the scene's skin manager has its colours (it reads them as it starts).
void SkinUI::BuildPalette() {
    engine::RectTransform* palette = ColorSelectorBase.Get();
    SkinManager& skins = services_.skins;
    // With no colours yet the flag stays false, so the next opening of the screen tries again;
    // once built, the palette is not built twice.
    if (paletteBuilt_ || !palette || skins.Colors.empty()) return;
    paletteBuilt_ = true;
    // The figures were coloured in Start, perhaps before the colours existed, so each gets its
    // colour by index again. The figure in view is recoloured afterwards, as this loop would
    // overwrite it.
    for (std::size_t n = 0; n < skinDataList.size(); ++n) ColorFigure(static_cast<int>(n), skins.GetColorByIndex(static_cast<int>(n)));
    // The shown figure wears the colour the player chose last.
    selectedColor = skins.GetSelectedColor(FigureColor(currentIndex));
    ColorFigure(currentIndex, selectedColor);
    // As many as fit the row, 120 apart.
    const std::size_t count = std::min<std::size_t>(skins.Colors.size(), 7);
    // The buttons are centred on x = 0: three colours give a width of 360 and places -120, 0 and
    // 120; seven give 840 and run from -360 to 360.
    const float width = static_cast<float>(count) * 120;
    for (std::size_t i = 0; i < count; ++i) {
        screens::BuiltScreen b = screens::ScreenBuilder::Build(scene(), palette->transform(), colorButtonTemplate);
        if (auto* rt = b.root->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({static_cast<float>(i) * 120 - width * 0.5f + 60, 0});
        if (auto* button = b.root->GetComponent<EffectButton>()) {
            button->SetColor(skins.Colors[i]);
            Own(button->Clicked.Subscribe([this, c = skins.Colors[i]] { ChooseColor(c); }));
        }
        if (engine::GameObject* mark = b.Find("ColorMark")) paletteMarks_.push_back({skins.Colors[i], *mark});
    }
    MarkChosenColor();
}

void SkinUI::MarkChosenColor() {
    // Compares exact values. The marks hold copies of the palette's colours, so a selectedColor
    // that is not among them leaves every button unticked.
    for (const PaletteMark& p : paletteMarks_) screens::Show(p.mark, p.color == selectedColor);
}

bool SkinUI::HasUnusedSkin() const {
    return std::any_of(skinDataList.begin(), skinDataList.end(), [](const SkinUIData& d) { return d.skin && d.skin->IsNew(); });
}

void SkinUI::Refresh() {
    bool shownUnlocked = false;
    for (std::size_t i = 0; i < skinDataList.size(); ++i) {
        SkinUIData& d = skinDataList[i];
        screens::Show(d.newSkinIcon.Get(), d.skin && d.skin->IsNew());
        if (Model* figure = d.figure.Get()) screens::Place(*figure, kRestingFigure);
        // A skin unlocked since the last refresh loses its padlock (and its lock text when in view).
        if (engine::GameObject* lock = d.lock.Get()) {
            // Has to be read before SetActive below: a padlock still active on a skin that is no
            // longer locked is the only sign that it was unlocked since the last refresh.
            shownUnlocked |= lock->activeSelf() && !d.Locked() && static_cast<int>(i) == currentIndex;
            lock->SetActive(d.Locked());
        }
    }
    // Runs ShowItem again so that the select button replaces the try button and the gauge for the
    // skin just unlocked.
    if (shownUnlocked) ShowItem(currentIndex);
}

void SkinUI::ShowItem(int index) {
    if (index < 0 || index >= static_cast<int>(skinDataList.size())) return;
    const SkinUIData& d = skinDataList[static_cast<std::size_t>(index)];
    const bool locked = d.Locked();
    screens::Show(achievementGauge.Get(), locked);
    if (locked && d.skin->Achievement) {
        if (engine::Image* fill = achievementFill.Get()) fill->fillAmount = d.skin->Achievement->GetRatio();
        if (engine::Text* t = achievementText.Get())
            t->text = screens::Tr(d.skin->Achievement->GetDescription()) + "  " + d.skin->Achievement->GetRatioText();
    }
    const bool canColor = !locked && d.skin->Obj && d.skin->Obj->CanChangeColor;
    screens::Show(screens::ObjectOf(ColorSelectorBase), canColor);
    // Trying is offered only for a locked skin and selecting only for an unlocked one, so the two
    // buttons are never shown together.
    screens::Show(screens::ObjectOf(TrySkinButton), locked && d.skin->Obj && d.skin->Obj->CanTry && TryingOn());
    screens::Show(screens::ObjectOf(SelectSkinButton), !locked);
    currentIndex = index;
    if (d.figure.Get()) selectedColor = FigureColor(index);
    MarkChosenColor();
    screens::Show(lockText.Get(), locked);
}

void SkinUI::ChooseColor(engine::Color c) {
    selectedColor = c;
    // The figure is painted before Refresh, because Refresh may call ShowItem, which takes
    // selectedColor back from the figure.
    ColorFigure(currentIndex, c);
    MarkChosenColor();
    Refresh();
}

engine::Color SkinUI::FigureColor(int index) const {
    // Falling back to selectedColor means that a caller storing the result keeps its present
    // colour when there is no such card or figure.
    if (index < 0 || index >= static_cast<int>(skinDataList.size())) return selectedColor;
    const Model* figure = skinDataList[static_cast<std::size_t>(index)].figure.Get();
    return figure ? figure->GetColor() : selectedColor;
}

void SkinUI::ColorFigure(int index, engine::Color c) {
    if (index < 0 || index >= static_cast<int>(skinDataList.size())) return;
    if (Model* figure = skinDataList[static_cast<std::size_t>(index)].figure.Get()) figure->SetBodyColor(c);
}

void SkinUI::OnClickSelectSekinButton() {
    // Catches the empty list, where currentIndex is 0 and so is the size.
    if (currentIndex >= static_cast<int>(skinDataList.size())) return;
    User::Skin* skin = skinDataList[static_cast<std::size_t>(currentIndex)].skin;
    if (!skin) return;
    SkinManager& skins = services_.skins;
    // The player gets a newly made figure, and the card keeps its own. If none can be made, the
    // worn figure is left alone but SelectSkin below still runs.
    if (Model* figure = skins.MakeFigure(*skin)) skins.ChangeSkin(*figure, selectedColor);
    Refresh();
    skins.SelectSkin(*skin, selectedColor);
    S::SkinUI.ShiftTo(S::Title);
    services_.analytics.Track("SelectSkin", {{"skinName", skin->Name}});
}

void SkinUI::OnClickTrySkinButton() {
    if (currentIndex >= static_cast<int>(skinDataList.size())) return;
    User::Skin* skin = skinDataList[static_cast<std::size_t>(currentIndex)].skin;
    // Everything happens in the reward callback, so until it runs the screen stays open and
    // nothing is tried on. It captures the skin and not the index, as currentIndex may change
    // before then.
    services_.rewards.ShowRewardAd(
        [this, skin] {
            if (skin) services_.skins.TrySkin(*skin);
            S::SkinUI.ShiftTo(S::Title);
            if (skin) services_.analytics.Track("TrySkin_SkinUI", {{"skinName", skin->Name}});
        },
        nullptr, "TryNewSkin_SkinUI");
}

// A colour picked before cancelling stays on the card's figure, since ChooseColor paints only that
// figure and tells the skin manager nothing.
void SkinUI::OnClickCancelButton() { S::SkinUI.ShiftTo(S::Title); }
