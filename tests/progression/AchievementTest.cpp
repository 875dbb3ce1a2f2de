// Both achievement models and the game's catalogue of 22: keys, stored forms, checks, ratios, and
// each achievement reached by the fewest honest games.
#include <gtest/gtest.h>

#include <map>

#include "progression/AchievementSystem.h"
#include "progression/Calculator.h"
#include "progression/SnowballAchievement.h"
#include "progression/StageScoreManager.h"
#include "progression/TournamentManager.h"
#include "progression/AchievementCatalogue.h"
#include "progression/UserDataManager.h"
#include "progression/SkinCatalogue.h"
#include "storage/KeyValueStore.h"
#include "tests/progression/IndependentDecoder.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

using AchievementSystem::AchievementManager;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class Achievements : public ProgressionTest {};

TEST(CalculatorTest, TextsAndOperations) {
    EXPECT_EQ(Calculator::ToShortString(CompareOperation::NotEqual), "NOT");
    EXPECT_EQ(Calculator::ToMarkString(CompareOperation::LessThanOrEqualTo), "<=");
    EXPECT_EQ(Calculator::MarkStringListOfCompareOp(), (std::vector<std::string>{"==", "!=", ">", "<", ">=", "<="}));
    // One row for each comparison; the equal pairs fix the borders, as 2 >= 2 holds while 2 != 2
    // does not.
    struct Row {
        CompareOperation op;
        int a, b;
        bool result;
    };
    for (Row row : {Row{CompareOperation::Equal, 2, 2, true}, Row{CompareOperation::NotEqual, 2, 2, false},
                    Row{CompareOperation::Greater, 3, 2, true}, Row{CompareOperation::Less, 3, 2, false},
                    Row{CompareOperation::GreaterThanOrEqualTo, 2, 2, true}, Row{CompareOperation::LessThanOrEqualTo, 3, 2, false}})
        EXPECT_EQ(Calculator::Calculate(row.a, row.op, row.b), row.result) << static_cast<int>(row.op);
    EXPECT_FALSE(Calculator::Calculate(true, BooleanOperation::Xor, true));
    EXPECT_TRUE(Calculator::Calculate(true, BooleanOperation::Or, false));
    EXPECT_FALSE(Calculator::Calculate(true, BooleanOperation::And, false));
    engine::LogCapture log;
    EXPECT_EQ(Calculator::ToShortString(static_cast<CompareOperation>(9)), "");
    // An operation outside the enum doesn't fail the comparison: the result is true whatever the
    // operands, and the log is the only sign of it.
    EXPECT_TRUE(Calculator::Calculate(1, static_cast<CompareOperation>(9), 2));
    EXPECT_TRUE(log.Contains("unexpected operation type 9"));
}

