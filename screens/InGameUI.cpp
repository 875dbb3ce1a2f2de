/*
 * Drives the in-match display from events. Start builds the labels and pointers, then subscribes
 * to kill reports, the player's hits, the score counters and the game states; those callbacks
 * start short sequences for the banner, streak caption, pop-up and flashing name. Each sequence
 * has its own handle, so a new event stops the previous run before starting another, and the kill
 * tweens share one list because they can outlast the sequence that made them. Slots are bound to
 * contestants during the countdown, pointers move on fixed updates, and crowding is sorted out in
 * LateUpdate.
 */
#include "screens/InGameUI.h"

#include <algorithm>
#include <cmath>

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "arena/NameAnchor.h"
#include "arena/input/DirectionGuide.h"
#include "config/LangText.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/rx/Timers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "flow/StateManager.h"
#include "progression/ScoreManager.h"
#include "screens/ScreenBuilder.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenText.h"
#include "screens/StateTimers.h"
#include "screens/UiStyle.h"

namespace {

using S = StateManager;

// A bright pointer colour: any hue, saturated and light enough to read over snow and sea.
engine::Color RandomPointerColor() {
    // HSV to RGB: the whole part of h picks one of six hue sectors, the fraction f blends inside
    // it. With h 1.5, s 0.6, v 1: i is 1, f 0.5, p 0.4, q 0.7, so row 1 gives (0.7, 1, 0.4).
    const float h = engine::Random::Value() * 6, s = engine::Random::Range(0.55f, 0.9f), v = engine::Random::Range(0.9f, 1.0f);
    // The remainder keeps a hue of exactly 6 inside the six-row table, as sector 0.
    const int i = static_cast<int>(h) % 6;
    const float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const float table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return {table[i][0], table[i][1], table[i][2], 1};
}

}  // namespace

// The words double as text keys: OnKillHappen passes the result through Tr before showing it.
const char* InGameUI::StreakWord(int killCount) {
    switch (killCount) {
    case 2: return "双杀";
    case 3: return "三杀";
    case 4: return "四杀";
    case 5: return "五杀";
    default: return killCount >= 6 ? "超神" : "";
    }
}

void InGameUI::Start() {
    engine::Scene& s = scene();
    if (engine::Text* pop = scaleUpText.Get()) {
        // Taken before a pop-up has moved the text; PopupSequence starts from this place and
        // returns to it.
        scaleupTextDefPos = pop->transform().localPosition();
        pop->gameObject().SetActive(false);
    }
    const int playerNum = services_.rules.PlayerNum();
    if (engine::RectTransform* container = nameContainer.Get()) {
        for (int i = 0; i < playerNum; ++i) {
            screens::BuiltScreen label = screens::ScreenBuilder::Build(s, container->transform(), nameLabelTemplate);
            NameAnchor& anchor = label.root->AddComponent<NameAnchor>();
            anchor.Camera = Camera;
            if (engine::GameObject* t = label.Find("Name")) anchor.text = t->GetComponent<engine::Text>();
            anchor.transform().SetPosition(NameAnchor::Hidden);
            enemyNameList.emplace_back(anchor);
        }
        // One pointer fewer than labels, since the player gets a label but no pointer: 10
        // contestants make 10 labels and 9 pointers.
        for (int i = 0; i + 1 < playerNum; ++i) {
            screens::BuiltScreen pointer = screens::ScreenBuilder::Build(s, container->transform(), pointerTemplate);
            DirectionGuide& guide = pointer.root->AddComponent<DirectionGuide>();
            guide.camera = Camera;
            if (engine::GameObject* t = pointer.Find("Name")) guide.nameText = t->GetComponent<engine::Text>();
            if (engine::GameObject* a = pointer.Find("Arrow")) guide.arrow = *a;
            guide.transform().SetPosition(DirectionGuide::Gone);
            dirGuideList.emplace_back(guide);
        }
    }

    Own(BallHolderController::OnKillReport().Subscribe(
        [this](const KillReport& r) { OnKillHappen(r.killer, r.victim, r.isPlayer, r.killCount); }));
    // `player` has to be set before Start runs; with none here, neither the pop-up nor the hitter
    // flash is subscribed.
    if (BallHolderController* p = player.Get()) {
        Own(p->OnKillPlayer.Subscribe([this](int victimKills) { GrowPopup(victimKills); }));
        Own(p->OnHitByPlayerAction.Subscribe([this] { MarkHitter(); }));
        Own(p->OnHitBySnowballAction.Subscribe([this] { MarkHitter(); }));
    }
    Own(services_.score.OnUpdateKillPerOneGame().Subscribe([this](int n) { SetKills(n); }));
    Own(services_.score.OnPlayerCountChange().Subscribe([this](int n) { SetRemaining(n); }));

    Own(S::Matching.OnStart().Subscribe([this] {
        // The last match may have left the banner at its hide position or partway through a slide,
        // so it goes back to its starting side.
        if (engine::RectTransform* banner = killBanner.Get()) banner->SetAnchoredPosition(BannerParked(*banner));
        if (engine::RectTransform* seq = killSeqContainer.Get()) seq->gameObject().SetActive(false);
        for (auto& g : dirGuideList)
            if (DirectionGuide* guide = g.Get()) guide->transform().SetPosition(DirectionGuide::Gone);
    }));
    Own(screens::AfterStartFrames(S::CountDown, 1, [this] { BindMarkers(); }));
    for (S::State* state : {&S::CountDown, &S::Game})
        Own(state->OnFixedUpdate().Subscribe([this] {
            for (auto& g : dirGuideList)
                if (DirectionGuide* guide = g.Get()) guide->UpdatePosition();
        }));
    Own(S::Game.OnStart().Subscribe([this] {
        // Parked again because the parking place depends on the canvas width, which may have
        // changed since matching.
        if (engine::RectTransform* banner = killBanner.Get()) banner->SetAnchoredPosition(BannerParked(*banner));
    }));
    Own(S::Game.OnEnd().Subscribe([this] {
        // This only freezes the banner where it is; the parking at the next matching and game
        // start moves it away.
        StopAllKillAnimations();
        EndHitterMark();
    }));
}

