// The asset achievement catalogue: the authored achievements (resource "Settings/AchievementManager"),
// checked against the user statistics after logins and games, with the keys of unlocked ones kept in
// the encrypted preference "AchievementDataKey" as {"UnlockedAchievementKeys":[...]}. The settings
// object of the process. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Subject.h"
#include "progression/AchievementBase.h"
#include "storage/SettingsObject.h"

namespace User {

struct AchievementData {
    std::vector<std::string> UnlockedAchievementKeys;

    template <class V>
    void Fields(V& v) {
        v("UnlockedAchievementKeys", UnlockedAchievementKeys);
    }
};

// One authored achievement as the resource lists it; kind "Achievement" or "PayCoin".
struct AchievementAsset {
    std::string kind = "Achievement";
    std::int32_t type = 0;
    std::int32_t compare = static_cast<std::int32_t>(CompareOperation::GreaterThanOrEqualTo);
    int value = 0;
    std::string paramName;
    std::string itemName;
    std::string howToUnlockText;

    template <class V>
    void Fields(V& v) {
        v("kind", kind)("type", type)("compare", compare)("value", value)("paramName", paramName)("itemName", itemName)(
            "howToUnlockText", howToUnlockText);
    }
};

class AchievementCatalogue : public SettingsObject<AchievementCatalogue> {
public:
    static constexpr std::string_view AchievementDataKey = "AchievementDataKey";
    // The shipped list's file keeps the name it had before the class was renamed.
    static constexpr std::string_view ResourceName = "AchievementManager";

    // Once per run: load, then the login and game checks.
    void Init();
    void CheckLoginAchievements();
    void CheckGameAchievements();
    void CheckAllAchievements();
    std::vector<StatisticAchievement*> FindCompletedAchievements(AchievementType type, int value, std::string_view key);
    void UnlockAchievement(const std::vector<StatisticAchievement*>& completed);
    bool TryPurchaseAchievement(std::string_view itemName);
    bool TryPurchaseAchievement(PayCoinAchievement* item);
    // True for no achievement.
    bool IsUnlocked(AchievementBase* achievement);
    // The authored achievement whose key is `key`, or none.
    AchievementBase* Find(std::string_view key);
    void LoadData();
    void SaveData();
    void ResetData();

    // Handlers get the achievements just unlocked.
    engine::Subject<std::vector<StatisticAchievement*>> OnAchievementUnlocked;

    std::vector<std::shared_ptr<AchievementBase>> achievements;
    AchievementData data;

    template <class V>
    void Fields(V& v) {
        v("achievements", assets);
    }

private:
    void BuildFromAssets();
    std::vector<AchievementAsset> assets;
    bool built = false;
};

}  // namespace User
