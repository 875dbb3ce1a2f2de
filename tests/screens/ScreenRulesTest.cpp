// The screens' rules as tables: the title's start decision, the matching reveal pauses, the streak
// words, the result's header colours and star counts, the roulette's weighted draw, the button
// body colour.
#include <gtest/gtest.h>

#include "config/GameConfigGroup.h"
#include "config/Utils.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "screens/BreathButton.h"
#include "screens/EffectButton.h"
#include "screens/InGameUI.h"
#include "screens/MatchingUI.h"
#include "screens/ResultUI.h"
#include "screens/RouletteUI.h"
#include "screens/ScreenText.h"
#include "screens/TitleUI.h"

namespace {
constexpr std::int64_t kDay = Utils::DAY_IN_MILLIS;
// Noon of day 20000, with days starting at whole multiples of kDay, so times up to twelve hours
// earlier belong to the same day.
constexpr std::int64_t kNoon = 20000 * kDay + 12 * Utils::HOUR_IN_MILLIS;
}  // namespace

// The silence lasts for the calendar day in which it was set, not for 24 hours. Silenced at 00:00,
// the question is still held back 23:59:59.999 later; silenced at noon, it returns after only
// twelve hours, because kNoon + kDay / 2 is the first millisecond of the next day. A silenced time
// of 0 falls on day 0, long past, and so holds nothing back.
TEST(TitleStart, AsksOnlyAfterTwoFailuresWithoutASpareLifeUnlessSilencedToday) {
    struct Case {
        int lives, fails;
        std::int64_t silenced, now;
        bool asks;
        const char* why;
    };
    const Case cases[] = {
        {0, 1, 0, kNoon, false, "one failure starts at once"},
        {0, 2, 0, kNoon, true, "two failures and no life ask"},
        {0, 7, 0, kNoon, true, "more failures ask too"},
        {1, 5, 0, kNoon, false, "a spare life never asks"},
        {0, 2, kNoon - 3 * Utils::HOUR_IN_MILLIS, kNoon, false, "silenced this morning"},
        {0, 2, 20000 * kDay, 20000 * kDay + kDay - 1, false, "silenced at 00:00, asked at 23:59:59.999"},
        {0, 2, kNoon, kNoon + kDay / 2, true, "silenced before midnight, asked after it"},
        {0, 2, kNoon - kDay, kNoon, true, "silenced yesterday"},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleUI::NeedsConfirm(c.lives, c.fails, c.silenced, c.now), c.asks) << c.why;
}

TEST(TitleStart, TheTutorialCardShowsWhileTheGamesPlayedAreBelowTheConfiguredCount) {
    // The count as the remote configuration sends it, read by the same reader as a download.
    const auto variant = [](const char* document) -> std::optional<GameConfig> {
        const std::optional<GameConfigGroup> group = GameConfigGroup::Read(engine::Json::parse(document));
        return group ? group->GetConfigByLabel("_Default") : std::nullopt;
    };
    const std::optional<GameConfig> three = variant(R"({"configs":[{"tutorialsGameCount":3}]})");
    const std::optional<GameConfig> zero = variant(R"({"configs":[{"tutorialsGameCount":0}]})");
    const std::optional<GameConfig> unset = variant(R"({"configs":[{"adOn":false}]})");
    const std::optional<GameConfig> wrongType = variant(R"({"configs":[{"tutorialsGameCount":"5"}]})");
    // A document that gave no configuration would otherwise pass for the "no configuration loaded"
    // case, which expects no card for a different reason.
    ASSERT_TRUE(three && zero && unset && wrongType);
    struct Case {
        // Refers to one of the optionals above. The std::nullopt row binds to a temporary instead,
        // which lives as long as the array because brace initialization of an aggregate extends
        // its lifetime.
        const std::optional<GameConfig>& config;
        int games;
        bool card;
        const char* why;
    };
    const Case cases[] = {
        {three, 0, true, "configured 3: a first game"},
        {three, 2, true, "configured 3: one below"},
        {three, 3, false, "configured 3: at the count"},
        {three, 4, false, "configured 3: past it"},
        {zero, 0, false, "configured 0: never"},
        {unset, 0, true, "the member left out keeps the built-in 1: a first game"},
        {unset, 1, false, "the built-in 1: after one game"},
        {wrongType, 0, true, "a mistyped count keeps the built-in 1"},
        {wrongType, 1, false, "a mistyped count is not read as 5"},
        {std::nullopt, 0, false, "no configuration loaded: no card"},
    };
    for (const Case& c : cases) EXPECT_EQ(TutorialPanel::IsNewPlayer(c.games, c.config), c.card) << c.why;
}

