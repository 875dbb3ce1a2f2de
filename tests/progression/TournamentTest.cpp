// The tournament ladder: wins climb, a loss or an hour run out resets with a cool-down until the
// next local midnight, the reward-video start, and the prizes.
#include <gtest/gtest.h>

#include "progression/SkinManager.h"
#include "progression/SnowballAchievement.h"
#include "progression/TournamentManager.h"
#include "progression/UserDataManager.h"
#include "progression/SkinCatalogue.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

class Ladder : public ProgressionTest {
protected:
    // Looked up on each call, so the tests that wipe the records read the new data and not a
    // reference from before.
    UserData& data() { return UserDataManager::Instance().Data(); }
};

TEST_F(Ladder, WinsClimbAndALossResetsWithACoolDownUntilMidnight) {
    MatchScene m(true);
    m.PlayLadderMatch(true);
    m.PlayLadderMatch(true);
    EXPECT_EQ(data().currentTournamentLevel, 2);
    // The clock stands still during the matches, so the stamp of the last win equals the current
    // time exactly.
    EXPECT_EQ(data().lastTournamentLevelSuccessTime, Now());
    EXPECT_FALSE(m.tournament->isChallengeCD());
    // One minute before local midnight, so the wait after the loss is exactly one minute, and at
    // 00:00:00 itself it is already over.
    SetNow("2026-12-24T23:59:00");
    m.PlayLadderMatch(false);
    EXPECT_EQ(data().currentTournamentLevel, 0);
    EXPECT_TRUE(m.tournament->isChallengeCD());
    EXPECT_EQ(Utils::formatLeftTime(m.tournament->getTournamentCDLeftTime()), "00:01:00");
    SetNow("2026-12-25T00:00:00");
    EXPECT_FALSE(m.tournament->isChallengeCD());
    EXPECT_NE(data().tournamentResetCDTime, 0);  // the stamp stays, it has just expired
}

TEST_F(Ladder, TheHourToPlayTheNextLevel) {
    struct Row {
        const char* openedAt;
        bool reset;
        const char* left;
    };
    // Each level is won at 10:00:00, and the hour excludes its end: at 10:59:59 one second is
    // left, while at 11:00:00 the ladder is already reset.
    for (Row row : {Row{"2026-12-24T10:59:59", false, "00:00:01"}, Row{"2026-12-24T11:00:00", true, ""},
                    Row{"2026-12-24T11:00:01", true, ""}}) {
        // Each row needs a ladder at level 0 with no cool-down, and the row before leaves one or
        // the other behind.
        Wipe();
        SetNow("2026-12-24T10:00:00");
        MatchScene m(true);
        EXPECT_EQ(m.tournament->CheckLevelTime(), std::nullopt);  // level 0 never counts down
        m.PlayLadderMatch(true);
        SetNow(row.openedAt);
        // More than a query: once the hour is over, this call itself resets the level and starts
        // the cool-down. No value can also mean level 0, so the level and the cool-down are
        // checked as well.
        const auto left = m.tournament->CheckLevelTime();
        EXPECT_EQ(!left.has_value(), row.reset) << row.openedAt;
        if (left) {
            EXPECT_EQ(Utils::formatLeftTime(*left), row.left);
        }
        EXPECT_EQ(data().currentTournamentLevel, row.reset ? 0 : 1) << row.openedAt;
        EXPECT_EQ(m.tournament->isChallengeCD(), row.reset) << row.openedAt;
    }
}

TEST_F(Ladder, TheCoolDownStartNeedsAWatchedVideo) {
    MatchScene m(true);
    m.tournament->resetLevel(true);
    // Without the ads' reward flow there is no video: nothing changes.
    m.Shift(StateManager::Tournament);
    m.tournament->StartGame();
    EXPECT_EQ(StateManager::current, &StateManager::Tournament);
    EXPECT_TRUE(m.tournament->isChallengeCD());
    std::string from;
    // Stands in for the ads and reports success at once, within the same call, so StartGame has
    // its answer before it returns.
    m.tournament->showRewardAd = [&](std::function<void()> success, std::function<void()>, std::string_view source) {
        from = source;
        success();
    };
    m.tournament->StartGame();
    EXPECT_EQ(from, "TournamentClearCD");
    EXPECT_EQ(StateManager::current, &StateManager::Matching);
    EXPECT_TRUE(m.rules->isTournament);
    // Buying out of the wait clears the stamp to 0, unlike a cool-down that runs out, where the
    // stamp stays.
    EXPECT_EQ(data().tournamentResetCDTime, 0);
}

