/*
 * Feeds whole configuration documents to ConfigValidator and compares the reported problems by
 * severity, path and part of the message. One large document proves that many faults are reported
 * in a single pass with nothing extra, and a table of small ones pins down single faults. The last
 * test holds the JSON files in the source tree to the same rules, so a new validator rule may call
 * for changes there too.
 */
#include "config/ConfigValidator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

using Severity = ConfigProblem::Severity;

struct Expected {
    Severity severity;
    const char* path;
    // Matched as a substring, so the wording around it may change without breaking the test.
    const char* fragment;
};

bool Has(const std::vector<ConfigProblem>& problems, const Expected& e) {
    for (const ConfigProblem& p : problems)
        if (p.severity == e.severity && p.path == e.path && p.message.find(e.fragment) != std::string::npos) return true;
    return false;
}

// Printed when a check fails, to show what was reported in place of the expected problem.
std::string Dump(const std::vector<ConfigProblem>& problems) {
    std::string all;
    for (const ConfigProblem& p : problems) all += p.ToString() + "\n";
    return all;
}

TEST(ConfigValidator, ReportsEachFaultWithItsPath) {
    engine::Log::SetQuiet(true);
    // Some entries are there to stay unreported, such as bannerID "77". "adon" is a separate
    // unknown member beside "adOn", as names are matched by case.
    const char* doc = R"({"configs":[
        {"userLabel":"A","labelRatio":60,"adOn":"yes","interstitialCondition":"totalGames != 0","adon":true,
         "adConfigs":[{"adID":"baidu","rewardID":"12x","bannerID":"77"},{"adID":""}]},
        {"userLabel":"A","labelRatio":-5,"aiRule":3,"commentOrder":1.5,"interstitialCondition":"win And totalGames > 'x'"},
        {"userLabel":"","minAttackAngle":"high","interstitialCondition":"lastShowElapsed > 2147483648 And unknownName"}],
        "extra":1})";
    std::vector<ConfigProblem> problems = ConfigValidator::Validate(doc);
    // The sum of 155 is 60 for the first variant, -5 for the second and 100 for the third, which
    // has no labelRatio and counts with the default. A negative weight is thus reported and still
    // added.
    const Expected expected[] = {
        {Severity::Error, "configs[0].adOn", "expected true or false, found \"yes\""},
        {Severity::Warning, "configs[0].adon", "unknown member"},
        {Severity::Warning, "extra", "unknown member"},
        {Severity::Error, "configs[0].interstitialCondition", "inequality is written <>"},
        {Severity::Error, "configs[0].adConfigs[0].rewardID", "'12x' is not a decimal integer"},
        {Severity::Error, "configs[0].adConfigs[1].adID", "is empty"},
        {Severity::Error, "configs[1].userLabel", "repeats an earlier variant's label"},
        {Severity::Error, "configs[1].labelRatio", "must not be negative"},
        {Severity::Warning, "configs[1].aiRule", "never shoots"},
        {Severity::Error, "configs[1].commentOrder", "expected a whole number"},
        {Severity::Error, "configs[1].interstitialCondition", "cannot compare an integer with a text"},
        {Severity::Error, "configs[2].userLabel", "is empty"},
        {Severity::Error, "configs[2].minAttackAngle", "expected a number"},
        {Severity::Error, "configs[2].interstitialCondition", "unknown name 'unknownName'"},
        {Severity::Error, "configs", "add up to 155, not 100"},
    };
    for (const Expected& e : expected) EXPECT_TRUE(Has(problems, e)) << e.path << " " << e.fragment << "\n" << Dump(problems);
    // Together with the loop this makes the match exact without fixing the order: each row must be
    // found, and a problem beyond the 15 rows changes the size. A new rule that applies to this
    // document needs a row here.
    EXPECT_EQ(problems.size(), std::size(expected)) << Dump(problems);
    EXPECT_TRUE(ConfigValidator::HasErrors(problems));
}

struct Broken {
    const char* text;
    const char* path;
    const char* fragment;
};

class BrokenDocument : public testing::TestWithParam<Broken> {};

// Looks for the one named problem and tolerates others beside it, unlike the exact count in the
// test above.
TEST_P(BrokenDocument, IsAnError) {
    std::vector<ConfigProblem> problems = ConfigValidator::Validate(GetParam().text);
    EXPECT_TRUE(Has(problems, {Severity::Error, GetParam().path, GetParam().fragment})) << Dump(problems);
}

// An empty path stands for the document as a whole. List items are reported by index: in [0,5] the
// 0 is a valid level, so the problem sits at newcomerAiLevels[1]. Variants without a labelRatio
// count as 100, which keeps the sum rule out of those rows, while a lone 90 triggers it.
INSTANTIATE_TEST_SUITE_P(Table, BrokenDocument,
                         testing::Values(Broken{"<html>", "", "not JSON"}, Broken{"[1]", "", "expected an object"},
                                         Broken{"{}", "configs", "missing"}, Broken{R"({"configs":[]})", "configs", "is empty"},
                                         Broken{R"({"configs":{}})", "configs", "expected an array"},
                                         Broken{R"({"configs":[3]})", "configs[0]", "expected an object"},
                                         Broken{R"({"configs":[{"labelRatio":90}]})", "configs", "add up to 90"},
                                         Broken{R"({"configs":[{"newcomerAiLevels":[0,5]}]})", "configs[0].newcomerAiLevels[1]",
                                                "5 is not a difficulty level (0 to 4)"},
                                         Broken{R"({"configs":[{"newcomerAiLevels":[-1]}]})", "configs[0].newcomerAiLevels[0]",
                                                "not a difficulty level"},
                                         Broken{R"({"configs":[{"newcomerAiLevels":[1.5]}]})", "configs[0].newcomerAiLevels[0]",
                                                "expected a whole number"}));

// The sample a test server hands out, and the document the game ships to play with offline.
TEST(ConfigValidator, TheSampleAndTheShippedDocumentAreClean) {
    engine::Log::SetQuiet(true);
    // Without the variable the paths are taken from the working directory, which must then be the
    // source root.
    const char* root = std::getenv("SNOWBALL_SOURCE_DIR");
    for (const char* file : {"/resources/SampleConfig/config.json", "/resources/Configs/GameConfig.json"}) {
        std::ifstream in(std::string(root ? root : ".") + file);
        // A file that cannot be opened stops the test here, before its missing text is reported as
        // a broken document.
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        std::vector<ConfigProblem> problems = ConfigValidator::Validate(text.str());
        // Warnings fail this check as well as errors, so an unknown member in either file is
        // enough.
        EXPECT_TRUE(problems.empty()) << file << "\n" << Dump(problems);
    }
}

}  // namespace
