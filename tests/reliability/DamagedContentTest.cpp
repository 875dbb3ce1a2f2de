// The game's own data files (the arenas, the effects, the figures, the screens' layouts) damaged
// or missing in an installed copy: the game says which file it could not use and plays with the
// copy built into it, never a match without an arena or a title without its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "storage/BuiltInResources.h"
#include "tests/reliability/GameProcess.h"
#include "tests/support/TempDir.h"

using reliability::RunGame;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stale copy would bring back data the files no longer hold.
TEST(BuiltInResources, AreTheFilesTheGameShips) {
    int files = 0;
    for (const char* folder : {"Content", "Layouts"})
        for (const auto& entry : fs::directory_iterator(fs::path("resources") / folder)) {
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            const auto builtIn = BuiltInResources::Find(name);
            ASSERT_TRUE(builtIn) << name;
            EXPECT_EQ(*builtIn, ReadFile(entry.path())) << name;
            ++files;
        }
    EXPECT_GE(files, 4);
    EXPECT_FALSE(BuiltInResources::Find("Settings/MatchTuning.json")) << "tuning records have built-in values of their own";
}

struct Damage {
    const char* name;
    const char* file;  // under the resources folder
    void (*apply)(const fs::path& file);
    bool builtIn;  // whether the file is unusable, so the built-in copy is played
};

void Remove(const fs::path& file) { fs::remove(file); }
void Truncate(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }
void AFolder(const fs::path& file) {
    fs::remove(file);
    fs::create_directories(file / "inside");
}
void NotAnObject(const fs::path& file) { std::ofstream(file, std::ios::trunc) << "[1, 2, 3]"; }
// A member renamed: for data with no built-in values, that member is absent.
void AMemberRenamed(const fs::path& file) {
    std::string text = ReadFile(file);
    const auto at = text.find("\"gapDegrees\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 12, "\"gapDegreez\"");
    std::ofstream(file, std::ios::trunc) << text;
}
void AnUnknownMember(const fs::path& file) {
    std::string text = ReadFile(file);
    text.insert(text.find('{') + 1, "\"sparkle\": 3, ");
    std::ofstream(file, std::ios::trunc) << text;
}

class DamagedContent : public testing::TestWithParam<Damage> {};

TEST_P(DamagedContent, TheGameNamesTheFileAndPlaysAMatchOnTheArena) {
    testing_support::TempDir dirs;
    const fs::path resources = dirs / "resources";
    fs::copy("resources", resources, fs::copy_options::recursive);
    GetParam().apply(resources / GetParam().file);
    auto run = RunGame({"--headless", "--autoplay", "--verbose", "--seed", "3", "--matches", "1", "--seconds", "900", "--resources",
                        resources.string(), "--data-dir", (dirs / "data").string()},
                       300);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(std::string(GetParam().file) + ": "), std::string::npos) << "the log names the file: " << run.output;
    EXPECT_EQ(run.output.find("built into the game instead") != std::string::npos, GetParam().builtIn) << run.output;
    EXPECT_NE(run.output.find("result: order"), std::string::npos) << "a match was played: " << run.output;
    // Without an arena every contestant drops into the sea during the countdown.
    const auto started = run.output.find("state: Game");
    ASSERT_NE(started, std::string::npos) << run.output;
    EXPECT_EQ(run.output.rfind("enter dead area", started), std::string::npos) << "nobody falls before the start: " << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedContent,
    testing::Values(Damage{"FieldsMissing", "Content/Fields.json", Remove, true},
                    Damage{"FieldsTruncated", "Content/Fields.json", Truncate, true},
                    Damage{"FieldsWithoutAMember", "Content/Fields.json", AMemberRenamed, true},
                    Damage{"EffectsAFolder", "Content/Effects.json", AFolder, true},
                    Damage{"EffectsNotAnObject", "Content/Effects.json", NotAnObject, true},
                    Damage{"FiguresMissing", "Content/SkinFigures.json", Remove, true},
                    Damage{"FiguresTruncated", "Content/SkinFigures.json", Truncate, true},
                    // Figures' absent members are neutral: an unknown one loses only itself.
                    Damage{"FiguresAnUnknownMember", "Content/SkinFigures.json", AnUnknownMember, false},
                    Damage{"TitleLayoutMissing", "Layouts/TitleUI.json", Remove, true},
                    Damage{"TitleLayoutTruncated", "Layouts/TitleUI.json", Truncate, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