void InGameUI::SetKills(int kills) {
    if (engine::Text* t = killCountText.Get()) screens::FormatInto(t->text, screens::Tr("击杀:{0}"), kills);
}

void InGameUI::SetRemaining(int remaining) {
    if (engine::Text* t = currentPlayersText.Get()) screens::FormatInto(t->text, screens::Tr("剩余:{0}"), remaining);
}

// Pairs slots with contestants: label 0 is the player's, label i + 1 and pointer i belong to enemy
// i. The pairing is made from the enemy list as it stands at this call.
void InGameUI::BindMarkers() {
    GameRuleController& rules = services_.rules;
    if (enemyNameList.empty()) return;
    if (NameAnchor* label = enemyNameList[0].Get(); label && rules.Player()) {
        label->Camera = Camera;
        label->SetPlayer(*rules.Player());
    }
    const auto& enemies = rules.ActiveEnemies();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        BallHolderController* enemy = enemies[i].Get();
        // A vanished enemy leaves its slot unbound and does not shift the others, so label and
        // pointer indices stay in step.
        if (!enemy) continue;
        // More enemies than slots is tolerated: the extra ones simply get no label or pointer.
        if (i + 1 < enemyNameList.size())
            if (NameAnchor* label = enemyNameList[i + 1].Get()) label->SetPlayer(*enemy);
        if (i < dirGuideList.size())
            if (DirectionGuide* guide = dirGuideList[i].Get()) {
                guide->Init(*enemy, RandomPointerColor());
                guide->UpdatePosition();
            }
    }
}

void InGameUI::MarkHitter() {
    const BallHolderController* p = player.Get();
    const BallHolderController* hitter = p ? p->lastBlowPlayer() : nullptr;
    if (!hitter) return;
    for (const auto& ref : enemyNameList) {
        NameAnchor* label = ref.Get();
        // The label is found by the contestant it follows, not by name, so two contestants with
        // equal names are not confused.
        if (!label || label->Player.Get() != hitter || !label->text.Get()) continue;
        // Must come before the colour is saved. If this same name is flashing red already, saving
        // first would store the red as its own colour and leave it red afterwards.
        EndHitterMark();
        markedLabel_ = *label->text.Get();
        markedColor_ = label->text.Get()->color;
        hitterSequence_ = engine::Sequences::Start(*this, HitterSequence());
        return;
    }
}

