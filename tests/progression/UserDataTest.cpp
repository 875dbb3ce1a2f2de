// The user statistics record: login days on the calendar clock, counters, coins, extension
// counters, the stored form read by an independent decoder, and damaged records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "progression/DateText.h"
#include "progression/UserDataManager.h"
#include "storage/CipherSettings.h"
#include "storage/IOUtility.h"
#include "tests/progression/IndependentDecoder.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

// Sets the process's time zone for a test; the previous one comes back at the end.
class ScopedTimeZone {
public:
    // Remembers TZ as it was before any call to Set. The text is copied because the pointer from
    // getenv may no longer be valid once setenv changes the variable.
    ScopedTimeZone() {
        const char* tz = std::getenv("TZ");
        had_ = tz != nullptr;
        if (tz) saved_ = tz;
    }
    // Puts TZ back and resets the wall clock, because the tests that use this class also give the
    // clock a source of their own, which must not reach the next test.
    ~ScopedTimeZone() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        // Changing the variable alone does not oblige the C library to reread its zone rules;
        // tzset makes it do so.
        tzset();
        engine::WallClock::Reset();
    }
    // May be called repeatedly, as once per row in the wall clock test: what comes back at the end
    // is still the value seen at construction.
    void Set(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    // Tells a TZ that was not set from one set to empty text, so the destructor knows whether to
    // restore the variable or remove it.
    bool had_ = false;
    std::string saved_;
};

class UserStatistics : public ProgressionTest {
protected:
    // Asked for anew at each use, so that no test keeps a reference across Wipe or ReloadAll.
    UserDataManager& users() { return UserDataManager::Instance(); }
};

