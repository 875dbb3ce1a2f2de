/*
 * Drives the end of a match: the win screen with its confetti, then the result screen with its
 * standings, stars and buttons. Contestants enter the list one by one through OnAddPlayerName,
 * from the last place upwards. Once the Result state has started, ShowResult fills the header and
 * labels and starts one sequence for the buttons and one for the stars; the first star launched
 * sets off the rank gauge when it lands. The end of the state calls Close, which readies the list
 * and the place counter for the next match.
 */
#include "screens/ResultUI.h"

#include <cmath>

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "config/AnalyticsEvents.h"
#include "config/Utils.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "flow/StateManager.h"
#include "progression/ScoreManager.h"
#include "progression/UserDataManager.h"
#include "screens/RankBadge.h"
#include "screens/RankGauge.h"
#include "screens/RatingPrompt.h"
#include "screens/RewardFlows.h"
#include "screens/ScreenAnalytics.h"
#include "screens/ScreenBuilder.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenText.h"
#include "screens/StateTimers.h"
#include "screens/Visibility.h"

using S = StateManager;


// Order ------------------------------------------------------------------------------------------

void Order::SetOrder(int order, engine::Color color) {
    if (engine::Text* t = orderText.Get()) {
        t->text = ResultUI::NumToOrderText(order);
        // Places from 4 down are white whatever colour is passed, so only the first three use the
        // caller's.
        t->color = order <= 3 ? color : engine::Color{1, 1, 1, 1};
    }
}
void Order::SetName(const std::string& name) {
    if (engine::Text* t = playerName.Get()) t->text = name;
}
void Order::SetExp(int exp) {
    if (engine::Text* t = expText.Get()) t->text = std::to_string(exp);
}
void Order::SetIcon(int rank) {
    if (engine::Image* i = rankIcon.Get()) screens::RankBadge::Apply(services_.rankIcons, *i, rank);
}
void Order::SetIsPlayer() {
    if (engine::Image* b = Base.Get()) b->color = BaseImageForPlayer;
    // Replaces the icon that SetComfirmedOrderData has just set from the contestant, so this has
    // to come after that SetIcon.
    SetIcon(services_.score.Rank());
}
void Order::Reset() {
    if (engine::Image* b = Base.Get()) b->color = BaseImageForEnemy;
    SetName("");
    if (engine::Text* t = expText.Get()) t->text.clear();
    // Alpha 0 hides the icon; the next SetIcon gives it a visible colour again. The place label is
    // left alone, since it is written only once, when the row is built.
    if (engine::Image* i = rankIcon.Get()) i->color = {0, 0, 0, 0};
}

// StarAnimation ------------------------------------------------------------------------------------

engine::Sequence StarAnimation::PlayLocal(engine::Vec3 start, engine::Vec3 goal) {
    engine::Transform& t = transform();
    t.SetLocalPosition(start);
    // The square root spreads the stars evenly over the disc: a random value of 0.25 gives half
    // the radius, so a quarter of the stars fall within half the radius, which is a quarter of the
    // area.
    const float a = engine::Random::Range(0.0f, 6.2832f), r = std::sqrt(engine::Random::Value()) * startCircleDistance;
    engine::tween::MoveLocal(t, start + engine::Vec3{std::cos(a) * r, std::sin(a) * r, 0}, 0.35f).SetEase(engine::Ease::OutQuint);
    // The waits repeat the tweens' lengths by hand, so a new duration must be entered in both
    // places.
    co_await engine::wait::seconds(0.35);
    engine::tween::MoveLocal(transform(), goal, 0.25f);
    co_await engine::wait::seconds(0.25);
    OnComplete.OnNext();
}

// SuccessUI ----------------------------------------------------------------------------------------

