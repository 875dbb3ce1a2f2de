#include "config/EvalUtils.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

const EvalValues kMatch = {
    {"totalGames", 5},
    {"totalWin", 2},
    {"lastShowElapsed", std::int64_t{40}},
    {"win", true},
};

// The RAND the next evaluation will draw after seeding with `seed`.
int NextRand(std::uint64_t seed) {
    engine::Random::Seed(seed);
    int r = engine::Random::Range(0, 100);
    engine::Random::Seed(seed);
    return r;
}

struct Case {
    const char* text;
    bool expected;
};

class EvalTrueFalse : public testing::TestWithParam<Case> {};

TEST_P(EvalTrueFalse, Evaluates) {
    engine::Log::SetQuiet(true);
    EvalResult r = EvalUtils::EvalExpression(GetParam().text, kMatch);
    ASSERT_TRUE(r.ok()) << GetParam().text << ": " << r.error;
    EXPECT_EQ(*r.value, GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EvalTrueFalse,
    testing::Values(
        // The default condition, literals and conversion of the result.
        Case{"true", true}, Case{"FALSE", false}, Case{"1", true}, Case{"0", false}, Case{"0.5", true},
        Case{"'TRUE'", true}, Case{"'false'", false},
        // `win` three ways, and the rewritten `!`.
        Case{"win", true}, Case{"win = True", true}, Case{"Not Not win", true}, Case{"!win && RAND < 100", false},
        Case{"!!win", true}, Case{"win <> false", true},
        // Names ignore letter case; keywords too; brackets quote a name.
        Case{"TOTALGAMES = 5", true}, Case{"[totalGames] = 5 aNd WIN", true},
        // Not binds more weakly than a comparison.
        Case{"Not totalGames > 3", false}, Case{"Not totalGames > 9", true},
        // And before Or; parentheses regroup.
        Case{"true Or true And false", true}, Case{"(true Or true) And false", false},
        Case{"false And false Or true", true},
        // Arithmetic levels: * and / above %, % above + and -, unary minus strongest.
        Case{"2 + 3 * 4 = 14", true}, Case{"10 - 4 - 3 = 3", true}, Case{"2 * 7 % 4 = 2", true},
        Case{"7 % 2 * 3 = 1", true}, Case{"1 + 7 % 4 = 4", true}, Case{"-2 * -3 = 6", true}, Case{"7 / 2 = 3.5", true},
        Case{"-7 % 3 = -1", true}, Case{"7.5 % 2 = 1.5", true},
        // Numbers compare by value whatever their width; 64-bit values and literals.
        Case{"lastShowElapsed > 30", true}, Case{"lastShowElapsed = 40.0", true}, Case{"lastShowElapsed < 40.5", true},
        Case{"lastShowElapsed > 2147483648", false}, Case{"2147483648 > 2147483647", true},
        Case{"2147483647 + 1 = 2147483648", true}, Case{"9223372036854775807 > 9223372036854775806.0", false},
        Case{"9223372036854775807 < 1e19", true}, Case{"1e3 = 1000", true},
        // Texts: joined with +, compared ignoring case, quotes doubled.
        Case{"'ab' + 'c' = 'ABC'", true}, Case{"'a' < 'B'", true}, Case{"'it''s' = 'IT''S'", true},
        // In, Like, Between, Is Null.
        Case{"totalGames In (1, 3, 5)", true}, Case{"totalGames In (1, 2)", false}, Case{"win In (false, true)", true},
        Case{"'Snowball' Like 'snow*'", true}, Case{"'Snowball' Like '%BALL'", true}, Case{"'Snowball' Like '*ow*l'", true},
        Case{"'Snowball' Like 'ball*'", false}, Case{"'a*b' Like 'a[*]b'", true}, Case{"'axb' Like 'a[*]b'", false},
        Case{"totalGames Between 5 And 9", true}, Case{"totalGames Between 6 And 9 Or win", true},
        Case{"totalGames Between 1 + 1 And 2 * 2", false}, Case{"win Is Null", false}, Case{"Null Is Null", true},
        Case{"totalWin Is Not Null", true},
        // The configured form of the condition, with spaces around the operators.
        Case{"totalGames >= 3 && (lastShowElapsed > 30 || totalWin > 2)", true}));

struct ErrorCase {
    const char* text;
    const char* fragment;  // part of the expected error text
};

class EvalErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(EvalErrors, ReportsErrorInsteadOfGuessing) {
    engine::Log::SetQuiet(true);
    EvalResult r = EvalUtils::EvalExpression(GetParam().text, kMatch);
    EXPECT_FALSE(r.value.has_value()) << GetParam().text;
    EXPECT_NE(r.error.find(GetParam().fragment), std::string::npos) << GetParam().text << " gave: " << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EvalErrors,
    testing::Values(
        // `!=` is not an operator: the `!` is rewritten first.
        ErrorCase{"totalGames != 0", "unexpected 'Not'"},
        // Operators written tightly between names become part of one name.
        ErrorCase{"win&&win", "unknown name 'winAndwin'"}, ErrorCase{"unknown > 3", "unknown name 'unknown'"},
        ErrorCase{"RESULT", "unknown name 'RESULT'"}, ErrorCase{"", "unexpected end of text"},
        ErrorCase{"(win", "expected ')'"}, ErrorCase{"win)", "unexpected ')'"}, ErrorCase{"3 ==3", "unexpected '='"},
        ErrorCase{"'open", "unterminated text"}, ErrorCase{"[open", "unterminated name"}, ErrorCase{"1.", "digits after '.'"},
        ErrorCase{"1e+", "exponent"}, ErrorCase{"99999999999999999999", "integer too large"}, ErrorCase{"1e999", "out of range"},
        ErrorCase{"win ^ 2", "unexpected character '^'"}, ErrorCase{"totalGames In ()", "unexpected ')'"},
        ErrorCase{"totalGames Between 1 Or 2", "expected 'And'"}, ErrorCase{"win Is 3", "expected 'Null'"},
        // Types: nothing is converted on a guess.
        ErrorCase{"totalGames And win", "'And' needs booleans"}, ErrorCase{"Not 1", "'Not' needs booleans"},
        ErrorCase{"win > false", "no order"}, ErrorCase{"win = 1", "cannot compare a boolean with an integer"},
        ErrorCase{"'5' = 5", "cannot compare a text with an integer"}, ErrorCase{"totalGames = Null", "Is Null"},
        ErrorCase{"'a' - 'b'", "'-' needs numbers"}, ErrorCase{"1 Like '1'", "'Like' needs texts"},
        ErrorCase{"-'a' = 1", "'-' needs a number"}, ErrorCase{"'a' Like '[a'", "unterminated '['"},
        // Faults of arithmetic.
        ErrorCase{"totalGames / 0 > 1", "division by zero"}, ErrorCase{"totalGames % 0 > 1", "division by zero"},
        ErrorCase{"9223372036854775807 + 1 > 0", "integer overflow"}, ErrorCase{"1e300 * 1e300 > 0", "out of range"},
        // Results that are not truth values; a faulty branch fails even when the other would decide.
        ErrorCase{"'maybe'", "not a truth value"}, ErrorCase{"Null", "Null, not a truth value"},
        ErrorCase{"false And 1", "'And' needs booleans"}));

TEST(EvalUtils, WorkedExampleWithDrawnRand) {
    engine::Log::SetQuiet(true);
    const char* text = "totalGames >= 3 && lastShowElapsed > 30 && RAND < 50";
    // Look for seeds that draw each side of the threshold, then check the outcome follows RAND.
    bool sawHigh = false, sawLow = false;
    for (std::uint64_t seed = 1; seed < 200 && !(sawHigh && sawLow); ++seed) {
        int rand = NextRand(seed);
        EvalResult r = EvalUtils::EvalExpression(text, kMatch);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(*r.value, rand < 50) << "RAND " << rand;
        (rand < 50 ? sawLow : sawHigh) = true;
    }
    EXPECT_TRUE(sawHigh && sawLow);
}

TEST(EvalUtils, RandIsFreshEachCallAndInRange) {
    engine::Log::SetQuiet(true);
    for (std::uint64_t seed = 1; seed < 50; ++seed) {
        int expected = NextRand(seed);
        EvalResult r = EvalUtils::EvalExpression("RAND = " + std::to_string(expected) + " And rand Between 0 And 99", {});
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_TRUE(*r.value);
    }
}

TEST(EvalUtils, VariablesAreLoggedAndReservedNamesRefused) {
    engine::LogCapture log;
    ASSERT_TRUE(EvalUtils::EvalExpression("true", kMatch).ok());
    EXPECT_TRUE(log.Contains("key=lastShowElapsed, value=40"));
    EXPECT_TRUE(log.Contains("key=win, value=true"));

    EXPECT_NE(EvalUtils::EvalExpression("true", {{"Result", 1}}).error.find("reserved"), std::string::npos);
    EXPECT_NE(EvalUtils::EvalExpression("true", {{"rand", 1}}).error.find("reserved"), std::string::npos);
    // Two variables that differ only in case: the exact spelling wins, any other spelling is ambiguous.
    EvalValues twins = {{"win", true}, {"WIN", false}};
    EXPECT_TRUE(*EvalUtils::EvalExpression("win", twins).value);
    EXPECT_FALSE(*EvalUtils::EvalExpression("WIN", twins).value);
    EXPECT_NE(EvalUtils::EvalExpression("Win", twins).error.find("more than one"), std::string::npos);
}

std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

struct ChainCase {
    const char* name;
    std::string text;
    bool expected;
};

// A long run of one operator level is flat, not nested: it evaluates, however long.
class FlatChain : public testing::TestWithParam<ChainCase> {};

TEST_P(FlatChain, EvaluatesWithoutADepthLimit) {
    engine::Log::SetQuiet(true);
    EvalResult r = EvalUtils::EvalExpression(GetParam().text, kMatch);
    ASSERT_TRUE(r.ok()) << r.error.substr(0, 200);
    EXPECT_EQ(*r.value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlatChain,
    testing::Values(ChainCase{"Or201", Repeat("false Or ", 200) + "win", true},
                    ChainCase{"PlusOne5000", "0" + Repeat(" + 1", 5000) + " = 5000", true},
                    ChainCase{"PlusOne100k", "1" + Repeat("+1", 100000) + " = 100001", true},
                    ChainCase{"And100k", Repeat("win && ", 100000) + "totalGames > 6", false},
                    ChainCase{"MixedAdditive100k", "7" + Repeat(" - 1 + 1", 50000) + " = 7", true},
                    ChainCase{"Times100k", "2" + Repeat(" * 1", 100000) + " = 2", true},
                    ChainCase{"ChainsOfChains", Repeat("(1 + 1 + 1 = 3 And win) Or ", 20000) + "False", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Real nesting stays limited: an error, never a crash or an exhausted stack.
class DeepNesting : public testing::TestWithParam<ChainCase> {};

TEST_P(DeepNesting, IsAnErrorNotACrash) {
    engine::Log::SetQuiet(true);
    EvalResult r = EvalUtils::EvalExpression(GetParam().text, kMatch);
    EXPECT_NE(r.error.find("nested too deeply"), std::string::npos) << r.error.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeepNesting,
    testing::Values(ChainCase{"OpenParentheses", std::string(100000, '(') + "1", false},
                    ChainCase{"BalancedParentheses", std::string(300, '(') + "win" + std::string(300, ')'), false},
                    ChainCase{"Nots", std::string(100000, '!') + "win", false},
                    ChainCase{"Negations", Repeat("- ", 100000) + "1 = 1", false},
                    ChainCase{"RightNestedSums", Repeat("1 + (", 300) + "1" + std::string(300, ')') + " > 0", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EvalUtils, RealisticNestingIsFine) {
    EXPECT_TRUE(EvalUtils::EvalExpression(std::string(50, '(') + "win" + std::string(50, ')'), kMatch).ok());
    EXPECT_TRUE(*EvalUtils::EvalExpression(Repeat("Not (", 40) + "win" + std::string(40, ')'), kMatch).value);
}

}  // namespace
