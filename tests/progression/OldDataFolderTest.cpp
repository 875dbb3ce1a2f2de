// A data folder as an earlier version of the game left it, written here with the independent
// cipher under the record and store names that version used: every record still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "progression/AchievementCatalogue.h"
#include "progression/SkinCatalogue.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"
#include "storage/CipherSettings.h"
#include "content/scene/StoredRecords.h"
#include "tests/progression/IndependentDecoder.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The folder is written apart and then taken as the data directory, as a start of the game would.
class OldDataFolder : public ProgressionTest {
protected:
    testing_support::TempDir old;

    void WritePreferences(const nlohmann::ordered_json& records) {
        const IndependentDecoder prefs(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
        nlohmann::ordered_json file = nlohmann::ordered_json::object();
        for (const auto& [key, record] : records.items()) file[prefs.Encrypt(key)] = prefs.Encrypt(record.dump());
        WriteFile(old.path() / "prefs.json", file.dump());
    }
    void WriteStore(const std::string& name, const nlohmann::ordered_json& keysAndValues) {
        const std::string directory(CipherSettings::kDefaultStorageDirectory);
        const IndependentDecoder storage(CipherSettings::kObjectStoragePassPhrase, directory);
        WriteFile(old.path() / directory / name, storage.Encrypt(keysAndValues.dump()));
    }
};

TEST_F(OldDataFolder, EveryRecordLoadsUnderItsEarlierName) {
    WritePreferences({{"UserData", {{"TotalGames", 12}, {"TotalLoginDays", 4}, {"tournamentTimes", 1}, {"totalWin", 3}}},
                      {"SkinDataKey", {{"Selected", {"Character/Penguin"}}, {"Used", {"Character/Snowman", "Character/Penguin"}}}},
                      {"AchievementDataKey", {{"UnlockedAchievementKeys", {"TotalGames_GTE_10", "TournamentTimes_GTE_1"}}}}});
    WriteStore("DefaultKVS", {{"keys", {"Exp", "Rank"}}, {"values", {"230", "3"}}});
    WriteStore("SkinManagerSetting", {{"keys", {"selectedColor"}}, {"values", {R"({"r":0.25,"g":0.5,"b":0.75,"a":1.0})"}}});
    old.UseAsDataDirectory();
    content::ReloadProgression();

    MatchScene m(true);
    EXPECT_EQ(m.records.users.GetTotalGames(), 12);
    EXPECT_EQ(m.records.users.GetTotalLoginDays(), 4);
    EXPECT_EQ(m.records.users.GetTotalWin(), 3);
    EXPECT_EQ(m.score->Exp(), 230);
    EXPECT_EQ(m.score->Rank(), 3);
    User::AchievementBase* tenGames = m.records.achievementCatalogue.Find("TotalGames_GTE_10");
    ASSERT_NE(tenGames, nullptr);
    EXPECT_TRUE(tenGames->IsUnlocked());
    EXPECT_EQ(m.records.skinCatalogue.GetSelectedSkin(User::SkinCatalogue::CharacterPart)->Name, "Penguin");
    EXPECT_TRUE(m.records.skinCatalogue.GetSkinGroup(User::SkinCatalogue::CharacterPart)->Skins.front().IsUsed);
    const engine::Color stored{0.25f, 0.5f, 0.75f, 1};
    EXPECT_EQ(m.skins->GetSelectedColor({1, 1, 1, 1}), stored);
    // The ladder's prize skin, unlocked by the authored one-prize achievement, reads as won.
    ASSERT_NE(m.records.skinCatalogue.GetTournamentSkin(), nullptr);
    EXPECT_TRUE(m.records.skinCatalogue.GetTournamentSkin()->IsAvailable());
}

}  // namespace
}  // namespace progression_test
