/*
 * Plays the title screen's celebrations in order: a rank rise, then unlocked skins, then the
 * rating check. Rank changes and achievements only leave a mark when they happen, a pending rank
 * or a queued skin, and one frame into the title state RankUpPopup looks at the pending rank. With
 * none it calls NewSkinPopup at once; otherwise it does so when the player closes the card.
 * NewSkinPopup works from the front of its queue and runs the rating check when it hides or finds
 * nothing queued.
 */
#include "screens/NewSkinPopup.h"

#include <string>

#include "arena/Model.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "flow/StateManager.h"
#include "progression/ScoreManager.h"
#include "progression/SkinManager.h"
#include "progression/SnowballAchievement.h"
#include "progression/AchievementBase.h"
#include "progression/SkinCatalogue.h"
#include "screens/RankBadge.h"
#include "screens/RankGauge.h"
#include "screens/RatingPrompt.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenText.h"
#include "screens/StateTimers.h"
#include "screens/UiFigure.h"
#include "screens/Visibility.h"

using S = StateManager;

// NewSkinPopup ---------------------------------------------------------------------------------------

void NewSkinPopup::Start() {
    screens::Show(popup, false);
    if (engine::Button* b = UseButton.Get()) Own(b->Clicked.Subscribe([this] { ClickUse(); }));
    if (engine::Button* b = CloseButton.Get()) Own(b->Clicked.Subscribe([this] { Close(); }));
    // The finished achievement is matched by pointer against the whole skin book, so one
    // achievement may queue several skins; skins without a wrapper are passed over.
    Own(services_.achievements.OnAchievementAchieved.Subscribe([this](AchievementSystem::Achievement* done) {
        for (User::SkinGroup* group : services_.skinBook.GetSkinGroups())
            for (User::Skin& skin : group->Skins)
                if (User::AchievementWrapper* w = skin.Wrapper(); w && w->NewAchievement == done) OnGetNewSKin(skin);
    }));
}

bool NewSkinPopup::shown() const { return popup.Get() && popup.Get()->activeSelf(); }

// Queues the address only, so the skin must stay where it is until it is shown or dropped.
void NewSkinPopup::OnGetNewSKin(User::Skin& skin) { newSkins.push_back(&skin); }

void NewSkinPopup::CheckNeedShow() {
    if (newSkins.empty()) {
        RatingCheck();
        return;
    }
    screens::PopIn(popup.Get(), 0.35f);
    ShowNext();
}

// Needs a non-empty queue. The front skin stays queued while on show and leaves when ClickUse or
// Close removes it.
void NewSkinPopup::ShowNext() {
    User::Skin* skin = newSkins.front();
    if (engine::Text* t = UnlockDescription.Get()) t->text = screens::Tr(skin->GetAchievementText());
    if (engine::Text* t = SkinNameText.Get()) t->text = screens::Tr(skin->DisplayName());
    if (engine::GameObject* holder = modelContainer.Get()) {
        // The previous skin's figure goes first, or two would stand in the same place.
        screens::ClearUiFigures(*holder);
        screens::MakeUiFigure(services_.skins, *holder, *skin, {{0, 0, 0}, screens::kFigureFacing, 160});
    }
}

void NewSkinPopup::ClickUse() {
    if (newSkins.empty()) return Hide();
    User::Skin* skin = newSkins.front();
    newSkins.pop_front();
    SkinManager& skins = services_.skins;
    // One draw serves both calls below; two draws could give the figure a different colour from
    // the selected one.
    const engine::Color color = skins.RandomColor();
    if (Model* figure = skins.MakeFigure(*skin)) skins.ChangeSkin(*figure, color);
    skins.SelectSkin(*skin, color);
    if (newSkins.empty()) Hide();
    else ShowNext();
}

// Skins still waiting are dropped unseen and none is selected.
void NewSkinPopup::Close() {
    Hide();
    newSkins.clear();
}

void NewSkinPopup::Hide() {
    RatingCheck();
    screens::Show(popup, false);
}

void NewSkinPopup::RatingCheck() {
    RatingPrompt(services_.config, services_.analytics).OnNewSkinQueueEmpty(services_.score.needCommentFlag);
}

// RankUpPopup ----------------------------------------------------------------------------------------

void RankUpPopup::Start() {
    screens::Show(popup, false);
    Own(screens::AfterStartFrames(S::Title, 1, [this] { CheckRankUpView(); }));
    // Only the latest rank is kept, so several changes before the title returns lead to one run; 0
    // means none is waiting.
    Own(services_.score.OnUpdateRank().Subscribe([this](int rank) { SetRankUpView(rank); }));
    rankUpFlag = 0;  // the rank delivered on subscription is not a change
    if (engine::Button* b = CloseButton.Get()) Own(b->Clicked.Subscribe([this] { OnClickCloseRankUp(); }));
}

