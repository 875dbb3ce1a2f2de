// Experience, ranks and the lifetime figures of the score manager, driven through the game flow.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "arena/SnowBall.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "progression/RankIcons.h"
#include "progression/ScoreManager.h"
#include "progression/StageScoreManager.h"
#include "progression/UserDataManager.h"
#include "storage/KeyValueStore.h"
#include "tests/progression/IndependentDecoder.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

// Plays matches through MatchScene and reads the results back from the score manager, the user
// data and the store on disk. Win and Lose end a match with a given place and kill count, after
// ReachGame has brought it into play; the score manager then turns place and kills into
// experience, rank and lifetime totals. The tests that reload share one pattern: an inner scope
// ends the first scene, ReloadAll follows, and a new scene has to find its figures in storage. The
// plain table tests at the top need no scene and call the static functions and tables directly.
class Experience : public ProgressionTest {};

TEST(ExperienceTable, ReachedAtIsTheRunningSumOfTheRequirements) {
    struct Row {
        int rank, reachedAt;
    };
    // Reached-at column of the rank table: rank r is reached at totalRequireExp[r - 1].
    for (Row row : {Row{1, 30}, Row{5, 260}, Row{10, 1260}, Row{20, 9010}, Row{25, 16010}, Row{35, 37010}, Row{44, 73010}})
        EXPECT_EQ(ScoreManager::totalRequireExp[static_cast<std::size_t>(row.rank - 1)], row.reachedAt) << row.rank;
    // Rank 0 is the starting rank and has no entry in the threshold table, so names are indexed by
    // the rank itself while thresholds are indexed by rank - 1: name 44 goes with
    // totalRequireExp[43], 73010.
    EXPECT_EQ(ScoreManager::RankNames[0], "青铜1级");
    EXPECT_EQ(ScoreManager::RankNames[44], "车圣5级");
}

TEST(ExperienceTable, CalcExpByOrderAndKills) {
    struct Row {
        int kills, order, exp;
    };
    // The expected sums are ten per kill, a flat ten, and a share for the place. Three kills in
    // first place give 30 + 10 + 100 = 140; one kill in eighth place gives 10 + 10 + 3 = 23.
    for (Row row : {Row{3, 1, 140}, Row{0, 0, 110}, Row{0, 2, 60}, Row{2, 3, 60}, Row{1, 8, 23}, Row{0, 9, 11},
                    Row{4, 10, 51}})
        EXPECT_EQ(ScoreManager::CalcExp(row.kills, row.order), row.exp) << row.kills << " kills, order " << row.order;
}

// The README tells players what each place pays; it must be the table the game pays by.
TEST(ExperienceTable, TheReadmeListsWhatEachPlacePays) {
    // The variable lets the test run from another working directory; without it the README is
    // looked for in the current one.
    const char* source = std::getenv("SNOWBALL_SOURCE_DIR");
    std::ifstream file(std::filesystem::path(source ? source : ".") / "README.md");
    ASSERT_TRUE(file) << "run from the source folder or give SNOWBALL_SOURCE_DIR";
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string listed;
    for (int place = 1; place <= 10; ++place) {
        const char* suffix = place == 1 ? "st" : place == 2 ? "nd" : place == 3 ? "rd" : "th";
        // Builds the list in the README's exact wording, places joined by a comma and a space, so
        // a change to ExpByOrder needs the same change in the README.
        listed += (place > 1 ? ", " : "") + std::to_string(place) + suffix + " " + std::to_string(ScoreManager::ExpByOrder(place));
    }
    // The README wraps its lines, so compare with every run of white space as one space.
    std::string flat;
    // The cast matters because isspace is undefined for negative values, which bytes outside ASCII
    // can be where char is signed.
    for (char c : readme) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            flat += c;
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    }
    // The parentheses are part of the search text, so a README list that goes on past tenth place,
    // or starts before first, does not match.
    EXPECT_NE(flat.find("(" + listed + ")"), std::string::npos) << listed;
}

