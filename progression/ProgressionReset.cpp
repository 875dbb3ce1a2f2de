#include "progression/ProgressionReset.h"

#include "progression/AchievementCatalogue.h"
#include "progression/SkinCatalogue.h"
#include "progression/StageScoreManager.h"
#include "progression/StartUp.h"
#include "progression/UserDataManager.h"
#include "storage/StorageReset.h"

void ReloadProgressionRecords(const ProgressionRecords& records) {
    ResetStorageState();
    StageScoreManager::DefaultSlot().reset();
    records.users.currentGames = 0;
    records.users.LoadData();
    WireProgressionRecords(records);
    records.achievementCatalogue.LoadData();
    records.skinCatalogue.InitSkins();
    records.skinCatalogue.LoadData();
}