void InGameUI::EndHitterMark() {
    hitterSequence_.Stop();
    if (engine::Text* t = markedLabel_.Get()) {
        t->color = markedColor_;
        t->transform().SetLocalScale({1, 1, 1});
    }
    // With the label forgotten, a further call finds no text to restore and cannot overwrite a
    // colour set later.
    markedLabel_.Reset();
}

engine::Sequence InGameUI::HitterSequence() {
    // The name of whoever just hit the player flashes red and large for a moment.
    for (int flash = 0; flash < kHitterFlashes; ++flash) {
        // Looked up again after each wait, as the label may be destroyed in between.
        engine::Text* t = markedLabel_.Get();
        if (!t) co_return;
        // Even steps are red at 1.35, odd ones the name's own colour at 1.15. Eight steps of 0.18
        // s last 1.44 s, after which EndHitterMark brings the scale back to 1.
        const bool on = flash % 2 == 0;
        t->color = on ? screens::style::danger : markedColor_;
        t->transform().SetLocalScale(engine::Vec3{on ? 1.35f : 1.15f});
        co_await engine::wait::seconds(0.18);
    }
    EndHitterMark();
}

void InGameUI::GrowPopup(int victimKills) {
    engine::Text* pop = scaleUpText.Get();
    if (!pop) return;
    // The number is the victim's own kills plus one: a victim with 3 kills shows "+4".
    screens::FormatInto(pop->text, "+{0}", victimKills + 1);
    popupSequence_.Stop();
    popupSequence_ = engine::Sequences::Start(*this, PopupSequence());
}

engine::Sequence InGameUI::PopupSequence() {
    engine::Text* pop = scaleUpText.Get();
    if (!pop) co_return;
    engine::Transform& t = pop->transform();
    // A run stopped early has not reached its closing lines, so the start position is set again
    // here instead of being taken for granted.
    t.SetLocalPosition(scaleupTextDefPos);
    pop->gameObject().SetActive(true);
    t.SetLocalScale({0.6f, 0.6f, 0.6f});
    engine::tween::Scale(t, 1, 0.2f).SetEase(engine::Ease::OutBack);
    // Axis 1 is y: the text rises 30 units while it grows from 0.6 to full size.
    engine::tween::MoveLocalAxis(t, 1, scaleupTextDefPos.y + 30, 0.2f).SetEase(engine::Ease::OutExpo);
    co_await engine::wait::seconds(0.2);
    co_await engine::wait::real_seconds(1.0);
    if (engine::Text* p = scaleUpText.Get()) {
        p->transform().SetLocalPosition(scaleupTextDefPos);
        p->gameObject().SetActive(false);
    }
}

void InGameUI::OnKillHappen(const std::string& killer, const std::string& victim, bool isPlayer, int killCount) {
    engine::GameObject* display = screen.Get();
    // Reports that arrive while the display is hidden are dropped, not queued.
    if (!display || !display->activeInHierarchy()) return;
    if (engine::Text* t = killerNameText.Get()) t->text = killer;
    if (engine::Text* t = victimNameText.Get()) t->text = victim;
    // Comes before the new banner starts; otherwise the slide-out of the previous one would pull
    // on the same element.
    StopAllKillAnimations();
    bannerSequence_ = engine::Sequences::Start(*this, BannerSequence());
    // Done for every report shown, before the check for the player, so another contestant's kill
    // also cuts a visible caption short.
    if (engine::RectTransform* seq = killSeqContainer.Get()) seq->gameObject().SetActive(false);
    if (killCount < 2 || !isPlayer) return;
    if (engine::Text* t = killSeqCountText.Get()) t->text = screens::Tr(StreakWord(killCount));
    streakSequence_ = engine::Sequences::Start(*this, StreakSequence());
}

void InGameUI::StopAllKillAnimations() {
    bannerSequence_.Stop();
    streakSequence_.Stop();
    // Stopping a sequence is not enough: BannerSequence, for one, ends right after starting its
    // 0.4 s slide-out, and that tween then lives only in this list.
    for (engine::Tween& t : tweeners) t.Kill();
    tweeners.clear();
}