TEST_F(Experience, AWinWithThreeKillsEarns140AndTwiceThatOnTheTournamentsDoubleDay) {
    struct Row {
        std::int64_t doubleStartHoursAgo;  // -1: none
        int exp;
    };
    // The double period includes hour 23 and has ended at exactly 24 hours, where the win pays 140
    // again.
    for (Row row : {Row{-1, 140}, Row{1, 280}, Row{23, 280}, Row{24, 140}}) {
        // Wiping before each row makes the totals those of a single match; without it Exp and
        // TopCount would add up over the rows.
        Wipe();
        UserDataManager::Instance().Data().tournamentDoubleExpStartTime =
            row.doubleStartHoursAgo < 0 ? 0 : Now() - row.doubleStartHoursAgo * Utils::HOUR_IN_MILLIS;
        MatchScene m;
        m.ReachGame();
        m.Win(3);
        EXPECT_EQ(m.score->currentExp(), row.exp) << row.doubleStartHoursAgo;
        EXPECT_EQ(m.score->Exp(), row.exp);
        EXPECT_EQ(m.score->TopCount(), 1);
        EXPECT_EQ(m.score->TotalKillCount(), 3);
    }
}

TEST_F(Experience, EliminatedFirstAmongTenIsOrderTen) {
    MatchScene m;
    m.ReachGame();
    m.Lose(10, 2);
    EXPECT_EQ(m.score->playerOrder(), 10);
    // The place share for tenth is 1, two kills add 20 and the flat part is 10, so 31 in all.
    EXPECT_EQ(m.score->currentExp(), 1 + 10 * 2 + 10);
    EXPECT_EQ(m.score->TopCount(), 0);
    EXPECT_EQ(m.score->continuousFailTimes(), 1);
    // The size is asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(m.score->OrderOfName().size(), 1u);
    EXPECT_EQ(m.score->OrderOfName().front().Get(), m.player);
}

TEST_F(Experience, OrderCountsTheContestantsStillIn) {
    MatchScene m;
    m.ReachGame();
    // With ten contestants, finishing third means seven are already out when the player goes, so
    // the order is the number still in, the player included.
    m.Lose(3);
    EXPECT_EQ(m.score->playerOrder(), 3);
    EXPECT_EQ(m.score->currentExp(), 30 + 10);
    // The seven knocked out before the player, then the player.
    ASSERT_EQ(m.score->OrderOfName().size(), 8u);
    EXPECT_EQ(m.score->OrderOfName().back().Get(), m.player);
}

TEST_F(Experience, ExperienceCrossingTwoThresholdsRaisesTheRankByTwo) {
    MatchScene m;
    std::vector<int> ranks;
    // The subscriber is called at once with the current rank, which is why the expected list
    // begins with 0 before any experience is added.
    auto sub = m.score->OnUpdateRank().Subscribe([&](int r) { ranks.push_back(r); });
    m.score->AddExp(69);
    EXPECT_EQ(m.score->Rank(), 1);
    // 69 lies between the thresholds 30 and 70, so the rank is 1. The total of 120 meets the third
    // threshold exactly, which is enough to reach it, and the jump is published once as 3 without
    // a 2 in between.
    m.score->AddExp(51);  // 120: past 70 and 120
    EXPECT_EQ(m.score->Rank(), 3);
    EXPECT_EQ(ranks, (std::vector<int>{0, 1, 3}));
}

TEST_F(Experience, TheTopRankHoldsWhateverTheExperience) {
    MatchScene m;
    // The amount still fits a 32-bit int but is far above the last threshold, so the search for
    // the rank must stop at the end of the table by itself.
    m.score->AddExp(2000000000);
    EXPECT_EQ(m.score->Rank(), 44);
}

TEST_F(Experience, DoubleExperienceAfterAWinAddsItAgainAndASecondFirstPlace) {
    MatchScene m;
    m.ReachGame();
    m.Win(3);
    // The return value is the extra experience, not the new total: doubling adds the match's 140
    // once more. A factor of 1.5 adds nothing and no first place, and a factor of 3 adds 2 * 140 =
    // 280, still counted from the match's own 140 and not from the doubled sum.
    EXPECT_EQ(m.score->AddExtExp(2), 140);
    EXPECT_EQ(m.score->Exp(), 280);
    EXPECT_EQ(m.score->TopCount(), 2);
    EXPECT_EQ(m.score->AddExtExp(1.5f), 0);
    EXPECT_EQ(m.score->Exp(), 280);
    EXPECT_EQ(m.score->TopCount(), 2);
    EXPECT_EQ(m.score->AddExtExp(3), 280);
}

