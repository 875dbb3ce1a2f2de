/*
 * Turns the authored records into live achievements, unlocks those whose statistic passes the
 * threshold, and sells the coin items. An unlock is held twice: as a flag on the achievement
 * object and as its key in data, which is the part that is stored. The checks gather locked,
 * completed achievements through FindCompletedAchievements and pass them to UnlockAchievement,
 * while a purchase takes the coins through UserDataManager before it unlocks. The objects must be
 * built before LoadData, which sets the flags on them.
 */
#include "progression/UserAchievementManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "progression/UserDataManager.h"
#include "storage/IOUtility.h"

namespace User {

void AchievementManager::BuildFromAssets() {
    if (built) return;
    built = true;
    for (const AchievementAsset& a : assets) {
        if (a.kind == "PayCoin") {
            achievements.push_back(std::make_shared<PayCoinAchievement>(a.itemName, a.paramName, a.value));
        } else if (a.kind == "Achievement" && !AchievementTypeName(static_cast<AchievementType>(a.type)).empty()) {
            // A type outside the enumeration has an empty name and ends in the warning below; that
            // includes 0, the default of a record that lists no type.
            auto made = std::make_shared<Achievement>(static_cast<AchievementType>(a.type),
                                                      static_cast<CompareOperation>(a.compare), a.value, a.paramName);
            made->howToUnlockText = a.howToUnlockText;
            achievements.push_back(std::move(made));
        } else {
            engine::Log::Warning("AchievementManager: unknown achievement kind " + a.kind + " / type " +
                                 std::to_string(a.type) + " skipped");
        }
    }
}

void AchievementManager::Init() {
    if (IsInitialized) return;
    IsInitialized = true;
    // The order matters: LoadData can unlock only objects that exist, and checks run before it
    // would save a key list without the stored unlocks.
    BuildFromAssets();
    LoadData();
    CheckLoginAchievements();
    CheckGameAchievements();
}

// Coin items fail the cast and are left out. The returned pointers stay owned by achievements.
std::vector<Achievement*> AchievementManager::FindCompletedAchievements(AchievementType type, int value,
                                                                        std::string_view key) {
    std::vector<Achievement*> found;
    for (const auto& base : achievements) {
        auto* a = dynamic_cast<Achievement*>(base.get());
        if (a && !a->IsUnlocked() && a->Type() == type && a->IsCompleted(value, key)) found.push_back(a);
    }
    return found;
}

void AchievementManager::CheckLoginAchievements() {
    const UserData& d = UserDataManager::Instance().Data();
    auto list = FindCompletedAchievements(AchievementType::TotalLoginDays, d.TotalLoginDays, "");
    auto more = FindCompletedAchievements(AchievementType::ContinuousLoginDays, d.ContinuousLoginDays, "");
    list.insert(list.end(), more.begin(), more.end());
    UnlockAchievement(list);
}

void AchievementManager::CheckGameAchievements() {
    const UserData& d = UserDataManager::Instance().Data();
    // Results of all the statistics are joined first, so one check makes one notification and one
    // save.
    std::vector<Achievement*> list;
    auto add = [&](AchievementType type, int value, std::string_view key) {
        auto found = FindCompletedAchievements(type, value, key);
        list.insert(list.end(), found.begin(), found.end());
    };
    add(AchievementType::TotalGames, d.TotalGames, "");
    add(AchievementType::BestScore, d.BestScore, "");
    add(AchievementType::TotalScore, d.TotalScore, "");
    add(AchievementType::TotalContinueTimes, d.TotalContinues, "");
    add(AchievementType::TournamentTimes, d.tournamentTimes, "");
    for (const auto& [name, index] : d.KeyToValue()) {
        add(AchievementType::TotalExtensionParam, d.ExtensionValues[index].Total, name);
        add(AchievementType::BestExtensionParam, d.ExtensionValues[index].Best, name);
    }
    UnlockAchievement(list);
}

void AchievementManager::CheckAllAchievements() {
    CheckLoginAchievements();
    CheckGameAchievements();
}

// Keys are recorded before the GetKey(true) refresh. Handlers run after the flags and the key list
// are updated but before the save. An empty list still notifies and saves, so handlers must accept
// an empty vector.
void AchievementManager::UnlockAchievement(const std::vector<Achievement*>& completed) {
    for (Achievement* a : completed) data.UnlockedAchievementKeys.push_back(a->GetKey(false));
    for (Achievement* a : completed) {
        a->Unlock();
        a->GetKey(true);
    }
    if (OnAchievementUnlocked.HasObservers()) OnAchievementUnlocked.OnNext(completed);
    SaveData();
}

// Takes the first locked item of that name; an item already unlocked is passed over.
bool AchievementManager::TryPurchaseAchievement(std::string_view itemName) {
    for (const auto& base : achievements) {
        auto* item = dynamic_cast<PayCoinAchievement*>(base.get());
        if (item && !item->IsUnlocked() && item->ItemName() == itemName) return TryPurchaseAchievement(item);
    }
    return false;
}

bool AchievementManager::TryPurchaseAchievement(PayCoinAchievement* item) {
    if (!item) return false;
    UserDataManager& users = UserDataManager::Instance();
    // A coin not held yet is added with balance 0, so the spend fails; a price of 0 or less fails
    // too. With balance 50 and price 30, the balance becomes 20 and the item unlocks.
    VirtualCoin& coin = users.GetVirtualCoin(item->ParamName());
    if (!users.SpendVirtualCoin(coin, item->Value())) return false;
    item->Unlock();
    data.UnlockedAchievementKeys.push_back(item->GetKey(true));
    SaveData();
    return true;
}

// Answers from the recorded keys, not from the flag on the object.
bool AchievementManager::IsUnlocked(AchievementBase* achievement) {
    if (!achievement) return true;
    const std::string key = achievement->GetKey(false);
    return std::find(data.UnlockedAchievementKeys.begin(), data.UnlockedAchievementKeys.end(), key) !=
           data.UnlockedAchievementKeys.end();
}

AchievementBase* AchievementManager::Find(std::string_view key) {
    for (const auto& a : achievements)
        if (a->GetKey(false) == key) return a.get();
    return nullptr;
}

void AchievementManager::LoadData() {
    // The flags live outside data, so a reload has to clear them first. A stored key that matches
    // no achievement unlocks nothing, but it stays in data and is written back by the next save.
    for (const auto& a : achievements) a->Lock();
    data = AchievementData{};
    if (!IOUtility::OverwriteEncryptedObject(AchievementDataKey, data)) return;
    for (const std::string& key : data.UnlockedAchievementKeys)
        if (AchievementBase* a = Find(key)) a->Unlock();
}

void AchievementManager::SaveData() { IOUtility::SaveEncryptedObject(AchievementDataKey, data); }

void AchievementManager::ResetData() {
    IOUtility::DeleteEncryptedKey(AchievementDataKey);
    data = AchievementData{};
    // Threshold achievements whose statistics still qualify unlock again at the next check.
    for (const auto& a : achievements) a->Lock();
}

}  // namespace User