void SuccessUI::Start() {
    screens::Show(screen, false);
    Own(S::Success.OnStart().Subscribe([this] {
        screens::Show(screen, true);
        Own(engine::Sequences::Start(*this, Rain()).AsSubscription());
        if (engine::CanvasGroup* header = HeaderCanvasGroup.Get()) {
            header->alpha = 0;
            engine::tween::Fade(*header, 1, 0.4f).SetEase(engine::Ease::OutCubic);
            header->transform().SetLocalScale({3, 3, 3});
            engine::tween::Scale(header->transform(), 1, 0.4f).SetEase(engine::Ease::OutQuad);
        }
    }));
    Own(screens::AfterStartSeconds(S::Success, 3.0, [] {
        // The state is checked again because the flow may have moved on within the 3 seconds; a
        // late shift would then pull it to Result.
        if (S::current == &S::Success) S::Success.ShiftTo(S::Result);
    }));
    Own(S::Success.OnEnd().Subscribe([this] { screens::Show(screen, false); }));
    Own(S::Title.OnStart().Subscribe([this] {
        if (engine::GameObject* c = Confetti.Get())
            for (engine::Transform* piece : c->transform().children()) engine::Tweens::KillOf(piece->gameObject());
    }));
}

// Confetti: every piece falls from above the screen, turning, at its own pace, until the title.
engine::Sequence SuccessUI::Rain() {
    // Nothing below is awaited: the sequence ends in the step it starts in, and the tweens carry
    // the fall on their own.
    engine::GameObject* confetti = Confetti.Get();
    if (!confetti) co_return;
    for (engine::Transform* piece : confetti->transform().children()) {
        const float x = engine::Random::Range(-520.0f, 520.0f);
        piece->SetLocalPosition({x, engine::Random::Range(1000.0f, 1400.0f), 0});
        engine::tween::MoveLocal(*piece, {x + engine::Random::Range(-120.0f, 120.0f), -1100, 0}, engine::Random::Range(2.2f, 3.6f))
            .SetEase(engine::Ease::InSine);
        engine::tween::RotateLocal(*piece, {0, 0, engine::Random::Range(-540.0f, 540.0f)}, 3.0f);
    }
    co_return;
}

// ResultUI -----------------------------------------------------------------------------------------

std::string ResultUI::NumToOrderText(int order) {
    switch (order) {
    case 1: return screens::Tr("第1名");
    case 2: return screens::Tr("第2名");
    case 3: return screens::Tr("第3名");
    default: return screens::Format(screens::Tr("第{0}名"), order);
    }
}

int ResultUI::PlayerNum() const {
    return services_.rules.PlayerNum();
}

