// The tuning records: member-by-member reading with limits, and the game taking a changed
// resources/Settings/ file without a rebuild (a bad value keeps the built-in default, with a log line).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ai/AiDifficultyTable.h"
#include "ai/DebugUI.h"
#include "arena/GameRuleController.h"
#include "content/data/FieldLooks.h"
#include "content/scene/GameScene.h"
#include "content/data/MatchTuning.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/render/Camera.h"
#include "flow/StateManager.h"
#include "storage/SettingsCheck.h"
#include "tests/support/TempDir.h"

namespace {

// problemWords is a fragment searched for inside the message, so the text around it can change
// without breaking a case. It is not looked at when problemPath is empty.
struct Case {
    const char* document;
    const char* problemPath;  // "" when the document is clean
    const char* problemWords;
};

// GoogleTest finds this overload through the namespace of Case, so the two must stay together.
// Failures then show the document instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.document; }

class SettingsCheckTable : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsCheckTable, ReportsTheMemberAndKeepsItsBuiltInValue) {
    const Case& c = GetParam();
    auto tuning = content::MatchTuning::Create();
    const auto problems = SettingsCheck::Apply(c.document, *tuning);
    if (std::string(c.problemPath).empty()) {
        // The streamed part is evaluated only when the check fails, so front() is reached only on
        // a list that has an element.
        EXPECT_TRUE(problems.empty()) << problems.front().ToString();
        return;
    }
    // An ASSERT, because the lines below index problems[0] and would read past the end of an empty
    // list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, c.problemPath);
    EXPECT_NE(problems[0].message.find(c.problemWords), std::string::npos) << problems[0].message;
    // Compared with a second fresh record rather than with literals, so a new built-in default
    // needs no edit here.
    const auto builtIn = content::MatchTuning::Create();
    EXPECT_EQ(tuning->enemyNum, builtIn->enemyNum);
    EXPECT_EQ(tuning->seaLevel, builtIn->seaLevel);
    EXPECT_EQ(tuning->titleCameraPosition.x, builtIn->titleCameraPosition.x);
}

// Both limits belong to the range: 9 passes, while 10 and 0 are refused. A boolean does not count
// as a number, and a nested member is reported by its dotted path, as in titleCameraPosition.x.
INSTANTIATE_TEST_SUITE_P(
    Members, SettingsCheckTable,
    ::testing::Values(Case{R"({"enemyNum": 9, "seaLevel": -2.4})", "", ""},
                      Case{R"({"enemyNum": 10})", "enemyNum", "outside 1 .. 9"},
                      Case{R"({"enemyNum": 0})", "enemyNum", "outside 1 .. 9"},
                      Case{R"({"enemyNum": 2.5})", "enemyNum", "expected a whole number"},
                      Case{R"({"seaLevel": "low"})", "seaLevel", "expected a number"},
                      Case{R"({"titleCameraPosition": {"x": true}})", "titleCameraPosition.x", "expected a number"},
                      Case{R"({"titleCameraPosition": {"w": 1}})", "titleCameraPosition.w", "unknown member"},
                      Case{R"({"enemyCount": 3})", "enemyCount", "unknown member"}));

// A document that is not an object at all is reported once, for the document.
TEST(SettingsCheck, ADocumentThatIsNotAnObjectIsOneProblem) {
    auto tuning = content::MatchTuning::Create();
    // The second text stops after the colon, so it does not parse. Both texts give one problem
    // with an empty path, as there is no member to name, and enemyNum stays at its default of 9.
    for (const char* text : {"[1, 2]", "{\"enemyNum\": "}) {
        const auto problems = SettingsCheck::Apply(text, *tuning);
        ASSERT_EQ(problems.size(), 1u) << text;
        EXPECT_EQ(problems[0].path, "");
        EXPECT_EQ(tuning->enemyNum, 9);
    }
}

