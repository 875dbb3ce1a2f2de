/*
 * Drops the storage state first, so that the statistics, achievements and skins loaded after it
 * come from the stored records.
 */
#include "progression/ProgressionReset.h"

#include "progression/StageScoreManager.h"
#include "progression/AchievementCatalogue.h"
#include "progression/UserDataManager.h"
#include "progression/SkinCatalogue.h"
#include "storage/StorageReset.h"

void ReloadProgression() {
    ResetStorageState();
    StageScoreManager::DefaultSlot().reset();
    UserDataManager& users = UserDataManager::Instance();
    users.currentGames = 0;
    users.LoadData();
    User::AchievementCatalogue::Instance().LoadData();
    User::SkinCatalogue& skins = User::SkinCatalogue::Instance();
    // Puts back the first skin of each group, since LoadData changes only groups the record names.
    skins.InitSkins();
    skins.LoadData();
}