// Traces one stage through three clears: 5 points with 1 continue, 7 with none and 6 with 2. That
// gives 18 points, 3 continues, an average of 6 and a best of 7. Only the middle clear had a
// StartStage; the others count their own play, so a start followed by its clear is one play, not
// two.
TEST_F(Achievements, StageScoreSetsCountPlaysOnceAndKeepTheBest) {
    StageScoreManager& stages = StageScoreManager::Default();
    EXPECT_FALSE(stages.Success(0, 5, 1));  // no set yet: stored as best, but not "better"
    EXPECT_EQ(stages.GetBestScore(0, -1), 5);
    stages.StartStage(0);
    EXPECT_TRUE(stages.Success(0, 7, 0));
    EXPECT_FALSE(stages.Success(0, 6, 2));  // no new start: one more play
    // A start and a failure on another stage: it becomes the last one played, while the last one
    // cleared stays 0.
    stages.StartStage(250);
    stages.Fail(250);
    const ScoreSet set = *stages.GetScoreSet(0);
    EXPECT_EQ(set.playCount, 3);
    EXPECT_EQ(set.clearCount, 3);
    EXPECT_EQ(set.totalScore, 18);
    EXPECT_EQ(set.totalContinueCount, 3);
    EXPECT_EQ(set.bestScore, 7);
    EXPECT_DOUBLE_EQ(set.AverageScore(), 6.0);
    EXPECT_EQ(stages.LastPlayStageID(), 250);
    EXPECT_EQ(stages.LastClearStageID(), 0);
    EXPECT_EQ(stages.GetStageName(7), "Normal:000007");
    // Three plays of stage 0 and the failed one of stage 250: the player's total runs across
    // stages and includes failures.
    EXPECT_EQ(UserDataManager::Instance().GetTotalGames(), 4);
    EXPECT_EQ(UserDataManager::Instance().GetTotalContinues(), 3);
    // The stores: by hundreds, the set under its stage number, the metadata apart.
    const auto til0 = IndependentDecoder::StoreFile(dir.path(), "Normal.Normal.Til0");
    // A store is named after the stage number rounded down to a hundred, so 250 is found in Til200
    // and 0 in Til0.
    const auto til200 = IndependentDecoder::StoreFile(dir.path(), "Normal.Normal.Til200");
    const auto meta = IndependentDecoder::StoreFile(dir.path(), "Normal.MetaData");
    ASSERT_TRUE(til0 && til200 && meta);
    EXPECT_EQ((*til0)["keys"].dump(), R"(["0"])");
    // The value is itself a JSON text inside the store's JSON. The start flag is false again
    // because a clear uses it up, which is what lets the next clear count as a new play.
    EXPECT_EQ((*til0)["values"][0],
              R"({"playCount":3,"clearCount":3,"lastScore":6,"lastContinueCount":2,"totalScore":18,"totalContinueCount":3,"bestScore":7,"isStartStageCalled":false})");
    EXPECT_EQ((*til200)["keys"].dump(), R"(["250"])");
    EXPECT_NE((*meta)["keys"].dump().find("LastPlayStageID"), std::string::npos);

    ScoreSet extra;
    extra.bestScore = 99;
    stages.SaveStageData(3, extra);
    EXPECT_EQ(stages.LoadStageData<ScoreSet>(3).bestScore, 99);
    stages.DeleteStageData(3);
    // Loading a deleted stage gives a fresh set with a best of 0, not an error, so a caller can't
    // tell it from a stage that was never played.
    EXPECT_EQ(stages.LoadStageData<ScoreSet>(3).bestScore, 0);

    StageScoreManager lower = StageScoreManagers::CreateLowerIsBetter("Time");
    lower.CoorperateWithUserDataManager = false;
    lower.Success(1, 50, 0);
    // The first result, 50, becomes the mark, and 40 beats it because here the smaller score wins.
    EXPECT_TRUE(lower.Success(1, 40, 0));
    EXPECT_FALSE(StageScoreManagers::CreateForNoCoorperation("Quiet").CoorperateWithUserDataManager);
}