TEST_F(Experience, SnowballRatioIsStoredOnlyWhenBeaten) {
    KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
    MatchScene m;
    // The three ratios have exact binary forms, so the stored float can be compared with
    // EXPECT_EQ.
    m.score->RPMaxSnowballSizeRate = 2.5f;
    m.score->SaveScore();
    EXPECT_EQ(store.GetFloat("ballSizeRate", 0), 2.5f);
    m.score->RPMaxSnowballSizeRate = 1.5f;
    m.score->SaveScore();
    EXPECT_EQ(store.GetFloat("ballSizeRate", 0), 2.5f);
    m.score->RPMaxSnowballSizeRate = 3.25f;
    m.score->SaveScore();
    EXPECT_EQ(store.GetFloat("ballSizeRate", 0), 3.25f);
}

TEST_F(Experience, TheSnowballRatioResetsAtTheCountdownAndFollowsTheHeldBall) {
    MatchScene m;
    m.ReachGame();
    m.app.Frames(2);
    // The player may hold no ball at this point; the size then counts as 0 and the expected ratio
    // is 0 too.
    const float held = m.player->heldBall() ? m.player->heldBall()->Size : 0;
    EXPECT_FLOAT_EQ(m.score->MaxSnowballSizeRate(), held / m.player->transform().localScale().y);
    // A large value is planted so that the 0 after the countdown can come only from a reset.
    m.score->RPMaxSnowballSizeRate = 9;
    m.Win();
    m.Shift(StateManager::Matching);
    m.Shift(StateManager::CountDown);
    EXPECT_EQ(m.score->MaxSnowballSizeRate(), 0);
}

TEST_F(Experience, TheLifetimeFiguresComeBackInTheNextRun) {
    {
        MatchScene m;
        m.ReachGame();
        m.Win(4);
        m.ReachGame();
        m.Lose(5, 1);
    }
    ReloadAll();
    MatchScene again;
    // The win pays 110 + 4 * 10 = 150, and fifth place with one kill pays 35. The sum of 185 is
    // above the 120 of rank 3 and below the 260 of rank 5.
    EXPECT_EQ(again.score->Exp(), 150 + 35);
    EXPECT_EQ(again.score->Rank(), 4);
    EXPECT_EQ(again.score->TopCount(), 1);
    EXPECT_EQ(again.score->TotalKillCount(), 5);
    EXPECT_EQ(again.score->PlayCount(), 2);
    EXPECT_EQ(UserDataManager::Instance().GetTotalGames(), 2);
    // Nothing stored for the best order: the stored default 0 is never beaten.
    EXPECT_FALSE(KeyValueStore::Get("DefaultKVS").HasKey("BestOrder"));
    // The store file as an independent decoder reads it: decimal texts under the design's keys.
    const auto file = IndependentDecoder::StoreFile(dir.path(), "DefaultKVS");
    ASSERT_TRUE(file.has_value());
    std::map<std::string, std::string> stored;
    for (std::size_t i = 0; i < (*file)["keys"].size(); ++i)
        stored[(*file)["keys"][i].get<std::string>()] = (*file)["values"][i].get<std::string>();
    // Whole maps are compared, so a key added to the store makes this fail as well as a wrong
    // value.
    EXPECT_EQ(stored, (std::map<std::string, std::string>{{"Exp", "185"},
                                                          {"Rank", "4"},
                                                          {"orderCount", "1"},
                                                          {"totalKillCount", "5"},
                                                          {"ballSizeRate", stored["ballSizeRate"]}}));
    EXPECT_TRUE(stored.contains("ballSizeRate"));
}

TEST_F(Experience, ADamagedStoreFileStartsFromZeroAndIsKeptAside) {
    {
        MatchScene m;
        m.ReachGame();
        m.Win(2);
    }
    const auto file = dir.path() / "SnowballStore" / "DefaultKVS";
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string whole = dir.Read("SnowballStore/DefaultKVS");
    dir.Write("SnowballStore/DefaultKVS", whole.substr(0, whole.size() / 2));  // cut short
    ReloadAll();
    {
        // The capture has to exist before the scene, because the message about the damaged file is
        // logged while the scene loads its figures.
        engine::LogCapture log;
        MatchScene again;
        EXPECT_EQ(again.score->Exp(), 0);
        EXPECT_TRUE(log.Contains("kept as"));
        EXPECT_EQ(UserDataManager::Instance().GetTotalGames(), 1);  // the other records are untouched
        again.ReachGame();
        again.Win();
    }
    ReloadAll();
    MatchScene third;
    // A win without kills pays 110, so this shows both that the count began at zero and that the
    // store could be written again after the damage.
    EXPECT_EQ(third.score->Exp(), 110);
}

