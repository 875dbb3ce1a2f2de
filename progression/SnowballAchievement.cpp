/*
 * Sets up the achievements from a table and keeps them tied to the figures they watch.
 * SetAchievement first fills rows with a condition, a progress ratio, a progress text and the kind
 * of event that calls for a new check. A second pass turns each row into an Achievement, connects
 * it to the skin of the same name, subscribes its check and passes its success on to
 * OnAchievementAchieved. Conditions read the score and user data when asked, so no progress is
 * copied here. The destructor unhooks the skins again.
 */
#include "progression/SnowballAchievement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <tuple>

#include "config/Lang.h"
#include "config/LangText.h"
#include "engine/core/Log.h"
#include "flow/StateManager.h"
#include "progression/ScoreManager.h"
#include "progression/TournamentManager.h"
#include "progression/AchievementBase.h"
#include "progression/UserDataManager.h"
#include "progression/SkinCatalogue.h"

namespace {

using AchievementSystem::Achievement;

// The screens' translation source, so a lock text is in the language its card is read in.
std::string Translate(const std::string& text) { return LangText::Source().translate(text); }

std::string FillCount(const std::string& format, int count) {
    // Replaces the first "{0}" and leaves a text without one unchanged, so a translation that
    // drops the placeholder still shows.
    std::string out = format;
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(count));
    return out;
}

std::string Fraction(int a, int b, bool spaced) {
    return std::to_string(a) + (spaced ? " / " : "/") + std::to_string(b);
}

// Divides as double, so 3 of 7 gives 0.43 and not 0. The result is not capped: 12 wins towards 10
// give 1.2.
float Ratio(double a, double b) { return static_cast<float>(a / b); }

}  // namespace

std::string SnowballAchievement::SizeText(float rate) {
    char number[32];
    // Floors before printing, because "%.1f" alone rounds to nearest: 1.96 becomes 19 tenths and
    // shows 1.9, where plain printing would show 2.0 before the goal of 2 is reached.
    std::snprintf(number, sizeof number, " %.1f", std::floor(rate * 10) * 0.1);
    return Translate("最大") + number;
}

// The catalogue is shared by the process and its skins hold plain pointers to these achievements,
// so they are cleared here, before achievementManager goes with the members. A wrapper pointing at
// an achievement not in this list keeps its pointer.
SnowballAchievement::~SnowballAchievement() {
    if (achievements.empty()) return;
    if (User::SkinGroup* characters = User::SkinCatalogue::Instance().GetSkinGroup(User::SkinCatalogue::CharacterPart))
        for (User::Skin& skin : characters->Skins)
            if (User::AchievementWrapper* w = skin.Wrapper())
                if (std::find(achievements.begin(), achievements.end(), w->NewAchievement) != achievements.end())
                    w->NewAchievement = nullptr;
}

void SnowballAchievement::Init() {
    if (SnowballAchievement* self = Instance(); self && !self->IsSet()) self->SetAchievement();
}

Achievement* SnowballAchievement::Find(std::string_view key) const {
    for (Achievement* a : achievements)
        if (a->Key() == key) return a;
    return nullptr;
}