TEST(MatchingReveal, PausesGrowWithTheSquareOfTheDrawFromOneHundredthToOnePointFourOne) {
    // The pairs fit 0.01 + 1.4 * r * r: a draw of 0.5 gives 0.01 + 0.35 = 0.36, and 0.1 gives 0.01
    // + 0.014 = 0.024. Low draws therefore bunch the pauses near the short end.
    const std::pair<double, double> cases[] = {{0, 0.01}, {0.5, 0.36}, {1, 1.41}, {0.1, 0.024}};
    for (auto [r, wait] : cases) EXPECT_NEAR(MatchingUI::RevealWait(r), wait, 1e-9) << r;
}

TEST(KillStreak, WordsByThePlayersKillCount) {
    // A single kill earns no word; from six kills on the word stays the same, however high the
    // count.
    const std::pair<int, std::string> cases[] = {{0, ""},     {1, ""},     {2, "双杀"},  {3, "三杀"},
                                                 {4, "四杀"}, {5, "五杀"}, {6, "超神"}, {7, "超神"}, {40, "超神"}};
    for (const auto& [kills, word] : cases) EXPECT_EQ(InGameUI::StreakWord(kills), word) << kills;
}

TEST(ResultHeader, ColourByPlaceAndStarsByExperience) {
    // Places count from 1 and colour indexes from 0; from fourth place down the places tested
    // share index 3.
    const std::pair<int, int> colours[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {10, 3}};
    for (auto [place, index] : colours) EXPECT_EQ(ResultUI::HeaderColorIndex(place), index) << place;
    // The star count follows the experience but is held between 1 and 31, so even 0 experience
    // shows one star and 50 shows no more than 31.
    const std::pair<int, int> stars[] = {{0, 1}, {1, 1}, {2, 2}, {30, 30}, {31, 31}, {32, 31}, {50, 31}};
    for (auto [exp, count] : stars) EXPECT_EQ(ResultUI::StarCount(exp), count) << exp;
}

TEST(RouletteDraw, TheFirstEntryWhoseShareReachesTheDrawWinsAndAShortTableFallsBackToTheFirst) {
    std::vector<RewardData> wheel(3);
    wheel[0].probability = 0.5f;
    wheel[1].probability = 0.3f;
    wheel[2].probability = 0.2f;
    RouletteUI::Accumulate(wheel);
    // The accumulated value is the sum of the shares before the entry, not including its own: 0.5
    // + 0.3 for the third. It marks where the entry's slice begins.
    EXPECT_FLOAT_EQ(wheel[2].accumulationProb, 0.8f);
    // An entry wins when its start plus its own share is at least the draw, so a draw on a border
    // goes to the earlier slice: 0.5 picks entry 0, 0.5001 picks entry 1, and 0.8 still picks
    // entry 1.
    const std::pair<float, std::size_t> draws[] = {{0.0f, 0}, {0.5f, 0}, {0.5001f, 1}, {0.8f, 1}, {0.95f, 2}, {1.0f, 2}};
    for (auto [p, index] : draws) EXPECT_EQ(RouletteUI::Choose(wheel, p), index) << p;

    std::vector<RewardData> shortWheel(3);
    shortWheel[0].probability = 0.4f;
    shortWheel[1].probability = 0.3f;
    shortWheel[2].probability = 0.2f;
    RouletteUI::Accumulate(shortWheel);
    // The last slice ends at 0.7 + 0.2 = 0.9, so no entry reaches 0.95 and the first one is
    // returned.
    EXPECT_EQ(RouletteUI::Choose(shortWheel, 0.95f), 0u) << "the table adds up to 0.9";

    // The wheel never rests in the outer tenth of the chosen slice.
    EXPECT_FLOAT_EQ(RouletteUI::TargetAngle(wheel[1], 0.1f), 180 + 108 * 0.1f);
    // The second slice starts at 0.5 * 360 = 180 degrees and spans 0.3 * 360 = 108, so the two
    // draws stop at 190.8 and 277.2 degrees.
    EXPECT_FLOAT_EQ(RouletteUI::TargetAngle(wheel[1], 0.9f), 180 + 108 * 0.9f);
}