TEST_F(Experience, StoredFiguresOutOfRangeAreKeptAsideAndTheNearestValidOnesPlayOn) {
    struct Case {
        std::string exp, rank;
        int expectedExp, expectedRank;
    };
    const int top = static_cast<int>(ScoreManager::RankNames.size()) - 1;
    // The two figures are limited separately: 50 experience would be enough for rank 1, yet a
    // stored rank of -3 becomes 0 and is not worked out again from the experience.
    for (const Case& c : {Case{"50", "-3", 50, 0}, Case{"2147483647", "-2147483648", ScoreManager::kMaxExp, 0},
                          Case{"-40", "99", 0, top}}) {
        SCOPED_TRACE(c.exp + " / " + c.rank);
        {
            KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
            store.Set("Exp", c.exp);
            store.Set("Rank", c.rank);
        }
        ReloadAll();
        {
            engine::LogCapture log;
            MatchScene m;
            EXPECT_EQ(m.score->Exp(), c.expectedExp);
            EXPECT_EQ(m.score->Rank(), c.expectedRank);
            EXPECT_TRUE(log.Contains("is out of range"));
            m.ReachGame();
            m.Win(2);  // the first result reads the rank table and adds experience
            // In the second case the experience already stands at kMaxExp, so the 130 from this
            // win must not carry it past the limit.
            EXPECT_GE(m.score->Exp(), c.expectedExp);
            EXPECT_LE(m.score->Exp(), ScoreManager::kMaxExp);
            EXPECT_LE(m.score->Rank(), top);
        }
        ReloadAll();
        const auto file = IndependentDecoder::StoreFile(dir.path(), "DefaultKVS");
        ASSERT_TRUE(file.has_value());
        const std::string keys = (*file)["keys"].dump(), values = (*file)["values"].dump();
        EXPECT_NE(keys.find("Rank.corrupt-"), std::string::npos) << keys;
        // The quotes are part of the search text, so a rank such as 99 is not found inside a
        // longer number.
        EXPECT_NE(values.find("\"" + c.rank + "\""), std::string::npos) << "the stored rank is kept: " << values;
        Wipe();
    }
}

TEST_F(Experience, DeleteDataEmptiesTheStore) {
    MatchScene m;
    m.score->AddExp(100);
    // Saving first gives DeleteData an Exp entry to remove.
    m.score->SaveScore();
    m.score->DeleteData();
    EXPECT_FALSE(KeyValueStore::Get("DefaultKVS").HasKey("Exp"));
}

TEST(RankIconsTest, OutOfRangeRanksClampToTheEndsAndEachIconIsDrawnOnceWhenFirstAskedFor) {
    testing_support::HeadlessApp app;
    RankIcons& icons = app.scene().CreateGameObject("RankIcons").AddComponent<RankIcons>();
    // Before SetIcons is called there is nothing to draw with, and the answer is an empty sprite.
    EXPECT_EQ(icons.GetImageFromIdx(3), engine::Sprite{});
    std::vector<int> drawn;
    // The texture number is rank + 1, so it tells which icon was returned: -1 is clamped to 0 and
    // gives 1, while 99 is clamped to 44 and gives 45.
    icons.SetIcons(45, [&drawn](int rank) {
        drawn.push_back(rank);
        return engine::Sprite{static_cast<engine::TextureId>(rank + 1)};
    });
    EXPECT_TRUE(drawn.empty()) << "nothing is drawn before it is asked for";
    struct Row {
        int rank;
        engine::TextureId texture;
    };
    for (Row row : {Row{-1, 1}, Row{0, 1}, Row{17, 18}, Row{44, 45}, Row{99, 45}})
        EXPECT_EQ(icons.GetImageFromIdx(row.rank).texture, row.texture) << row.rank;
    // Five requests lead to three drawings, since -1 shares the icon of 0 and 99 that of 44. The
    // cache therefore goes by the clamped rank.
    EXPECT_EQ(drawn, (std::vector<int>{0, 17, 44})) << "each icon drawn once, when first asked for";
}

}  // namespace
}  // namespace progression_test
