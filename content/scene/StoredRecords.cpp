/*
 * Bundles the process-wide user records, achievement catalogue and skin catalogue into one
 * ProgressionRecords, and starts progression over by passing a freshly taken bundle to
 * ReloadProgressionRecords.
 */
#include "content/scene/StoredRecords.h"

#include "progression/AchievementCatalogue.h"
#include "progression/ProgressionReset.h"
#include "progression/SkinCatalogue.h"
#include "progression/UserDataManager.h"

namespace content {

ProgressionRecords TakeProgressionRecords() {
    UserDataManager& users = UserDataManager::Instance();
    User::AchievementCatalogue& achievements = User::AchievementCatalogue::Instance();
    return {users, achievements, User::SkinCatalogue::Instance()};
}

void ReloadProgression() { ReloadProgressionRecords(TakeProgressionRecords()); }

}  // namespace content