TEST_F(Achievements, AssetAchievementKeysDescriptionsAndCompletion) {
    User::StatisticAchievement games(User::AchievementType::TotalGames, CompareOperation::GreaterThanOrEqualTo, 10);
    EXPECT_EQ(games.GetKey(false), "TotalGames_GTE_10");
    EXPECT_EQ(games.GetDescription(), "Play 10 times");
    EXPECT_TRUE(games.IsCompleted(10, ""));
    EXPECT_FALSE(games.IsCompleted(9, ""));
    games.SetValue(20);
    // `GetKey(false)` keeps the value given at construction, while `GetKey(true)` follows the
    // current one. An unlock stored under the first form is therefore still found after the
    // threshold has been changed.
    EXPECT_EQ(games.GetKey(false), "TotalGames_GTE_10");
    EXPECT_EQ(games.GetKey(true), "TotalGames_GTE_20");

    User::StatisticAchievement kills(User::AchievementType::BestExtensionParam, CompareOperation::Greater, 5, "kill");
    EXPECT_EQ(kills.GetKey(false), "BestExtensionParam_kill_GT_5");
    EXPECT_EQ(kills.GetDescription(), "Complete 5 kill in a game");
    // Greater is strict, so 6 is the first value that passes 5. The parameter name has to match
    // too: the same 6 reported for "time" does nothing.
    EXPECT_TRUE(kills.IsCompleted(6, "kill"));
    EXPECT_FALSE(kills.IsCompleted(6, "time"));

    User::StatisticAchievement cups(User::AchievementType::TournamentTimes, CompareOperation::GreaterThanOrEqualTo, 1);
    // A text set here replaces the description otherwise made from the type and the value.
    cups.howToUnlockText = "获得1次锦标赛冠军";
    EXPECT_EQ(cups.GetDescription(), "获得1次锦标赛冠军");

    User::PayCoinAchievement hat("hat", "gold", 30);
    EXPECT_EQ(hat.GetKey(false), "ShopItem_hat_gold_30");
    EXPECT_EQ(hat.GetDescription(), "30");
    // 12 of the 30 coins gives the text 12/30 and the ratio 0.4.
    UserDataManager::Instance().EarnVirtualCoin(UserDataManager::Instance().GetVirtualCoin("gold"), 12);
    EXPECT_EQ(hat.GetRatioText(), "12/30");
    EXPECT_FLOAT_EQ(hat.GetRatio(), 0.4f);
    // Having enough coins doesn't complete a purchase: even 100 reported against a price of 30
    // leaves it open.
    EXPECT_FALSE(hat.IsCompleted(100, "gold"));
    // A wrapper with no achievement inside answers as locked and with an empty key instead of
    // failing.
    User::AchievementWrapper empty;
    EXPECT_FALSE(empty.IsUnlocked());
    EXPECT_EQ(empty.GetKey(false), "");
}

TEST_F(Achievements, TheAuthoredAchievementsUnlockOnceFromTheStatisticsAndAreStored) {
    User::AchievementCatalogue& manager = User::AchievementCatalogue::Instance();
    ASSERT_NE(manager.Find("TotalGames_GTE_10"), nullptr);
    User::AchievementBase* tenGames = manager.Find("TotalGames_GTE_10");
    EXPECT_FALSE(tenGames->IsUnlocked());
    // No achievement means no condition to meet, so null counts as unlocked.
    EXPECT_TRUE(manager.IsUnlocked(nullptr));
    std::vector<std::vector<User::StatisticAchievement*>> unlocked;
    auto sub = manager.OnAchievementUnlocked.Subscribe([&](const std::vector<User::StatisticAchievement*>& list) {
        // Empty lists are left out, so the count checked below is of real unlocks and not of every
        // notification.
        if (!list.empty()) unlocked.push_back(list);
    });
    UserDataManager& users = UserDataManager::Instance();
    // Nine games stay one short of the threshold, the tenth unlocks, and five more must not
    // announce it again.
    users.IncrementGamePlayCount(9);
    EXPECT_FALSE(tenGames->IsUnlocked());
    users.IncrementGamePlayCount(1);
    EXPECT_TRUE(tenGames->IsUnlocked());
    EXPECT_FLOAT_EQ(tenGames->GetRatio(), 1);
    users.IncrementGamePlayCount(5);
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0][0]->GetKey(false), "TotalGames_GTE_10");
    const auto record = IndependentDecoder::PreferenceRecord(dir.path(), "AchievementDataKey");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->dump(), R"({"UnlockedAchievementKeys":["TotalGames_GTE_10"]})");
    // The next run reads it back, and a skin locked by it is available.
    ReloadAll();
    // Looked up again by key instead of through `tenGames`, which was taken before the reload.
    EXPECT_TRUE(manager.Find("TotalGames_GTE_10")->IsUnlocked());
    manager.ResetData();
    EXPECT_FALSE(manager.Find("TotalGames_GTE_10")->IsUnlocked());
}