TEST(SettingsCheck, ListsReadElementByElementOverTheBuiltInElements) {
    auto table = AiDifficultyTable::Create();
    // Element 0 sets one member to 5, element 1 gives a moveSensitivity of 7 that is refused, and
    // element 2 is empty. The single problem carries the index in its path, and each element
    // starts from the built-in element at the same position.
    const auto problems = SettingsCheck::Apply(
        R"({"strategies": [{"randomWalkAttackRatio": 5}, {"moveSensitivity": 7}, {}]})", *table);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, "strategies[1].moveSensitivity");
    ASSERT_EQ(table->strategies.size(), 3u) << "the document's list length wins";
    EXPECT_EQ(table->strategies[0].randomWalkAttackRatio, 5);
    EXPECT_EQ(table->strategies[0].attackStateGuardRange, 10) << "unnamed members keep built-in element 0";
    EXPECT_FLOAT_EQ(table->strategies[1].moveSensitivity, 0.06f) << "the bad member keeps built-in element 1";
    EXPECT_EQ(table->strategies[2].randomWalkAttackRatio, 80);
}

// Whole-game runs over a copy of the resources with one settings file changed.
class ChangedSettings : public ::testing::Test {
protected:
    // The source path is relative, so the tests must run from the folder that holds resources. The
    // root member is declared further down but is already constructed when this body runs.
    ChangedSettings() {
        std::filesystem::copy("resources", root.path() / "resources", std::filesystem::copy_options::recursive);
        ::setenv("SNOWBALL_RESOURCES", (root.path() / "resources").c_str(), 1);
    }
    // The variable belongs to the whole process, so it is taken away again before later tests look
    // for their resources.
    ~ChangedSettings() override { ::unsetenv("SNOWBALL_RESOURCES"); }
    void Write(const std::string& name, const std::string& text) { root.Write("resources/Settings/" + name, text); }

    testing_support::TempDir root;
};

TEST_F(ChangedSettings, AChangedTuningValueChangesTheMatch) {
    // The files are in place before the engine and the scene are created: the camera already has
    // the changed far clip when BuildGameScene returns.
    Write("MatchTuning.json", R"({"enemyNum": 3, "cameraFarClip": 250})");
    Write("AiDifficultyTable.json", R"({"strategies": [{"randomWalkAttackRatio": 7}, {"randomWalkAttackRatio": 8}]})");
    Write("FieldLighting.json", R"({"fields": [{"name": "SunnyRing", "SunColor": {"r": 0.5, "g": 0.25, "b": 0.125, "a": 1}}]})");
    engine::Log::SetQuiet(true);
    auto engine = engine::Engine::Create({}).engine;
    content::SceneOptions options;
    options.autoplay = true;
    content::GameScene scene = content::BuildGameScene(engine->scene(), options);
    EXPECT_FLOAT_EQ(scene.camera.farClipPlane, 250);
    engine->StepSeconds(1.5);  // the title, then the match is set up
    ASSERT_EQ(StateManager::current, &StateManager::Matching);
    EXPECT_EQ(GameRuleController::Instance()->ActiveEnemies().size(), 3u);
    // The player is counted too: 3 enemies and 1 player make 4.
    EXPECT_EQ(GameRuleController::Instance()->nowPlayerCount, 4);
    DebugUI* panel = DebugUI::Instance();
    ASSERT_EQ(panel->strategies.size(), 2u);
    EXPECT_EQ(panel->AiDifficulty(), 1) << "the last level of the changed table";
    EXPECT_EQ(panel->GetStrategy()->randomWalkAttackRatio, 8);
    // 0.25 has an exact binary form, so plain equality holds for the float.
    EXPECT_EQ(content::FieldLighting::Instance().For("SunnyRing").SunColor.g, 0.25f);
}

TEST_F(ChangedSettings, ABadValueKeepsTheBuiltInDefaultWithALogLine) {
    Write("MatchTuning.json", R"({"enemyNum": 40, "cameraFarClip": 250})");
    // The capture starts before Tuning() is called, so that a line logged while the file is read
    // is caught.
    engine::LogCapture log;
    const content::MatchTuning& tuning = content::Tuning();
    EXPECT_EQ(tuning.enemyNum, 9);
    EXPECT_FLOAT_EQ(tuning.cameraFarClip, 250) << "the good members still apply";
    EXPECT_TRUE(log.Contains("Settings resource Settings/MatchTuning: enemyNum: 40 is outside 1 .. 9"));
}

}  // namespace