bool InGameUI::streakShown() const {
    const engine::RectTransform* seq = killSeqContainer.Get();
    return seq && seq->gameObject().activeSelf();
}

// The show position, moved out past the left edge of a window wider than the layout's own: there
// the banner would wait in sight, an empty pill or the last match's kill.
engine::Vec2 InGameUI::BannerParked(engine::RectTransform& banner) const {
    // The slot sits in the middle of the canvas, so the edge is half the canvas's width away (the
    // canvas as it is now: the hidden display's layout may be of an earlier window size).
    const auto* canvas = banner.transform().root().gameObject().GetComponent<engine::Canvas>();
    const float halfVisible = canvas ? canvas->size().x * 0.5f : 0.0f;
    // Half the canvas, half the banner and 20 spare units to the left. For a banner 400 wide, a
    // 1920 canvas gives -1180, so the default show position of -1200 is kept; a 2400 canvas gives
    // -1420, which wins.
    const float outside = -(halfVisible + banner.sizeDelta.x * 0.5f + 20);
    return {std::min(killBannerShowPos.x, outside), killBannerShowPos.y};
}

engine::Sequence InGameUI::BannerSequence() {
    engine::RectTransform* banner = killBanner.Get();
    if (!banner) co_return;
    banner->SetAnchoredPosition(BannerParked(*banner));
    tweeners.push_back(engine::tween::AnchorPos(*banner, {0, 0}, 0.4f).SetEase(engine::Ease::OutBack));
    // Counted from the start of the slide-in, so the banner rests for about 1.8 s and is gone
    // after 2.6 s.
    co_await engine::wait::seconds(2.2);
    if (engine::RectTransform* b = killBanner.Get())
        tweeners.push_back(engine::tween::AnchorPos(*b, {killBannerHidePos.x, killBannerHidePos.y}, 0.4f));
}

engine::Sequence InGameUI::StreakSequence() {
    engine::RectTransform* seq = killSeqContainer.Get();
    if (!seq) co_return;
    engine::CanvasGroup* group = seq->gameObject().GetComponent<engine::CanvasGroup>();
    // The previous run faded the group to 0, and without this the caption would come back
    // invisible.
    if (group) group->alpha = 1;
    seq->SetAnchoredPosition({killSeqShowPos.x, killSeqShowPos.y});
    // As long as the banner's slide-in, which starts in the same call, so the caption pops up once
    // the banner has arrived.
    co_await engine::wait::seconds(0.4);
    seq->gameObject().SetActive(true);
    seq->transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    tweeners.push_back(engine::tween::Scale(seq->transform(), 1, 0.3f).SetEase(engine::Ease::OutBack));
    co_await engine::wait::seconds(1.5);
    // Fade and 40-unit rise run together for 0.7 s. With the 0.4 s and 1.5 s before them they end
    // at 2.6 s, along with the banner.
    if (group) tweeners.push_back(engine::tween::Fade(*group, 0, 0.7f));
    tweeners.push_back(engine::tween::AnchorPos(*seq, {killSeqShowPos.x, killSeqShowPos.y + 40}, 0.7f));
}

void InGameUI::LateUpdate() {
    // Only a drawn frame shows the names.
    if (engine::Graphics::HasCurrent() && engine::Graphics::Current().presenting()) Declutter();
}

// The names and pointers in view, kept apart (NameDeclutter).
void InGameUI::Declutter() {
    // Refills the list with the elements worth placing. The raw pointers are collected afresh on
    // each call and must not be used beyond it.
    const auto gather = [](auto& list, std::vector<engine::RectTransform*>& out) {
        out.clear();
        for (auto& ref : list)
            if (auto* c = ref.Get(); c && c->gameObject().activeInHierarchy())
                if (auto* rt = c->gameObject().template GetComponent<engine::RectTransform>())
                    if (rt->transform().position().x > -900) out.push_back(rt);  // not parked out of sight
    };
    gather(dirGuideList, pointers_);
    gather(enemyNameList, scratch_);
    declutter_.Place(pointers_, scratch_, engine::Screen::size().x);
}