TEST_F(Achievements, CodedAchievementsAreAchievedOnceAndStoredUnderGroupAndKey) {
    // The achievement's condition reads this variable by reference, so the test can turn it true
    // between two attempts.
    bool condition = false;
    int achieved = 0;
    {
        auto manager = AchievementManager::Get("__Default");
        auto& a = manager->MakeNewAchievement("champion", "win", [&] { return condition; }, "Default");
        a.AddListenerOnAchieved([&](AchievementSystem::Achievement&) { ++achieved; });
        EXPECT_FALSE(a.TryAchieving());
        condition = true;
        // True only for the attempt that achieves it. The next one returns false although the
        // condition still holds, and the listener is not called a second time.
        EXPECT_TRUE(a.TryAchieving());
        EXPECT_FALSE(a.TryAchieving());
        EXPECT_EQ(achieved, 1);
        // With `a` left out there is no other achievement in this manager, so the answer is true.
        EXPECT_TRUE(manager->IsAchievedAllExceptFor(a));
    }
    const auto store = IndependentDecoder::StoreFile(dir.path(), "__HyperCommonAchievement.__Default");
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->dump(), R"({"keys":["Default_champion"],"values":["{\"isAchieved\":true}"]})");
    // Next run: achieved from the record, its condition not asked again.
    ReloadAll();
    auto manager = AchievementManager::Get("__Default");
    bool asked = false;
    // The condition would succeed and leaves a mark when it is called. The false from TryAchieving
    // below therefore comes from the stored record, not from a condition that failed.
    auto& again = manager->MakeNewAchievement("champion", "win", [&] { return asked = true; }, "Default");
    EXPECT_TRUE(again.IsAchieved());
    EXPECT_FALSE(again.TryAchieving());
    EXPECT_FALSE(asked);
}

TEST_F(Achievements, CheckAllWritesTheStoreOnceAndOrderedOnesUnlockInTurn) {
    auto ordered = AchievementSystem::OrderedAchievementManager::Get("__Ordered");
    auto& first = ordered->MakeNewAchievement("a", "", [] { return true; }, "G");
    auto& second = ordered->MakeNewAchievement("b", "", [] { return true; }, "G");
    // MakeNewAchievement hands back the base type, which has no lock to ask about, hence the cast.
    auto* secondOrdered = dynamic_cast<AchievementSystem::OrderedAchievement*>(&second);
    ASSERT_NE(secondOrdered, nullptr);
    EXPECT_TRUE(secondOrdered->IsLocked());
    // Its condition is true, yet the lock wins: nothing is achieved until the one before it has
    // been.
    EXPECT_FALSE(second.TryAchieving());
    EXPECT_TRUE(first.TryAchieving());
    EXPECT_FALSE(secondOrdered->IsLocked());
    auto plain = AchievementManager::Get("__Batch");
    for (const char* key : {"x", "y", "z"}) plain->MakeNewAchievement(key, "", [] { return true; }, "G");
    KeyValueStore& store = KeyValueStore::Get("__HyperCommonAchievement.__Batch");
    const auto file = dir.path() / "SnowballStore" / "__HyperCommonAchievement.__Batch";
    // Registering the three achievements writes nothing; the file first appears with the check.
    EXPECT_FALSE(std::filesystem::exists(file));
    plain->CheckAllAchievement();
    // Saving on each change must be on again after the batch, or later single achievements would
    // no longer reach the disk by themselves.
    EXPECT_TRUE(store.AutoSave);
    EXPECT_EQ(IndependentDecoder::StoreFile(dir.path(), "__HyperCommonAchievement.__Batch")->at("keys").size(), 3u);
    const auto orderedStore = IndependentDecoder::StoreFile(dir.path(), "__HyperCommonAchievement.__Ordered");
    // Only the achieved one is in the store. The second was unlocked in memory, but that alone
    // leaves no entry, so after a restart its lock has to be worked out from the first one's
    // record.
    EXPECT_EQ(orderedStore->at("keys").dump(), R"(["OrderedG_a"])");
    EXPECT_EQ(orderedStore->at("values")[0], R"({"isAchieved":true,"isLocked":false})");
}