TEST(EffectButtonLook, TheBodyIsTheCapDarkenedWithATouchOfBlue) {
    // A white opaque cap lets the factors be read straight from the result; the alpha comes out at
    // 0.93 as well, so the body is slightly translucent.
    const engine::Color body = EffectButton::BodyColor({1, 1, 1, 1});
    EXPECT_FLOAT_EQ(body.r, 0.8f);
    EXPECT_FLOAT_EQ(body.g, 0.8f);
    EXPECT_FLOAT_EQ(body.b, 0.93f);
    EXPECT_FLOAT_EQ(body.a, 0.93f);
}

TEST(BreathButtonPulse, AFullPulseFromOneToMaxAndBackTakesFourTenthsOfASecond) {
    engine::Scene scene;
    engine::GameObject& g = scene.CreateGameObject("Button");
    BreathButton& breath = g.AddComponent<BreathButton>();
    // Time until it turns at the top, then until it turns at the bottom again, in 10 ms steps.
    int up = 0, down = 0;
    while (breath.direction > 0 && up < 100) breath.Step(0.01f), ++up;
    // The scale must sit on the limit when the direction turns, so a step that overshoots may not
    // leave it above 1.1.
    EXPECT_NEAR(breath.currentScale, 1.1f, 1e-4f);
    while (breath.direction < 0 && down < 100) breath.Step(0.01f), ++down;
    // A pulse of 0.4 s is 40 steps of 10 ms. The tolerance leaves room for two extra steps, one at
    // each turn, and the limit of 100 in the loops ends them if the direction never changes.
    EXPECT_NEAR((up + down) * 0.01f, 0.4f, 0.021f);
    EXPECT_NEAR(breath.currentScale, 1.0f, 1e-4f);
    EXPECT_NEAR(g.transform().localScale().x, 1.0f, 1e-4f);
}

// Placeholders filled into a reused line: every mark of the slot, other slots left, a value that
// looks like a mark not filled again, and what the line held before gone.
TEST(ScreenText, FormatIntoFillsEveryMarkOfItsSlotOverTheOldLine) {
    struct Case {
        const char* pattern;
        const char* value;
        int slot;
        const char* expected;
    };
    for (const Case& c : {Case{"击杀:{0}", "12", 0, "击杀:12"}, Case{"{0}/{0}", "7", 0, "7/7"},
                          Case{"{0} by {1}", "Ann", 1, "{0} by Ann"}, Case{"<{0}>", "{0}", 0, "<{0}>"},
                          Case{"no mark", "9", 0, "no mark"}, Case{"{0}", "", 0, ""}}) {
        // The old text is longer than each expected result, so any part of it left behind would
        // show in the comparison.
        std::string line = "a much longer line that was shown before";
        screens::FormatInto(line, c.pattern, std::string_view(c.value), c.slot);
        EXPECT_EQ(line, c.expected) << c.pattern;
    }
    std::string counter;
    // With no slot given, {0} is the one filled. The plus sign belongs to the pattern, so a
    // negative number keeps its own sign after it.
    screens::FormatInto(counter, "Exp: +{0}(x2)", -45);
    EXPECT_EQ(counter, "Exp: +-45(x2)");
    EXPECT_EQ(screens::Format("{0} 击杀", 3), "3 击杀");
}