void ResultUI::Start() {
    screens::Show(screen, false);
    // Counts down as contestants are confirmed, so it starts one past the last index of the list.
    confirmedTopOrder = PlayerNum();
    screens::Show(RewardRouletteButton, false);
    screens::Show(ContinueButton, false);
    Own(screens::AfterStartFrames(S::Result, 1, [this] {
        if (S::current == &S::Result) ShowResult();
    }));
    Own(S::Result.OnEnd().Subscribe([this] { Close(); }));
    Own(services_.score.OnAddPlayerName.Subscribe([this](BallHolderController* c) {
        if (c) SetComfirmedOrderData(*c);
    }));
    if (engine::RectTransform* list = orderListBase.Get()) {
        for (int place = 1; place <= PlayerNum(); ++place) {
            screens::BuiltScreen row = screens::ScreenBuilder::Build(scene(), list->transform(), orderTemplate);
            Order& order = row.root->AddComponent<Order>(services_);
            screens::ScreenBuilder::Bind(row, order, "Order");
            // With rows 60 high, the third is moved down by 2 * (60 + 8) = 136 from where the
            // template puts it.
            if (auto* rt = row.root->GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition(rt->anchoredPosition() - engine::Vec2{0, (place - 1) * (rt->sizeDelta.y + 8)});
            order.SetOrder(place, orderColor[static_cast<std::size_t>(std::min(place - 1, 3))]);
            orders.emplace_back(order);
        }
    }
    if (engine::Button* b = RewardRouletteButton.Get())
        Own(b->Clicked.Subscribe([this] {
            services_.rewards.ShowRewardBeforeSpineRoulette([] { S::Result.ShiftTo(S::RouletteUI); }, nullptr);
        }));
    if (engine::Button* b = ContinueButton.Get()) Own(b->Clicked.Subscribe([this] { OnClickContinueButton(); }));
    if (engine::Button* b = doubleExpButton.Get()) Own(b->Clicked.Subscribe([this] { OnClickDoubleExpButton(); }));
    Own(S::Result.OnUpdate().Subscribe([this] {
        if (engine::GameObject* icon = RouletteButotnIcon.Get())
            icon->transform().SetLocalRotation(icon->transform().localRotation() *
                                               engine::AngleAxis(180 * engine::Time::deltaTime(), engine::vec3::forward));
        if (!doubleExpRunning_) return;
        const UserDataManager& users = services_.users;
        // The double time lasts a day from this stamp, in milliseconds: one hour after the start
        // the label has 23 hours left.
        const std::int64_t start = users.Data().tournamentDoubleExpStartTime;
        if (engine::Text* tip = doubleExpTip.Get())
            tip->text = screens::Format(screens::Tr("双倍经验时间:{0}"),
                                        Utils::formatLeftTime(start + Utils::DAY_IN_MILLIS - users.Now()));
    }));
    // The rows keep their place number but stay blank until a contestant is confirmed for them.
    for (auto& o : orders)
        if (Order* order = o.Get()) order->Reset();
}

void ResultUI::SetComfirmedOrderData(BallHolderController& contestant) {
    // With 8 players the first call goes from 8 to 7 and fills place 8; the eighth call reaches 0
    // and fills place 1. Calls must therefore come in order from the last place to the first.
    --confirmedTopOrder;
    if (confirmedTopOrder < 0 || confirmedTopOrder >= static_cast<int>(orders.size())) return;
    Order* entry = orders[static_cast<std::size_t>(confirmedTopOrder)].Get();
    if (!entry) return;
    entry->SetName(contestant.PlayerName);
    entry->SetIcon(contestant.Rank);
    entry->SetExp(ScoreManager::CalcExp(contestant.killCount(), confirmedTopOrder + 1));
    // The player's own entry is known by who it is, not by name: an opponent may share the name.
    if (&contestant == player.Get()) {
        playersElement = *entry;
        entry->SetIsPlayer();
    }
}

void ResultUI::ShowResult() {
    const ScoreManager& score = services_.score;
    const int place = score.playerOrder();
    const bool tournament = services_.rules.isTournament;
    const std::optional<int> level = tournament ? std::optional<int>(services_.users.Data().currentTournamentLevel) : std::nullopt;
    services_.analytics.Track(AnalyticsEvents::GameOver(level));
    services_.analytics.Track(AnalyticsEvents::WinOrFail(place == 1, level));
    // Held for the whole result, as the suffix, the tip and the countdown in OnUpdate all read it.
    doubleExpRunning_ = score.isTournamentDoubleExp();
    screens::Show(doubleExpButton, true);
    SetHeaderImage(place);
    screens::Show(screen, true);
    if (engine::GameObject* g = screen.Get())
        if (auto* group = g->GetComponent<engine::CanvasGroup>()) {
            group->alpha = 0;
            engine::tween::Fade(*group, 1, 0.25f);
        }
    // Both sequences run side by side with the fade: stars from 0.6 s, the roulette button at 1.7
    // s and the continue button at 2.3 s.
    Own(engine::Sequences::Start(*this, ButtonSequence()).AsSubscription());
    Own(engine::Sequences::Start(*this, StarSequence()).AsSubscription());

    const int exp = score.currentExp();
    const std::string suffix = doubleExpRunning_ ? "(" + screens::Tr("已双倍") + ")" : "";
    // The experience counts up from nothing while the stars fly, written into the label's own text
    // each frame from a line translated once.
    if (engine::Text* t = ExpText.Get()) {
        std::string line = screens::Tr("经验: +{0}") + suffix;
        screens::FormatInto(t->text, line, 0);
        engine::Tweens::Create(
            t, 1.0f, [] {},
            [text = engine::WeakRef<engine::Text>(*t), exp, line = std::move(line)](float f) {
                // The label is held weakly because it may be gone before the tween ends. Rounding
                // makes the last step exact: with 250 gained, f = 0.5 shows 125 and f = 1 shows
                // 250.
                if (engine::Text* label = text.Get()) screens::FormatInto(label->text, line, static_cast<int>(std::lround(f * exp)));
            })
            .SetDelay(0.6f)
            .SetEase(engine::Ease::OutCubic);
    }
    if (engine::Text* t = KillCount.Get()) t->text = screens::Format(screens::Tr("击杀: {0}"), score.KillPerOneGame());
    // Without a player or a last blow there is no killer, and a winner gets an empty line even if
    // someone hit them.
    BallHolderController* p = player.Get();
    BallHolderController* killer = p ? p->lastBlowPlayer() : nullptr;
    if (engine::Text* t = PlayerKillerName.Get())
        t->text = killer && place != 1 ? screens::Format(screens::Tr("被 {0} 击杀"), killer->PlayerName) : "";
    if (engine::Text* tip = doubleExpTip.Get())
        if (engine::Transform* parent = tip->transform().parent()) parent->gameObject().SetActive(doubleExpRunning_);
    if (engine::Text* t = nextGameButtonText.Get()) t->text = screens::Tr(tournament ? "继续挑战" : "再来一局");
}

void ResultUI::SetHeaderImage(int place) {
    if (engine::Text* t = OrderHeaderText.Get()) t->text = NumToOrderText(place);
    if (engine::Image* base = OrderHeaderBase.Get()) {
        base->color = orderColor[static_cast<std::size_t>(HeaderColorIndex(place))];
        base->sprite = engine::SpriteFactory::Get(place == 1 ? "badge" : "pill");
        base->type = place == 1 ? engine::Image::Type::Simple : engine::Image::Type::Sliced;
        base->preserveAspect = place == 1;
    }
    screens::Show(playerName, place == 1);
    screens::Show(playerRank, place == 1);
    if (BallHolderController* p = player.Get())
        if (engine::Text* t = playerName.Get()) t->text = p->PlayerName;
    if (engine::Image* icon = playerRank.Get()) screens::RankBadge::Apply(services_.rankIcons, *icon, services_.score.Rank());
}

engine::Sequence ResultUI::ButtonSequence() {
    // Start and Close hide both buttons, so until these waits are over the player cannot leave the
    // result through them.
    co_await engine::wait::seconds(1.7);
    if (engine::Button* b = RewardRouletteButton.Get()) {
        screens::PopIn(&b->gameObject(), 0.4f);
    }
    co_await engine::wait::seconds(0.6);
    if (engine::Button* b = ContinueButton.Get()) {
        screens::PopIn(&b->gameObject(), 0.4f, engine::Ease::OutQuad);
    }
}

engine::Sequence ResultUI::StarSequence() {
    co_await engine::wait::seconds(0.6);
    // Looked up only after the wait, so objects that went away meanwhile end the flight here.
    engine::GameObject* host = screen.Get();
    engine::Text* from = ExpText.Get();
    engine::RectTransform* to = rankGauge.Get();
    if (!host || !from || !to) co_return;
    // Stars are children of the screen and move in its local space, so both world positions are
    // converted into it.
    const engine::Vec3 start = host->transform().InverseTransformPoint(from->transform().position());
    const engine::Vec3 goal = host->transform().InverseTransformPoint(to->transform().position());
    // One is taken off for the lead star, which flies even for a count of 0. A count of 5 gives
    // the lead and four more: the first in the same frame, the others one frame apart.
    int n = StarCount(services_.score.currentExp()) - 1;
    auto launch = [&](bool first) {
        StarAnimation& anim = TakeStar(*host);
        if (first) leadStar_ = anim;
        engine::Sequences::Start(anim, anim.PlayLocal(start, goal));
    };
    launch(true);
    while (n > 0) {
        --n;
        launch(false);
        co_await engine::wait::frames(1);
    }
}

StarAnimation& ResultUI::TakeStar(engine::GameObject& host) {
    // Landed stars are used again from the back of the pool. An entry whose star is gone or sits
    // under another parent is dropped, and the search goes on.
    while (!idleStars_.empty()) {
        engine::WeakRef<StarAnimation> idle = idleStars_.back();
        idleStars_.pop_back();
        StarAnimation* star = idle.Get();
        const engine::Transform* parent = star ? star->transform().parent() : nullptr;
        if (parent && &parent->gameObject() == &host) {
            star->gameObject().SetActive(true);
            return *star;
        }
    }
    screens::BuiltScreen built = screens::ScreenBuilder::Build(scene(), host.transform(), starTemplate);
    StarAnimation& star = built.root->AddComponent<StarAnimation>();
    // Subscribed once, when the star is built; a pooled star keeps this subscription, so
    // subscribing again on reuse would report each landing twice.
    star.Own(star.OnComplete.Subscribe([this, ref = engine::WeakRef<StarAnimation>(star)] {
        if (StarAnimation* landed = ref.Get()) OnStarLanded(*landed);
    }));
    return star;
}

void ResultUI::OnStarLanded(StarAnimation& star) {
    if (leadStar_.Get() == &star) {
        // Forgotten before the star returns to the pool; otherwise, flying again as an ordinary
        // star, it would start the gauge a second time.
        leadStar_.Reset();
        if (RankGauge* g = gauge.Get()) g->OnUpdateView(services_.score.Exp());
    }
    star.gameObject().SetActive(false);
    idleStars_.push_back(star);
}

void ResultUI::OnClickDoubleExpButton() {
    services_.rewards.ShowRewardWhenDoubleExp(
        [this] {
            watchReward = true;
            ScoreManager& score = services_.score;
            const int exp = score.currentExp();
            if (engine::Text* t = ExpText.Get()) {
                engine::Tweens::KillOf(*t);  // a count-up still running would write the old line back
                t->text = screens::Format(screens::Tr("经验: +{0}"), exp);
            }
            // The gauge reads Exp() only when the lead star lands, after 0.6 s of waiting and 0.6
            // s of flight, so AddExp on the next line has run by then.
            Own(engine::Sequences::Start(*this, StarSequence()).AsSubscription());
            score.AddExp(exp);
            screens::Show(doubleExpButton, false);
        },
        nullptr);
}

void ResultUI::OnClickContinueButton() {
    ScoreManager& score = services_.score;
    // Tried in turn: a finish eligible for the rating prompt goes back without an interstitial,
    // and so does a reward already watched; otherwise the interstitial is asked for and its
    // callback goes back.
    if (RatingPrompt(services_.config, services_.analytics).OnResultContinue(score.playerOrder(), score.needCommentFlag)) {
        backToTitle();
        return;
    }
    if (!watchReward) {
        services_.rewards.ShowIntersticialWhenGameEnd([this] { backToTitle(); });
        return;
    }
    backToTitle();
}

void ResultUI::backToTitle() { S::Result.ShiftTo(S::Back); }

// Runs when Result ends, whether towards the roulette or the title, so whatever the next result
// must find reset belongs here.
void ResultUI::Close() {
    watchReward = false;
    screens::Show(screen, false);
    screens::Show(RewardRouletteButton, false);
    screens::Show(ContinueButton, false);
    confirmedTopOrder = PlayerNum();
    for (auto& o : orders)
        if (Order* order = o.Get()) order->Reset();
}