// The predecessor was achieved in an earlier run, so its event never fires again: the successor
// must come back unlocked all the same, and the one after it still wait for it.
TEST_F(Achievements, AnOrderedAchievementAfterOneAchievedInAnEarlierRunIsUnlocked) {
    {
        // Only the first achievement exists in this run, and it is achieved; the other two are
        // registered for the first time after the reload.
        auto ordered = AchievementSystem::OrderedAchievementManager::Get("__Ordered");
        ordered->MakeNewAchievement("a", "", [] { return true; }, "G").TryAchieving();
    }
    ReloadAll();
    auto ordered = AchievementSystem::OrderedAchievementManager::Get("__Ordered");
    auto& first = ordered->MakeNewAchievement("a", "", [] { return true; }, "G");
    auto& second = ordered->MakeNewAchievement("b", "", [] { return true; }, "G");
    auto& third = ordered->MakeNewAchievement("c", "", [] { return true; }, "G");
    EXPECT_TRUE(first.IsAchieved());
    EXPECT_FALSE(dynamic_cast<AchievementSystem::OrderedAchievement&>(second).IsLocked());
    EXPECT_TRUE(dynamic_cast<AchievementSystem::OrderedAchievement&>(third).IsLocked());
    // The third was still locked a line earlier. Achieving the second opens it, so the order of
    // these two attempts matters.
    EXPECT_TRUE(second.TryAchieving());
    EXPECT_TRUE(third.TryAchieving());
}

// The catalogue: every achievement's first match (or day) when the player wins each match with
// nine kills, and takes every ladder prize as soon as it can.
TEST_F(Achievements, EachOfTheCatalogueIsReachedByTheFewestHonestGames) {
    MatchScene m(true);
    ASSERT_EQ(m.achievements->achievements.size(), 22u);
    std::map<std::string, int> firstMatch;
    // Writes down a match number only the first time a key is seen achieved, so later matches
    // don't overwrite it.
    auto seen = [&](int match) {
        for (auto* a : m.achievements->achievements)
            if (a->IsAchieved() && !firstMatch.contains(a->Key())) firstMatch[a->Key()] = match;
    };
    // 186 is the match in which the last rank of the table is reached; a shorter loop would miss
    // it.
    for (int match = 1; match <= 186; ++match) {
        m.ReachGame();
        m.Win(9);
        seen(match);
    }
    struct Row {
        const char* key;
        int match;
    };
    // Ranks at 200 experience a match; kills at 9 a match (a kill achievement shows at the kill
    // after the one that reaches its total); first places one a match.
    for (Row row : {Row{"Rank1Silver", 2}, Row{"Rank2Gold", 7}, Row{"Rank3Diamond", 21}, Row{"Rank4Expert", 46},
                    Row{"Rank5Master", 81}, Row{"Rank6King", 126}, Row{"Rank7God", 186}, Row{"champion", 1},
                    Row{"champTotal10", 10}, Row{"champTotal50", 50}, Row{"champTotal100", 100}, Row{"KillTotal50", 6},
                    Row{"KillTotal100", 12}, Row{"KillTotal300", 34}, Row{"KillTotal800", 89}})
        EXPECT_EQ(firstMatch[row.key], row.match) << row.key;
    for (const char* untouched : {"loginTommorow", "loginContinue7", "x2Snowball", "tournament1", "tournament10"})
        EXPECT_FALSE(firstMatch.contains(untouched)) << untouched;
}

