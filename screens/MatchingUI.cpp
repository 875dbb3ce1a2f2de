/*
 * Carries the game from matching through the countdown into play, with each step hung on a state's
 * start, its end or a timer after its start. MatchingUI builds its rows once, hidden; when a match
 * starts it resets the row index, fills the rows two frames later, player first, and runs the
 * sequence that opens them and shifts the state. Four parallel lists share one index per row, so a
 * row's widgets are found by its position. CountDownUI then swaps its captions over the countdown
 * and the first second of play.
 */
#include "screens/MatchingUI.h"

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "arena/Model.h"
#include "arena/SettingManager.h"
#include "config/AnalyticsEvents.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/StateManager.h"
#include "progression/SkinManager.h"
#include "progression/SkinCatalogue.h"
#include "screens/RankBadge.h"
#include "screens/ScreenAnalytics.h"
#include "screens/ScreenBuilder.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenText.h"
#include "screens/StateTimers.h"
#include "screens/UiFigure.h"
#include "screens/UiStyle.h"

using S = StateManager;

namespace {
// Standing on the row's bottom edge, turned towards the names: the player from one side, the
// opponents from the other.
constexpr float kFigureScale = 54;
constexpr screens::FigurePlacement kPlayerFigure{{0, -36, -50}, {10, 150, -5}, kFigureScale};
constexpr screens::FigurePlacement kEnemyFigure{{0, -36, -50}, {10, -150, 5}, kFigureScale};
}  // namespace

void MatchingUI::Start() {
    if (engine::GameObject* g = screen.Get()) g->SetActive(false);
    // Rows are built once here and used again by later matches; the handlers below only refill
    // them.
    InitUI(services_.rules.PlayerNum());
    Own(S::Matching.OnStart().Subscribe([this] {
        const User::Skin* skin = services_.skins.currentSkin;
        // Tracked ahead of the setting check, so a match that skips this screen is still counted.
        services_.analytics.Track(AnalyticsEvents::GameStart(services_.rules.isTournament),
                                  {{"skinName", skin ? skin->Name : "Unknown"}});
        if (!services_.settings.EnableMatchingUI()) {
            S::Matching.ShiftTo(S::CountDown);
            if (engine::GameObject* g = screen.Get()) g->SetActive(false);
            return;
        }
        joinedIndex = 0;
        if (engine::GameObject* g = screen.Get()) g->SetActive(true);
    }));
    Own(screens::AfterStartFrames(S::Matching, 2, [this] {
        // Two frames on, the state may have changed, as it has when the start handler shifted
        // straight to the countdown; filling rows then would put figures on a hidden screen.
        if (S::current != &S::Matching) return;
        if (!services_.settings.EnableMatchingUI()) return;
        if (BallHolderController* p = Player.Get()) AddEnemy(*p, true);
        for (const auto& ref : services_.rules.ActiveEnemies())
            if (BallHolderController* e = ref.Get()) AddEnemy(*e, false);
        Own(engine::Sequences::Start(*this, StartMatchingAnimation()).AsSubscription());
    }));
    Own(S::Matching.OnEnd().Subscribe([this] {
        if (engine::GameObject* g = screen.Get()) g->SetActive(false);
        figures_.PutAway();
    }));
}

