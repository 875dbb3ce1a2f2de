/*
 * Builds achievement objects from the authored list, unlocks them when a statistic meets its
 * threshold or a coin purchase goes through, and saves the keys of the unlocked ones. An unlock is
 * held twice: as a key in data, which is saved, and as a flag on the object. Building has to come
 * before LoadData, which sets the flags by matching keys to objects, and loading before the
 * checks, which pass over objects already unlocked.
 */
#include "progression/AchievementCatalogue.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "progression/UserDataManager.h"
#include "storage/IOUtility.h"

namespace User {

// The guard keeps a second call from appending the list again. A statistic entry whose type number
// has no name, such as 3, is logged and left out, and the rest are still built.
void AchievementCatalogue::BuildFromAssets() {
    if (built) return;
    built = true;
    for (const AchievementAsset& a : assets) {
        if (a.kind == "PayCoin") {
            achievements.push_back(std::make_shared<PayCoinAchievement>(a.itemName, a.paramName, a.value));
        } else if (a.kind == "Achievement" && !AchievementTypeName(static_cast<AchievementType>(a.type)).empty()) {
            auto made = std::make_shared<StatisticAchievement>(static_cast<AchievementType>(a.type),
                                                      static_cast<CompareOperation>(a.compare), a.value, a.paramName);
            made->howToUnlockText = a.howToUnlockText;
            achievements.push_back(std::move(made));
        } else {
            engine::Log::Warning("AchievementCatalogue: unknown achievement kind " + a.kind + " / type " +
                                 std::to_string(a.type) + " skipped");
        }
    }
}

void AchievementCatalogue::Init() {
    if (IsInitialized) return;
    // Set before the work, so an OnAchievementUnlocked handler that calls Init during the checks
    // returns at once.
    IsInitialized = true;
    BuildFromAssets();
    LoadData();
    CheckLoginAchievements();
    CheckGameAchievements();
}

// The pointers returned refer to objects owned by achievements. Nothing is unlocked here, so
// callers can gather several types into one list first.
std::vector<StatisticAchievement*> AchievementCatalogue::FindCompletedAchievements(AchievementType type, int value,
                                                                        std::string_view key) {
    std::vector<StatisticAchievement*> found;
    for (const auto& base : achievements) {
        auto* a = dynamic_cast<StatisticAchievement*>(base.get());
        if (a && !a->IsUnlocked() && a->Type() == type && a->IsCompleted(value, key)) found.push_back(a);
    }
    return found;
}

void AchievementCatalogue::CheckLoginAchievements() {
    const UserData& d = UserDataManager::Instance().Data();
    auto list = FindCompletedAchievements(AchievementType::TotalLoginDays, d.TotalLoginDays, "");
    auto more = FindCompletedAchievements(AchievementType::ContinuousLoginDays, d.ContinuousLoginDays, "");
    list.insert(list.end(), more.begin(), more.end());
    UnlockAchievement(list);
}

void AchievementCatalogue::CheckGameAchievements() {
    const UserData& d = UserDataManager::Instance().Data();
    std::vector<StatisticAchievement*> list;
    auto add = [&](AchievementType type, int value, std::string_view key) {
        auto found = FindCompletedAchievements(type, value, key);
        list.insert(list.end(), found.begin(), found.end());
    };
    add(AchievementType::TotalGames, d.TotalGames, "");
    add(AchievementType::BestScore, d.BestScore, "");
    add(AchievementType::TotalScore, d.TotalScore, "");
    add(AchievementType::TotalContinueTimes, d.TotalContinues, "");
    add(AchievementType::TournamentTimes, d.tournamentTimes, "");
    // Each parameter name maps to an index in ExtensionValues. The name goes along as the key, so
    // achievements on other parameters do not match.
    for (const auto& [name, index] : d.KeyToValue()) {
        add(AchievementType::TotalExtensionParam, d.ExtensionValues[index].Total, name);
        add(AchievementType::BestExtensionParam, d.ExtensionValues[index].Best, name);
    }
    UnlockAchievement(list);
}

void AchievementCatalogue::CheckAllAchievements() {
    CheckLoginAchievements();
    CheckGameAchievements();
}

// Expects achievements that are still locked, as FindCompletedAchievements returns them, because
// keys are appended without a search for duplicates. The whole list is flagged before the handlers
// run, so a handler sees all of it unlocked. An empty list still reaches the handlers and is
// followed by a save.
void AchievementCatalogue::UnlockAchievement(const std::vector<StatisticAchievement*>& completed) {
    for (StatisticAchievement* a : completed) data.UnlockedAchievementKeys.push_back(a->GetKey(false));
    for (StatisticAchievement* a : completed) {
        a->Unlock();
        a->GetKey(true);
    }
    if (OnAchievementUnlocked.HasObservers()) OnAchievementUnlocked.OnNext(completed);
    SaveData();
}

// Settles on the first locked item of that name in list order; if its coin falls short, a later
// entry with the same name is not tried.
bool AchievementCatalogue::TryPurchaseAchievement(std::string_view itemName) {
    for (const auto& base : achievements) {
        auto* item = dynamic_cast<PayCoinAchievement*>(base.get());
        if (item && !item->IsUnlocked() && item->ItemName() == itemName) return TryPurchaseAchievement(item);
    }
    return false;
}

// The coins are spent first, and a refusal leaves the item and the saved keys as they were.
// OnAchievementUnlocked is not raised, since it carries statistic achievements.
bool AchievementCatalogue::TryPurchaseAchievement(PayCoinAchievement* item) {
    if (!item) return false;
    UserDataManager& users = UserDataManager::Instance();
    VirtualCoin& coin = users.GetVirtualCoin(item->ParamName());
    if (!users.SpendVirtualCoin(coin, item->Value())) return false;
    item->Unlock();
    data.UnlockedAchievementKeys.push_back(item->GetKey(true));
    SaveData();
    return true;
}

// Goes by the saved keys and not by the object's own flag.
bool AchievementCatalogue::IsUnlocked(AchievementBase* achievement) {
    if (!achievement) return true;
    const std::string key = achievement->GetKey(false);
    return std::find(data.UnlockedAchievementKeys.begin(), data.UnlockedAchievementKeys.end(), key) !=
           data.UnlockedAchievementKeys.end();
}

AchievementBase* AchievementCatalogue::Find(std::string_view key) {
    for (const auto& a : achievements)
        if (a->GetKey(false) == key) return a.get();
    return nullptr;
}

// Locks everything first, so a reload drops flags that the saved data does not back. A saved key
// with no matching achievement is passed over but stays in data, so the next SaveData writes it
// back.
void AchievementCatalogue::LoadData() {
    for (const auto& a : achievements) a->Lock();
    data = AchievementData{};
    if (!IOUtility::OverwriteEncryptedObject(AchievementDataKey, data)) return;
    for (const std::string& key : data.UnlockedAchievementKeys)
        if (AchievementBase* a = Find(key)) a->Unlock();
}

void AchievementCatalogue::SaveData() { IOUtility::SaveEncryptedObject(AchievementDataKey, data); }

// The user statistics are not touched, so a later check can unlock the same achievements again.
void AchievementCatalogue::ResetData() {
    IOUtility::DeleteEncryptedKey(AchievementDataKey);
    data = AchievementData{};
    for (const auto& a : achievements) a->Lock();
}

}  // namespace User