TEST_F(Achievements, AKillAchievementWaitsForTheNextKillAfterItsTotal) {
    MatchScene m(true);
    auto* k50 = m.achievements->Find("KillTotal50");
    // Five matches of nine kills make 45, and the five single kills below bring the total to
    // exactly 50. The text already reads 50/50 while the achievement is still open; the 51st kill
    // closes it.
    for (int match = 0; match < 5; ++match) {
        m.ReachGame();
        m.Win(9);
    }
    m.ReachGame();
    for (int i = 0; i < 5; ++i) m.Kill();
    EXPECT_EQ(m.score->TotalKillCount(), 50);
    EXPECT_FALSE(k50->IsAchieved());
    EXPECT_EQ(k50->RatioText(), "50/50");
    m.Kill();
    EXPECT_TRUE(k50->IsAchieved());
}

TEST_F(Achievements, SnowballAchievementsAndTheirTexts) {
    MatchScene m(true);
    auto* x2 = m.achievements->Find("x2Snowball");
    auto* x4 = m.achievements->Find("x4Snowball");
    m.ReachGame();
    // The achievement follows the rate as it is set, with no frame or end of match in between;
    // 1.99 is just short and 2.0 itself counts.
    m.score->RPMaxSnowballSizeRate = 1.99f;
    EXPECT_FALSE(x2->IsAchieved());
    m.score->RPMaxSnowballSizeRate = 2.0f;
    EXPECT_TRUE(x2->IsAchieved());
    EXPECT_EQ(x2->RatioText(), SnowballAchievement::SizeText(2.0f));
    // The size is cut to one decimal, not rounded: 2.36 shows as 2.3, so a text never promises a
    // threshold that hasn't been reached.
    EXPECT_NE(SnowballAchievement::SizeText(2.36f).find(" 2.3"), std::string::npos);
    EXPECT_NE(SnowballAchievement::SizeText(2.0f).find(" 2.0"), std::string::npos);
    // The same rate measured against the next target: 2 of 4 is a half.
    EXPECT_FLOAT_EQ(x4->Ratio(), 0.5f);
    EXPECT_FALSE(x4->IsAchieved());
}

// The thresholds the fewest-games walk does not reach: each snowball rate and the tenth ladder
// prize, just short of the threshold and at it.
TEST_F(Achievements, SnowballAndLadderThresholds) {
    MatchScene m(true);
    m.ReachGame();
    struct Row {
        const char* key;
        float below, at;
    };
    // The rows must go upwards, since all three share one match and each starts from the rate the
    // row before it left.
    for (Row row : {Row{"x2Snowball", 1.99f, 2.0f}, Row{"x4Snowball", 3.99f, 4.0f}, Row{"x6Snowball", 5.99f, 6.0f}}) {
        m.score->RPMaxSnowballSizeRate = row.below;
        EXPECT_FALSE(m.achievements->Find(row.key)->IsAchieved()) << row.key;
        m.score->RPMaxSnowballSizeRate = row.at;
        EXPECT_TRUE(m.achievements->Find(row.key)->IsAchieved()) << row.key;
    }
    UserData& data = UserDataManager::Instance().Data();
    // One prize is enough for the first achievement, which then stays achieved; 9 and 10 stand on
    // either side of the second one's threshold.
    for (int times : {1, 9, 10}) {
        data.tournamentTimes = times;
        // Changing the count in the data isn't enough by itself; receiving the bonus is what the
        // test uses to have the achievements look at it.
        m.tournament->OnReceiveBonus();
        EXPECT_TRUE(m.achievements->Find("tournament1")->IsAchieved()) << times;
        EXPECT_EQ(m.achievements->Find("tournament10")->IsAchieved(), times == 10) << times;
    }
}