void MatchingUI::InitUI(int enemyNum) {
    engine::RectTransform* base = joinedPlayerNameBase.Get();
    if (!base) return;
    // Row i sits i times its height plus 14 below the first: with a height of 100, the third row
    // (i = 2) is 228 lower.
    for (int i = 0; i < enemyNum; ++i) {
        screens::BuiltScreen row = screens::ScreenBuilder::Build(scene(), base->transform(), matchingPlayerRow);
        row.root->transform().SetLocalScale({1, 1, 1});
        // Rows stack downwards from the first, a little apart.
        if (auto* rt = row.root->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition(rt->anchoredPosition() - engine::Vec2{0, i * (rt->sizeDelta.y + 14)});
        row.root->SetActive(false);
        engine::Text* name = nullptr;
        if (engine::GameObject* t = row.Find("Name")) name = t->GetComponent<engine::Text>();
        engine::Image* icon = nullptr;
        if (engine::GameObject* t = row.Find("RankIcon")) icon = t->GetComponent<engine::Image>();
        // An absent element is stored as an empty reference rather than skipped, so index i means
        // the same row in all four lists.
        joinedPlayerNames.emplace_back(name);
        rankIcons.emplace_back(icon);
        modelAnchors.emplace_back(row.Find("Model"));
        matchingPlayerRows.emplace_back(*row.root);
    }
}

void MatchingUI::AddEnemy(BallHolderController& enemy, bool isPlayer) {
    // Contestants beyond the rows built are left out, since the lists hold no entry for them.
    if (joinedIndex >= static_cast<int>(matchingPlayerRows.size())) return;
    const std::size_t i = static_cast<std::size_t>(joinedIndex);
    if (engine::Image* icon = rankIcons[i].Get()) screens::RankBadge::Apply(services_.rankIcons, *icon, enemy.Rank);
    // A row left open by an earlier match is closed again, so the sequence can reveal it afresh.
    if (engine::GameObject* row = matchingPlayerRows[i].Get()) row->SetActive(false);
    if (engine::Text* name = joinedPlayerNames[i].Get()) {
        name->text = screens::Format(screens::Tr("{0} 加入游戏"), enemy.PlayerName);
        name->color = isPlayer ? screens::style::cyan : screens::style::paper;
    }
    if (engine::GameObject* anchor = modelAnchors[i].Get())
        if (const Model* figure = enemy.model.Get()) figures_.Show(*anchor, *figure, isPlayer ? kPlayerFigure : kEnemyFigure);
    // Advances even if a widget was missing, which keeps the next contestant on its own row.
    ++joinedIndex;
}

// Opens the rows in list order, the first without a random pause and each later one after one.
// RevealWait squares the draw, so short pauses are likelier: a draw of 0.5 waits 0.36 s and a draw
// of 1 waits 1.41 s.
engine::Sequence MatchingUI::StartMatchingAnimation() {
    co_await engine::wait::end_of_frame();
    auto open = [this](std::size_t i) {
        engine::GameObject* row = i < matchingPlayerRows.size() ? matchingPlayerRows[i].Get() : nullptr;
        if (!row) return;
        row->SetActive(true);
        // Flat in height only, so the row unfolds vertically.
        row->transform().SetLocalScale({1, 0, 1});
        engine::tween::Scale(row->transform(), {1, 1, 1}, 0.2f).SetEase(engine::Ease::OutBack);
    };
    open(0);
    for (std::size_t i = 1; i < matchingPlayerRows.size(); ++i) {
        co_await engine::wait::seconds(RevealWait(engine::Random::Value()));
        open(i);
    }
    co_await engine::wait::seconds(1.3);
    // The state may have moved on during the waits; shifting regardless would pull a later state
    // back to the countdown.
    if (S::current == &S::Matching) S::Matching.ShiftTo(S::CountDown);
}

void CountDownUI::Start() {
    auto show = [](engine::WeakRef<engine::GameObject>& ref, bool on) {
        if (engine::GameObject* g = ref.Get()) g->SetActive(on);
    };
    auto grow = [](engine::WeakRef<engine::GameObject>& ref, float seconds) {
        engine::GameObject* g = ref.Get();
        if (!g) return;
        g->SetActive(true);
        g->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
        engine::tween::Scale(g->transform(), 1, seconds).SetEase(engine::Ease::OutBack);
    };
    show(screen, false);
    Own(S::CountDown.OnStart().Subscribe([this, show, grow] {
        show(screen, true);
        show(TutorialViewer, true);
        show(GoText, false);
        grow(ReadyText, 0.7f);
    }));
    Own(screens::AfterStartSeconds(S::CountDown, 2.0, [] {
        // Only a countdown still running may start the match; a timer that outlives its state does
        // nothing.
        if (S::current == &S::CountDown) S::CountDown.ShiftTo(S::Game);
    }));
    Own(S::Game.OnStart().Subscribe([this, show, grow] {
        show(ReadyText, false);
        grow(GoText, 0.3f);
    }));
    // The screen outlasts the countdown state by a second, so the go caption is seen over the
    // running match.
    Own(screens::AfterStartSeconds(S::Game, 1.0, [this, show] {
        show(GoText, false);
        show(screen, false);
    }));
}