void SnowballAchievement::SetAchievement() {
    if (IsSet()) return;
    achievementManager = AchievementSystem::AchievementManager::Get(AchievementSystem::AchievementManager::defaultKvsKey);
    ScoreManager* score = ScoreManager::Instance();
    User::SkinGroup* characters = User::SkinCatalogue::Instance().GetSkinGroup(User::SkinCatalogue::CharacterPart);
    if (!score) return;

    enum class Check { InitEnd, SnowballRate, Rank, Tournament, TopCount, Kills };
    // One achievement to be made. The condition decides; the ratio and its text only show
    // progress. The lambdas keep the plain ScoreManager pointer, so it must live as long as they
    // may be called.
    struct Row {
        const char* key;
        std::string description;
        std::function<bool()> condition;
        Check check;
        std::function<float()> ratio;
        std::function<std::string()> ratioText;
    };
    // Takes a rank counted from 1, while the name table counts from 0: 6 reads RankNames[5].
    auto rankText = [](int r) {
        std::string text = Translate("达到{0}段位");
        const std::string name = Translate(std::string(ScoreManager::RankNames[static_cast<std::size_t>(r - 1)]));
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
        return text;
    };
    // Translates the pattern with its "{0}" first, then the filled text. Descriptions are fixed in
    // the language of this moment; the snowball size text is translated each time it is asked for.
    auto counted = [](const char* format, int count) { return Translate(FillCount(Translate(format), count)); };

    std::vector<Row> rows;
    // The first login day does not count: a total of 1 shows "0/1" and 2 shows "1/1", which is
    // when the condition holds.
    rows.push_back({"loginTommorow", Translate("明天登录游戏"), [] { return UserDataManager::Instance().GetTotalLoginDays() > 1; },
                    Check::InitEnd, [] { return static_cast<float>(UserDataManager::Instance().GetTotalLoginDays() - 1); },
                    [] { return std::to_string(UserDataManager::Instance().GetTotalLoginDays() - 1) + "/1"; }});
    rows.push_back({"loginContinue7", Translate("连续玩7天"), [] { return UserDataManager::Instance().GetContinuousLoginDays() > 6; },
                    Check::InitEnd, [] { return Ratio(UserDataManager::Instance().GetContinuousLoginDays(), 7); },
                    [] { return std::to_string(UserDataManager::Instance().GetContinuousLoginDays()) + "/7"; }});
    for (auto [key, text, times] : {std::tuple{"x2Snowball", "造一个比自己大2倍的雪球", 2.0f},
                                    std::tuple{"x4Snowball", "造一个比自己大4倍的雪球", 4.0f},
                                    std::tuple{"x6Snowball", "造一个比自己大6倍的雪球", 6.0f}}) {
        // Each lambda takes its own copy of the goal, as the loop variables end with the pass. A
        // best rate of 3 towards 4 gives 0.75.
        rows.push_back({key, Translate(text), [score, need = times] { return score->MaxSnowballSizeRate() >= need; },
                        Check::SnowballRate, [score, need = times] { return score->MaxSnowballSizeRate() / need; },
                        [score] { return SizeText(score->MaxSnowballSizeRate()); }});
    }
    for (auto [key, r] : {std::pair{"Rank1Silver", 6}, std::pair{"Rank2Gold", 11}, std::pair{"Rank3Diamond", 16},
                          std::pair{"Rank4Expert", 21}, std::pair{"Rank5Master", 26}, std::pair{"Rank6King", 31},
                          std::pair{"Rank7God", 36}}) {
        // Rank() counts from 0 and the goal from 1. For goal 6 the condition holds from Rank() 5,
        // and Rank() 2 shows "3/6".
        rows.push_back({key, rankText(r), [score, need = r] { return score->Rank() >= need - 1; }, Check::Rank,
                        [score, need = r] { return Ratio(score->Rank() + 1, need); },
                        [score, need = r] { return Fraction(score->Rank() + 1, need, false); }});
    }
    for (auto [key, n] : {std::pair{"tournament1", 1}, std::pair{"tournament10", 10}}) {
        rows.push_back({key, counted("获得{0}次锦标赛冠军", n), [need = n] { return UserDataManager::Instance().getTournamentTimes() >= need; },
                        Check::Tournament, [need = n] { return Ratio(UserDataManager::Instance().getTournamentTimes(), need); },
                        [need = n] { return Fraction(UserDataManager::Instance().getTournamentTimes(), need, false); }});
    }
    for (auto [key, n] : {std::pair{"champion", 1}, std::pair{"champTotal10", 10}, std::pair{"champTotal50", 50},
                          std::pair{"champTotal100", 100}}) {
        rows.push_back({key, counted("赢得{0}场比赛", n), [score, need = n] { return score->TopCount() >= need; }, Check::TopCount,
                        [score, need = n] { return Ratio(score->TopCount(), need); },
                        [score, need = n] { return Fraction(score->TopCount(), need, true); }});
    }
    for (auto [key, n] : {std::pair{"KillTotal50", 50}, std::pair{"KillTotal100", 100}, std::pair{"KillTotal300", 300},
                          std::pair{"KillTotal800", 800}}) {
        rows.push_back({key, counted("累计击杀达到{0}人", n), [score, need = n] { return score->TotalKillCount() >= need; },
                        Check::Kills, [score, need = n] { return Ratio(score->TotalKillCount(), need); },
                        [score, need = n] { return Fraction(score->TotalKillCount(), need, false); }});
    }

    std::vector<Achievement*> atInitEnd;
    for (Row& row : rows) {
        // Its address is kept in the list, the skins and the subscriptions, so the manager must
        // not move an achievement once made.
        Achievement& a = achievementManager->MakeNewAchievement(row.key, row.description, row.condition, "Default");
        achievements.push_back(&a);
        // The first skin whose name equals the key is connected. Without one the achievement still
        // works but unlocks no skin.
        if (characters)
            for (User::Skin& skin : characters->Skins)
                if (skin.Name == row.key) {
                    User::SkinCatalogue::Instance().TryConnectAchievementAndSkin(skin, a);
                    break;
                }
        auto tryIt = [&a] { a.TryAchieving(); };
        switch (row.check) {
            case Check::InitEnd: atInitEnd.push_back(&a); break;
            case Check::Tournament:
                // Checked at the end of Init for prizes already counted, and again on each bonus
                // when the scene has a tournament manager.
                atInitEnd.push_back(&a);
                if (TournamentManager* t = TournamentManager::Instance()) checks.Add(t->onReceiveBonusEvent.Subscribe(tryIt));
                break;
            case Check::SnowballRate: checks.Add(score->RPMaxSnowballSizeRate.Subscribe(tryIt)); break;
            case Check::Rank: checks.Add(score->RPRank.Subscribe(tryIt)); break;
            case Check::TopCount: checks.Add(score->RPTopCount.Subscribe(tryIt)); break;
            // The event is the kill count of one game, but the condition reads the total.
            case Check::Kills: checks.Add(score->RPkillPerOneGame.Subscribe(tryIt)); break;
        }
        a.RegisterRatioFunc(row.ratio).RegisterRatioTextFunc(row.ratioText);
        a.AddListenerOnAchieved([this](Achievement& done) {
            engine::Log::Info("achieved: " + done.Key());
            OnAchievementAchieved.OnNext(&done);
        });
    }
    std::string achieved;
    for (Achievement* a : achievements)
        if (a->IsAchieved()) achieved += " " + a->Key();
    engine::Log::Info("achievements:" + (achieved.empty() ? std::string(" none") : achieved));
    // The list is copied into the handler, which runs after this method has returned.
    checks.Add(StateManager::Init.OnEnd().Subscribe([atInitEnd] {
        for (Achievement* a : atInitEnd) a->TryAchieving();
    }));
}