TEST_F(UserStatistics, ConsecutiveLoginDaysFollowTheLocalCalendar) {
    // One login: the local time it happens at, what Login must return, and both day counters as
    // they must read afterwards.
    struct Step {
        const char* at;
        bool newDay;
        int total, continuous;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Dates count, not elapsed hours: two seconds across midnight make a second day, while nearly
    // 24 hours within one date make none. After a skipped day the total still grows, but the run
    // starts over: logins on the 24th, 25th and 27th give a total of 3 and a run of 1.
    const std::vector<Case> cases = {
        {"first start", {{"2026-12-24T10:00", true, 1, 1}}},
        {"same day twice", {{"2026-12-24T00:00", true, 1, 1}, {"2026-12-24T23:59:59", false, 1, 1}}},
        {"across midnight", {{"2026-12-24T23:59:59", true, 1, 1}, {"2026-12-25T00:00:01", true, 2, 2}}},
        {"a skipped day", {{"2026-12-24T10:00", true, 1, 1}, {"2026-12-25T10:00", true, 2, 2}, {"2026-12-27T09:00", true, 3, 1}}},
        // A clock set back counts no day, counts no day twice on its way forward again and leaves
        // the run of days unbroken; the stamp stays at the latest time seen.
        {"clock set back", {{"2026-12-24T10:00", true, 1, 1}, {"2026-12-22T10:00", false, 1, 1}, {"2026-12-23T10:00", false, 1, 1},
                            {"2026-12-24T11:00", false, 1, 1}, {"2026-12-25T10:00", true, 2, 2}}},
        {"clock set back a week", {{"2026-12-24T10:00", true, 1, 1}, {"2026-12-25T10:00", true, 2, 2}, {"2026-12-18T10:00", false, 2, 2},
                                   {"2026-12-26T10:00", true, 3, 3}}},
        {"a week", {{"2026-12-20T08:00", true, 1, 1}, {"2026-12-21T23:00", true, 2, 2}, {"2026-12-22T01:00", true, 3, 3},
                    {"2026-12-23T12:00", true, 4, 4}, {"2026-12-24T12:00", true, 5, 5}, {"2026-12-25T12:00", true, 6, 6},
                    {"2026-12-26T12:00", true, 7, 7}}},
    };
    for (const Case& c : cases) {
        // Each case expects its first login to give 1 and 1, so nothing may remain of the case
        // before it.
        Wipe();
        // The highest time reached so far in this case, which is what the stored stamp must show.
        // With the clock set back from the 24th at 10:00 to the 22nd the stamp stays at the 24th,
        // 10:00; a login on the 24th at 11:00 then moves it on, although that login counts no new
        // day.
        std::int64_t latest = 0;
        for (const Step& step : c.steps) {
            SetNow(step.at);
            latest = std::max(latest, At(step.at));
            EXPECT_EQ(users().Login(), step.newDay) << c.name << " at " << step.at;
            EXPECT_EQ(users().GetTotalLoginDays(), step.total) << c.name << " at " << step.at;
            EXPECT_EQ(users().GetContinuousLoginDays(), step.continuous) << c.name << " at " << step.at;
            EXPECT_EQ(users().Data().lastLongDateString, DateText::Format(latest)) << c.name;
        }
    }
}

// The wall clock in a zone with daylight saving: local days stay whole across both changes.
TEST_F(UserStatistics, LoginDaysAcrossDaylightSavingChanges) {
    ScopedTimeZone zone;
    zone.Set("Europe/Berlin");
    Utils::SetClock(nullptr);  // the calendar clock itself
    // Static, so that the lambda without captures can read it and it stays alive for as long as
    // the clock may call that lambda.
    static std::int64_t utc = 0;
    engine::WallClock::SetSource([] { return utc; });
    struct Step {
        std::int64_t utcSeconds;  // instants around 2026-03-29 01:00 UTC (02:00 → 03:00 local)
        const char* local;
        int total, continuous;
    };
    // 2026-03-28 23:30 local (+01:00), then 2026-03-29 03:30 local (+02:00): one day later, one
    // hour less than usual; then 2026-10-25, when 03:00 goes back to 02:00.
    for (Step step : {Step{1774737000, "2026-03-28T23:30:00", 1, 1}, Step{1774747800, "2026-03-29T03:30:00", 2, 2},
                      Step{1774823400, "2026-03-30T00:30:00", 3, 3}, Step{1792888200, "2026-10-25T02:30:00", 4, 1},
                      Step{1792891800, "2026-10-25T02:30:00", 4, 1}, Step{1792969200, "2026-10-26T00:00:00", 5, 2}}) {
        // The steps are given in seconds, while the clock source delivers milliseconds.
        utc = step.utcSeconds * 1000;
        // The local reading is checked before the login, so a wrong zone offset shows up as itself
        // and not only as a wrong day count.
        EXPECT_EQ(DateText::Format(Utils::CurrentTimeMillis()), step.local) << step.utcSeconds;
        // The first three logins span exactly 24 hours of real time (10800 + 75600 s) yet fall on
        // three local dates, so they count three days. The two October logins at 02:30 are 3600 s
        // apart and read alike, so the second adds nothing. The long gap before them ends the run,
        // which is why it reads 1 there.
        users().Login();
        EXPECT_EQ(users().GetTotalLoginDays(), step.total) << step.local;
        EXPECT_EQ(users().GetContinuousLoginDays(), step.continuous) << step.local;
    }
}

TEST_F(UserStatistics, InitStampsTheFirstLoginOnceAndSavesIt) {
    users().ResetData();
    EXPECT_EQ(users().Data().FirstLoginDate(), DateText::kMinValue);
    // Cleared before both calls of Init, so that each one does its work as at a new start of the
    // game.
    users().IsInitialized = false;
    users().Init();
    EXPECT_EQ(users().Data().firstLongDateString, "2026-12-24T10:00:00");
    // A later date before the second Init: if the first login were stamped again, it would now
    // read the 30th.
    SetNow("2026-12-30T10:00");
    // Reloading makes the next check depend on the stored record and not on what the first Init
    // left in memory.
    ReloadAll();
    users().IsInitialized = false;
    users().Init();
    EXPECT_EQ(users().Data().firstLongDateString, "2026-12-24T10:00:00");
    // From the 24th to the 30th, both at 10:00, is six whole days.
    EXPECT_EQ(users().GetTimeSpanFromInstall(), std::chrono::hours(24 * 6));
}

TEST_F(UserStatistics, GameCountersRefuseNegativeDeltasAndIgnoreZero) {
    users().IncrementGamePlayCount(2);
    users().IncrementContinueCount(1);
    // Taken after the accepted increments. The comparison at the end of the test shows that none
    // of the refused or ignored calls changed the stored record.
    const auto saved = IndependentDecoder::PreferenceRecord(dir.path(), "UserData");
    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and could not share one braced list.
    for (auto call : {+[](UserDataManager& u) { u.IncrementGamePlayCount(-1); },
                      +[](UserDataManager& u) { u.IncrementContinueCount(-3); }}) {
        try {
            call(users());
            ADD_FAILURE() << "a negative delta was taken";
        } catch (const std::invalid_argument& e) {
            // The exact wording is part of the expectation.
            EXPECT_STREQ(e.what(), "Must greater than 0");
        }
    }
    users().IncrementGamePlayCount(0);
    users().IncrementContinueCount(0);
    // The tournament counter treats a negative delta differently from the two above: it ignores it
    // without throwing.
    users().IncrementTournamentPlayCount(-2);
    EXPECT_EQ(users().GetTotalGames(), 2);
    EXPECT_EQ(users().GetCurrentGames(), 2);
    EXPECT_EQ(users().GetTotalContinues(), 1);
    EXPECT_EQ(users().getTournamentTimes(), 0);
    EXPECT_EQ(IndependentDecoder::PreferenceRecord(dir.path(), "UserData"), saved);
}

TEST_F(UserStatistics, ScoresParametersAndCoins) {
    // The result says whether the score is a new best. Each call also counts one game and adds its
    // second argument to the continues, so 30 with 2 and then 10 with 0 give a total score of 40,
    // two continues and two games.
    EXPECT_TRUE(users().RegisterScore(30, 2));
    EXPECT_FALSE(users().RegisterScore(10, 0));
    EXPECT_EQ(users().GetBestScore(), 30);
    EXPECT_EQ(users().GetTotalScore(), 40);
    EXPECT_EQ(users().GetTotalContinues(), 2);
    EXPECT_EQ(users().GetTotalGames(), 2);

    // The best and total values are those expected after the row is registered, so the order of
    // the rows matters.
    struct Row {
        const char* key;
        int param;
        BestIs rule;
        bool better;
        int best, total;
    };
    // Every value goes into the total, better or not: 3 + 2 + 7 = 12 for "kill". Under Least the
    // first 50 counts as better, although a key without values reads as 0; that 0 is no record to
    // beat.
    for (Row row : {Row{"kill", 3, BestIs::Highest, true, 3, 3}, Row{"kill", 2, BestIs::Highest, false, 3, 5},
                    Row{"kill", 7, BestIs::Highest, true, 7, 12}, Row{"time", 50, BestIs::Least, true, 50, 50},
                    Row{"time", 40, BestIs::Least, true, 40, 90}, Row{"time", 60, BestIs::Least, false, 40, 150}}) {
        EXPECT_EQ(users().RegisterParameter(row.key, row.param, row.rule), row.better) << row.key << row.param;
        EXPECT_EQ(users().GetBestValue(row.key), row.best);
        EXPECT_EQ(users().GetTotalValue(row.key), row.total);
    }
    EXPECT_EQ(users().GetBestValue("none"), 0);
    // Asking for "none" just before has not added it to the keys.
    EXPECT_EQ(users().ExtensionValueKeys(), (std::vector<std::string>{"kill", "time"}));
    // The values stand in the order of the keys: 7 belongs to "kill", 40 to "time".
    EXPECT_EQ(users().BestExtensionValue(), (std::vector<int>{7, 40}));

    VirtualCoin& gold = users().GetVirtualCoin("gold");
    int changes = 0;
    auto sub = gold.OnChanged().Subscribe([&] { ++changes; });
    users().EarnVirtualCoin(gold, 50);
    // Both refused purchases below, one coin too many and an amount of zero, must leave this
    // record as it is.
    const auto saved = IndependentDecoder::PreferenceRecord(dir.path(), "UserData");
    EXPECT_FALSE(users().SpendVirtualCoin(gold, 51));
    EXPECT_FALSE(users().SpendVirtualCoin(gold, 0));
    EXPECT_EQ(IndependentDecoder::PreferenceRecord(dir.path(), "UserData"), saved);
    // The coin is looked up by key again, and the reference taken earlier must show the result:
    // both lead to the same coin.
    EXPECT_TRUE(users().SpendVirtualCoin(users().GetVirtualCoin("gold"), 20));
    EXPECT_EQ(gold.current, 30);
    // Spending lowers only the current amount; the accumulated one keeps everything ever earned.
    EXPECT_EQ(gold.accumulation, 50);
    // One notice for earning 50 and one for spending 20; the refused purchases send none.
    EXPECT_EQ(changes, 2);

    ReloadAll();
    EXPECT_EQ(users().GetVirtualCoin("gold").current, 30);
    EXPECT_EQ(users().GetTotalValue("time"), 150);
    EXPECT_EQ(users().GetCurrentGames(), 0);  // counted per run, not stored
}

TEST_F(UserStatistics, TheStoredRecordHasTheMembersInOrderUnderItsEncryptedKey) {
    users().Login();
    users().IncrementTotalWinCount();
    users().RegisterParameter("kill", 4, BestIs::Highest);
    // Put into the list directly, so the coin has no amounts yet and SaveData has to be called by
    // hand to store it.
    users().Data().VirtualCoins.emplace_back("gold");
    users().SaveData();
    const auto record = IndependentDecoder::PreferenceRecord(dir.path(), "UserData");
    ASSERT_TRUE(record.has_value());
    std::vector<std::string> members;
    // The expected names are not in alphabetical order, so the check relies on the decoded record
    // keeping its members in stored order.
    for (const auto& [name, value] : record->items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{
                           "TotalGames", "TotalLoginDays", "ContinuousLoginDays", "firstLongDateString",
                           "lastLongDateString", "BestScore", "TotalScore", "TotalContinues", "ExtensionValueKeys",
                           "ExtensionValues", "VirtualCoins", "tournamentTimes", "currentTournamentLevel",
                           "lastTournamentLevelSuccessTime", "tournamentResetCDTime", "tournamentDoubleExpStartTime",
                           "tournamentBonus", "startGameNotPromptTime", "lastShowInterstitialTime", "totalWin"}));
    EXPECT_EQ((*record)["lastLongDateString"], "2026-12-24T10:00:00");
    EXPECT_EQ((*record)["totalWin"], 1);
    // Comparing the written text also fixes the order of the members inside the nested objects.
    EXPECT_EQ((*record)["ExtensionValues"].dump(), R"([{"Best":4,"Total":4}])");
    EXPECT_EQ((*record)["VirtualCoins"].dump(), R"([{"key":"gold","accumulation":0,"current":0}])");
}