TEST_F(Achievements, RatiosAndTextsOfTheFirstRun) {
    // Logging in before the scene is built makes this the first day, which is why the seven-day
    // row already stands at 1/7 while the one for the next day is at 0/1.
    UserDataManager::Instance().Login();
    MatchScene m(true);
    struct Row {
        const char* key;
        const char* text;
        float ratio;
    };
    for (Row row : {Row{"loginTommorow", "0/1", 0}, Row{"loginContinue7", "1/7", 1.0f / 7}, Row{"Rank1Silver", "1/6", 1.0f / 6},
                    Row{"Rank7God", "1/36", 1.0f / 36}, Row{"champion", "0 / 1", 0}, Row{"champTotal100", "0 / 100", 0},
                    Row{"KillTotal800", "0/800", 0}, Row{"tournament10", "0/10", 0}}) {
        auto* a = m.achievements->Find(row.key);
        ASSERT_NE(a, nullptr) << row.key;
        // The texts are compared exactly, spaces included: the champion rows are written "0 / 1",
        // the others "0/1".
        EXPECT_EQ(a->RatioText(), row.text) << row.key;
        EXPECT_FLOAT_EQ(a->Ratio(), row.ratio) << row.key;
        EXPECT_FALSE(a->IsAchieved()) << row.key;
    }
}

TEST_F(Achievements, LoginAchievementsAtTheEndOfInitOnTheRightDay) {
    struct Row {
        int day;
        bool tomorrow, seven;
    };
    for (Row row : {Row{1, false, false}, Row{2, true, false}, Row{3, true, false}, Row{6, true, false}, Row{7, true, true}}) {
        // Each row starts from nothing, or the days logged in for the row before would add to its
        // streak.
        Wipe();
        for (int d = 1; d <= row.day; ++d) {
            // Day 1 gets no offset and day 7 six full days, always at the same hour, so each login
            // falls on the calendar day after the last.
            SetNowMillis(At("2026-12-01T09:00") + (d - 1) * Utils::DAY_IN_MILLIS);
            ReloadAll();
            UserDataManager::Instance().Login();
        }
        // Built only after the last login, so the achievements have just the finished streak to go
        // by.
        MatchScene m(true);
        EXPECT_EQ(m.achievements->Find("loginTommorow")->IsAchieved(), row.tomorrow) << "day " << row.day;
        EXPECT_EQ(m.achievements->Find("loginContinue7")->IsAchieved(), row.seven) << "day " << row.day;
    }
}

TEST_F(Achievements, AnAchievedAchievementUnlocksItsSkin) {
    MatchScene m(true);
    User::SkinGroup* group = User::SkinCatalogue::Instance().GetSkinGroup("Character");
    ASSERT_NE(group, nullptr);
    for (auto* a : m.achievements->achievements) {
        // A skin and its achievement are tied by name alone: renaming an achievement's key without
        // renaming the skin breaks the pair.
        const auto it = std::find_if(group->Skins.begin(), group->Skins.end(), [&](const User::Skin& s) { return s.Name == a->Key(); });
        ASSERT_NE(it, group->Skins.end()) << a->Key();
        ASSERT_NE(it->Wrapper(), nullptr) << a->Key();
        // The same object, not an equal one, so achieving it in a match shows at once in the skin.
        EXPECT_EQ(it->Wrapper()->NewAchievement, a) << a->Key();
    }
    User::Skin* champion = nullptr;
    for (User::Skin& s : group->Skins)
        if (s.Name == "champion") champion = &s;
    EXPECT_FALSE(champion->IsAvailable());
    // A locked skin is refused with false, so the choice can't run ahead of the unlock.
    EXPECT_FALSE(User::SkinCatalogue::Instance().SelectSkin(champion));
    m.ReachGame();
    m.Win();
    // One win achieves "champion", and without a reload its skin is available, marked as new and
    // counted by the catalogue's own check for new skins.
    EXPECT_TRUE(champion->IsAvailable());
    EXPECT_TRUE(champion->IsNew());
    EXPECT_TRUE(User::SkinCatalogue::Instance().ContainsNew());
}

}  // namespace
}  // namespace progression_test