void RankUpPopup::CheckRankUpView() {
    if (rankUpFlag > 0) {
        screens::Show(popup, true);
        // An earlier run must end first, or two sequences would move the same icon.
        animation_.Stop();
        animation_ = engine::Sequences::Start(*this, RankUpAnimation(rankUpFlag));
        // The sequence took the rank by value, so this leaves it alone; without the reset, the
        // next return to the title would play the rise again.
        rankUpFlag = 0;
        return;
    }
    ShowNewSkins();
}

void RankUpPopup::ShowNewSkins() {
    if (NewSkinPopup* skins = newSkins.Get()) skins->CheckNeedShow();
}

engine::Sequence RankUpPopup::RankUpAnimation(int nextRank) {
    const int prevRank = services_.score.prevRank();
    engine::Image* icon = RankIconOfRankUp.Get();
    engine::GameObject* root = popup.Get();
    if (!icon || !root) co_return;
    constexpr float leftDistance = 200;  // canvas units
    engine::Transform& t = icon->transform();
    const engine::Vec3 rest = t.localPosition();
    if (engine::Text* name = rankNameText.Get()) name->text.clear();
    if (engine::CanvasGroup* blind = BlindForRankUpView.Get()) {
        blind->alpha = 0;
        engine::tween::Fade(*blind, 1, 0.5f);
    }
    // Closing leaves the card small and over the gauge, so its place and scale are set anew on
    // each run.
    if (engine::RectTransform* c = card.Get()) {
        c->SetAnchoredPosition({0, 0});
        c->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
        engine::tween::Scale(c->transform(), 1, 0.6f).SetEase(engine::Ease::OutBack);
    }
    screens::RankBadge::Apply(services_.rankIcons, *icon, prevRank);
    co_await engine::wait::seconds(0.5);
    engine::tween::MoveLocal(t, rest - engine::Vec3{leftDistance, 0, 0}, 0.25f).SetEase(engine::Ease::InExpo);
    co_await engine::wait::seconds(0.5);
    // Covers just the ranks strictly between: from 3 to 6, i = 1 and 2 show 4 and 5, and a rise of
    // one skips the loop.
    for (int i = 1; i < nextRank - prevRank; ++i) {
        screens::RankBadge::Apply(services_.rankIcons, *icon, prevRank + i);
        t.SetLocalPosition(rest + engine::Vec3{leftDistance, 0, 0});
        // Slides get quicker, 0.29 s, then 0.26 s, down to 0.1 s from i = 8 on. The fixed 0.32 s
        // wait outlasts even the longest, so one slide is over before the next badge is placed.
        engine::tween::MoveLocal(t, rest - engine::Vec3{leftDistance, 0, 0}, FlickSeconds(i));
        co_await engine::wait::seconds(0.32);
    }
    co_await engine::wait::seconds(0.2);
    screens::RankBadge::Apply(services_.rankIcons, *icon, nextRank);
    // The clamp keeps the index within names 0 to 44: a rank of 50 would show the name of 44.
    if (engine::Text* name = rankNameText.Get())
        name->text = screens::Tr(std::string(ScoreManager::RankNames[static_cast<std::size_t>(std::clamp(nextRank, 0, 44))]));
    t.SetLocalPosition(rest);
    t.SetLocalScale({1.5f, 1.5f, 1.5f});
    engine::tween::Scale(t, 1, 1.0f).SetEase(engine::Ease::OutBounce);
}

// The card shrinks into the result's rank gauge while the backdrop fades out; then both hide.
void RankUpPopup::OnClickCloseRankUp() {
    // Stopped first, so no later step changes the badge or name while the card flies away.
    animation_.Stop();
    if (engine::RectTransform* c = card.Get()) {
        engine::tween::Scale(c->transform(), 0.2f, 0.5f).SetEase(engine::Ease::InBack);
        // Without a gauge or its bar, the card shrinks where it stands.
        const RankGauge* toward = gauge.Get();
        if (const engine::Image* bar = toward ? toward->gauge.Get() : nullptr)
            engine::tween::Move(c->transform(), bar->transform().position(), 0.5f).SetEase(engine::Ease::InQuint);
    }
    // Holds its own copy of the weak reference, so the callback does not reach through this
    // component when the fade ends.
    auto hide = [ref = popup] { screens::Show(ref, false); };
    // Hiding waits for the fade, which lasts as long as the card's flight; hiding at once would
    // cut both short.
    if (engine::CanvasGroup* blind = BlindForRankUpView.Get()) engine::tween::Fade(*blind, 0, 0.5f).OnComplete(hide);
    else hide();
    // Called without waiting for the fade, so the skins can appear while the card is still
    // leaving.
    ShowNewSkins();
}