TEST_F(Ladder, PrizesTheSkinFirstThenExperienceAndDoubleExperience) {
    MatchScene m(true);
    std::vector<std::string> messages;
    auto sub = m.tournament->OnBonusMessage.Subscribe([&](const std::string& text) { messages.push_back(text); });
    EXPECT_FALSE(m.tournament->getBonus());
    // All the wins happen at one fixed time, so the hour between levels never runs out.
    for (int i = 0; i < m.tournament->levelCount; ++i) m.PlayLadderMatch(true);
    EXPECT_TRUE(m.tournament->TopBeaten());
    const int expBefore = m.score->Exp();
    EXPECT_TRUE(m.tournament->getBonus());
    EXPECT_EQ(UserDataManager::Instance().getTournamentTimes(), 1);
    // The first prize is the skin alone, with no experience. Taking it also resets the ladder and
    // starts the cool-down, as the checks below show.
    EXPECT_EQ(m.score->Exp(), expBefore);
    User::Skin* prize = User::SkinCatalogue::Instance().GetTournamentSkin();
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(User::SkinCatalogue::Instance().GetSelectedSkin("Character"), prize);
    EXPECT_EQ(m.skins->currentSkin, prize);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(m.achievements->Find("tournament1")->IsAchieved());
    EXPECT_TRUE(m.tournament->isChallengeCD());
    EXPECT_EQ(data().currentTournamentLevel, 0);

    // Past the next midnight, so the cool-down from the first prize is over and the ladder can be
    // started without a video.
    SetNow("2026-12-25T09:00:00");
    for (int i = 0; i < m.tournament->levelCount; ++i) m.PlayLadderMatch(true);
    // Taken after the five wins, so the one extra first place can only come from the prize.
    const int topBefore = m.score->TopCount();
    EXPECT_TRUE(m.tournament->getBonus());
    // 5 * 110 = 550 for the wins and 2000 for the prize make 2550. The double experience starts
    // with the prize, so it does not touch the wins before it.
    EXPECT_EQ(m.score->Exp(), expBefore + 5 * 110 + 2000);  // five wins without kills, then the prize
    EXPECT_EQ(m.score->TopCount(), topBefore + 1);  // the last match's first place counts once more
    EXPECT_EQ(data().tournamentDoubleExpStartTime, Now());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(m.score->isTournamentDoubleExp());
}

// A clock set back is read as the latest time the record holds: the cool-down and the hour keep
// their length, and a spent double-experience day does not come back.
TEST_F(Ladder, AClockSetBackNeitherLengthensTheWaitsNorBringsBackDoubleExperience) {
    MatchScene m(true);
    SetNow("2026-12-24T10:00:00");
    m.PlayLadderMatch(true);
    // An hour before the win. Measured by the raw clock, two hours would be left; read as 10:00,
    // it is the full hour and no more.
    SetNow("2026-12-24T09:00:00");
    ASSERT_TRUE(m.tournament->CheckLevelTime().has_value());
    EXPECT_EQ(Utils::formatLeftTime(*m.tournament->CheckLevelTime()), "01:00:00");

    SetNow("2026-12-24T10:00:00");
    m.tournament->resetLevel(true);
    // The wait was set at 10:00 on the 24th and runs 14 hours to midnight. The raw clock, a day
    // earlier, would make it 38.
    SetNow("2026-12-23T10:00:00");
    EXPECT_TRUE(m.tournament->isChallengeCD());
    EXPECT_EQ(Utils::formatLeftTime(m.tournament->getTournamentCDLeftTime()), "14:00:00");

    data().tournamentDoubleExpStartTime = At("2026-12-24T09:00:00");
    // 25 hours after the double experience began, so its day is spent. The login leaves this as
    // the latest time the record holds.
    SetNow("2026-12-25T10:00:00");
    UserDataManager::Instance().Login();
    EXPECT_FALSE(m.score->isTournamentDoubleExp());
    // By the raw clock only three hours after the start, which would look active again; the time
    // held from the login keeps it spent.
    SetNow("2026-12-24T12:00:00");
    EXPECT_FALSE(m.score->isTournamentDoubleExp());
    EXPECT_EQ(UserDataManager::Instance().Now(), At("2026-12-25T10:00:00"));
}

}  // namespace
}  // namespace progression_test