TEST(DateTextTest, WritesIsoAndReadsTheOlderLocaleForms) {
    struct Row {
        const char* text;
        const char* iso;  // nullptr: does not read
    };
    // With slashes the month is read first, unless the first number cannot be a month: 24/12/2026
    // is read day first, and 13/13/2026 fits neither way. On the 12-hour clock 12 AM is hour 0 and
    // 1 PM is 13, while 13:05 PM is refused. The 30th of February is refused too, not carried over
    // into March.
    for (Row row : {Row{"2026-12-24T13:05:09", "2026-12-24T13:05:09"}, Row{"2026-12-24 13:05", "2026-12-24T13:05:00"},
                    Row{"12/24/2026 1:05:09 PM", "2026-12-24T13:05:09"}, Row{"12/24/2026 12:00:00 AM", "2026-12-24T00:00:00"},
                    Row{"1/1/0001 12:00:00 AM", "0001-01-01T00:00:00"}, Row{"24.12.2026 13:05:09", "2026-12-24T13:05:09"},
                    Row{"2026/12/24 13:05:09", "2026-12-24T13:05:09"}, Row{"24/12/2026 13:05:09", "2026-12-24T13:05:09"},
                    Row{"0001/1/1 0:00:00", "0001-01-01T00:00:00"}, Row{"2026-02-30T10:00:00", nullptr},
                    Row{"13/13/2026 10:00", nullptr}, Row{"yesterday", nullptr}, Row{"", nullptr},
                    Row{"12/24/2026 13:05 PM", nullptr}}) {
        auto parsed = DateText::Parse(row.text);
        if (!row.iso) {
            EXPECT_FALSE(parsed.has_value()) << row.text;
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << row.text;
        EXPECT_EQ(DateText::Format(*parsed), row.iso) << row.text;
    }
    EXPECT_EQ(DateText::MinValueText(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateText::Parse(DateText::MinValueText()), DateText::kMinValue);
}

TEST_F(UserStatistics, AnOldDateFormIsReadAndAnUnreadableOneIsNeverButKept) {
    // Saved past the manager, so that the record holds date texts which the manager itself would
    // not write. The same object is changed and saved again further down, still with totals of 4
    // and 3.
    UserData old;
    old.TotalLoginDays = 4;
    old.ContinuousLoginDays = 3;
    old.lastLongDateString = "12/23/2026 9:15:00 PM";
    IOUtility::SaveEncryptedObject("UserData", old);
    ReloadAll();
    users().Login();
    // The evening of the 23rd is the day before the fixture's 24th, so the run grows from 3 to 4.
    EXPECT_EQ(users().GetContinuousLoginDays(), 4);

    old.lastLongDateString = "dimanche 23 décembre";
    old.firstLongDateString = "??";
    IOUtility::SaveEncryptedObject("UserData", old);
    ReloadAll();
    // Capturing starts after the reload, so the warning looked for has to come from reading the
    // date.
    engine::LogCapture log;
    EXPECT_EQ(users().Data().LastLoginDate(), DateText::kMinValue);
    EXPECT_TRUE(log.Contains("dimanche 23 décembre"));
    EXPECT_EQ(users().GetTotalLoginDays(), 4);
    EXPECT_EQ(users().Data().firstLongDateString, "??");  // left as it was until rewritten
    users().Login();
    EXPECT_EQ(users().GetTotalLoginDays(), 5);
    // With the last login taken as never, today is a new day but follows on from none: the total
    // goes from 4 to 5, the run starts at 1.
    EXPECT_EQ(users().GetContinuousLoginDays(), 1);
}

TEST_F(UserStatistics, ADamagedRecordKeepsWhatReadsAndIsSetAside) {
    struct Case {
        const char* name;
        std::string json;
        int totalGames, loginDays;
    };
    // A member of the wrong type loses only itself: the 9 login days beside it survive. Truncated
    // text is no JSON at all, so even the complete 12 before the cut is lost.
    const std::vector<Case> cases = {
        {"a member of the wrong type", R"({"TotalGames":"many","TotalLoginDays":9,"totalWin":2})", 0, 9},
        {"a missing member", R"({"TotalGames":12})", 12, 0},
        {"truncated", R"({"TotalGames":12,"TotalLoginDa)", 0, 0},
        {"not an object", R"([1,2,3])", 0, 0},
    };
    for (const Case& c : cases) {
        Wipe();
        const IndependentDecoder prefs(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
        // Name and value are both encrypted by the independent decoder, so the damaged text is
        // planted without the game's own writing code.
        engine::Prefs::SetString(prefs.Encrypt("UserData"), prefs.Encrypt(c.json));
        engine::Prefs::Save();
        engine::LogCapture log;
        ReloadAll();
        EXPECT_EQ(users().GetTotalGames(), c.totalGames) << c.name;
        EXPECT_EQ(users().GetTotalLoginDays(), c.loginDays) << c.name;
        // A missing member is no damage: it takes its default, and no copy of the record is set
        // aside.
        const bool complete = std::string_view(c.name) == "a missing member";
        EXPECT_EQ(log.Contains("kept as"), !complete) << c.name;
        // Playing on must work after the damage: the next game is saved over the record and
        // survives a reload, giving 13 for the case that kept 12 and 1 for those that lost the
        // count.
        users().IncrementGamePlayCount(1);
        ReloadAll();
        EXPECT_EQ(users().GetTotalGames(), c.totalGames + 1) << c.name;
    }
    // Undecryptable text: everything starts from defaults, and the text stays aside.
    Wipe();
    // The name is encrypted correctly so that the entry is found; only its value is unusable.
    engine::Prefs::SetString(IndependentDecoder(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt).Encrypt("UserData"),
                             "bm90IGNpcGhlcnRleHQ=");
    ReloadAll();
    EXPECT_EQ(users().GetTotalGames(), 0);
}

}  // namespace
}  // namespace progression_test

namespace progression_test {
namespace {

// --now: the calendar clock starts at a chosen local time and runs on from there.
TEST(WallClockTest, StartsAtTheChosenLocalTimeInAnyZone) {
    ScopedTimeZone zone;
    static std::int64_t utc = 1798000000000;  // an arbitrary instant
    engine::WallClock::SetSource([] { return utc; });
    struct Row {
        const char* tz;
        const char* start;
        const char* readsAs;  // after the start, and one hour later
        const char* hourLater;
    };
    for (Row row : {Row{"UTC", "2026-12-25T09:00:00", "2026-12-25T09:00:00", "2026-12-25T10:00:00"},
                    Row{"Asia/Shanghai", "2026-12-31T23:30:00", "2026-12-31T23:30:00", "2027-01-01T00:30:00"},
                    // Through the spring change: 01:30 + 1 h of real time reads 03:30.
                    Row{"Europe/Berlin", "2026-03-29T01:30:00", "2026-03-29T01:30:00", "2026-03-29T03:30:00"},
                    // A time the zone skips is taken after the gap.
                    Row{"Europe/Berlin", "2026-03-29T02:30:00", "2026-03-29T03:30:00", "2026-03-29T04:30:00"}}) {
        // The zone has to be in force before the start text is turned into an instant, since that
        // text is local time.
        zone.Set(row.tz);
        // Each row begins at the same instant again; the row before has moved it on by an hour.
        utc = 1798000000000;
        engine::WallClock::StartAt(*engine::WallClock::ParseIsoLocal(row.start));
        EXPECT_EQ(DateText::Format(engine::WallClock::LocalMillis()), row.readsAs) << row.tz << " " << row.start;
        // Only the underlying source moves. The chosen start must act as an offset to it, so the
        // local reading moves along.
        utc += Utils::HOUR_IN_MILLIS;
        EXPECT_EQ(DateText::Format(engine::WallClock::LocalMillis()), row.hourLater) << row.tz << " " << row.start;
    }
    // This reader is stricter than DateText::Parse: it wants ISO form with a time of day, refuses
    // the dotted form, and takes neither hour 24 nor a zone suffix.
    for (const char* bad : {"2026-12-25", "25.12.2026 09:00", "2026-13-01T00:00", "2026-12-25T24:00", "2026-12-25T09:00:00Z"})
        EXPECT_FALSE(engine::WallClock::ParseIsoLocal(bad).has_value()) << bad;
}

}  // namespace
}  // namespace progression_test
