#include "progression/ProgressionReset.h"

#include "progression/UserAchievementManager.h"
#include "progression/UserDataManager.h"
#include "progression/UserSkinManager.h"
#include "storage/StorageReset.h"

void ReloadProgression() {
    ResetStorageState();
    UserDataManager::Instance().LoadData();
    User::AchievementManager::Instance().LoadData();
    User::SkinManager& skins = User::SkinManager::Instance();
    skins.InitSkins();
    skins.LoadData();
}
