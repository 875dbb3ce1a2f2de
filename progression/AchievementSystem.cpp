/*
 * Runs achievements whose conditions are functions in code and keeps a JSON record of each
 * achieved one in a key/value store. A manager makes an achievement, fills it from its record if
 * there is one, then subscribes to its event so that achieving it saves it. CheckAllAchievement
 * drives the rest: a condition that holds leads to Achieve, whose event saves the record and, in
 * an ordered manager, unlocks the successor.
 */
#include "progression/AchievementSystem.h"

#include "engine/json/RecordJson.h"
#include "storage/KeyValueStore.h"

namespace AchievementSystem {

// An empty condition is replaced by one that holds at once, because calling an empty std::function
// throws.
Achievement::Achievement(std::string key, std::string group, std::string description,
                         std::function<bool()> achievingCondition)
    : AchievingCondition(achievingCondition ? std::move(achievingCondition) : std::function<bool()>([] { return true; })),
      key(std::move(key)),
      description(std::move(description)),
      group(std::move(group)) {}

Achievement& Achievement::AddListenerOnAchieved(std::function<void(Achievement&)> action) {
    listeners.Add(OnAchieved.Subscribe([action = std::move(action)](Achievement* a) { action(*a); }));
    return *this;
}

Achievement& Achievement::RegisterRatioTextFunc(std::function<std::string()> f) {
    makeRatioText = std::move(f);
    return *this;
}

Achievement& Achievement::RegisterRatioFunc(std::function<float()> f) {
    makeRatio = std::move(f);
    return *this;
}

// The flag is tested first, so the condition is not run again once the achievement is achieved.
bool Achievement::canUnlockFirst() const { return !isAchieved && AchievingCondition(); }

bool Achievement::TryAchieving() {
    if (!canUnlockFirst()) return false;
    Achieve();
    return true;
}

// The flag has to be set before the event, because the manager's listener writes RecordJson and
// would otherwise store false. Neither the condition nor the flag is tested here; TryAchieving
// does that.
void Achievement::Achieve() {
    isAchieved = true;
    OnAchieved.OnNext(this);
}

std::string Achievement::RecordJson() const {
    return engine::RecordJson::Dump(engine::Json{{"isAchieved", isAchieved}});
}

// Text that does not parse leaves the state as it was. No event is raised, so restoring a record
// does not notify listeners.
void Achievement::ReadRecord(std::string_view json) {
    if (auto parsed = engine::RecordJson::Parse(json))
        isAchieved = engine::RecordJson::Get(*parsed, "isAchieved", isAchieved);
}

bool OrderedAchievement::canUnlockFirst() const { return !isLocked && Achievement::canUnlockFirst(); }

void OrderedAchievement::RegisterToLast(Achievement* last) {
    // A predecessor achieved in an earlier run never raises its event again.
    if (!last || last->IsAchieved()) {
        Unlock();
        return;
    }
    // The listener holds this object's address, so this object has to live for as long as last can
    // raise its event.
    last->AddListenerOnAchieved([this](Achievement&) { Unlock(); });
}

std::string OrderedAchievement::RecordJson() const {
    return engine::RecordJson::Dump(engine::Json{{"isAchieved", isAchieved}, {"isLocked", isLocked}});
}

void OrderedAchievement::ReadRecord(std::string_view json) {
    Achievement::ReadRecord(json);
    if (auto parsed = engine::RecordJson::Parse(json)) isLocked = engine::RecordJson::Get(*parsed, "isLocked", isLocked);
}

std::unique_ptr<AchievementManager> AchievementManager::Get(std::string_view key) {
    return std::make_unique<AchievementManager>(KeyValueStore::Get(std::string(StorePrefix) + std::string(key)));
}

std::unique_ptr<OrderedAchievementManager> OrderedAchievementManager::Get(std::string_view key) {
    return std::make_unique<OrderedAchievementManager>(KeyValueStore::Get(std::string(StorePrefix) + std::string(key)));
}

void AchievementManager::ResetAllAchievement(std::string_view key) {
    KeyValueStore::Get(std::string(StorePrefix) + std::string(key)).RemoveAll();
}

// The reference is taken before the move empties the pointer, and it stays good as the list grows
// because the achievement itself does not move. The listener holds the manager's address, so the
// manager must outlive these events.
Achievement& AchievementManager::Adopt(std::unique_ptr<Achievement> achievement) {
    Achievement& a = *achievement;
    achievements.push_back(std::move(achievement));
    a.AddListenerOnAchieved([this](Achievement& done) { SaveAchievement(done); });
    return a;
}

Achievement& AchievementManager::MakeNewAchievement(std::string key, std::string description,
                                                    std::function<bool()> condition, std::string groupName) {
    auto achievement = std::make_unique<Achievement>(std::move(key), std::move(groupName), std::move(description),
                                                     std::move(condition));
    // The parameters were moved from above, so the names are read back from the achievement.
    GetAchievement(achievement->Key(), achievement->GroupName(), *achievement);
    return Adopt(std::move(achievement));
}

Achievement& OrderedAchievementManager::MakeNewAchievement(std::string key, std::string description,
                                                           std::function<bool()> condition, std::string groupName) {
    auto achievement = std::make_unique<OrderedAchievement>(std::move(key), "Ordered" + groupName,
                                                            std::move(description), std::move(condition));
    const bool stored = GetAchievement(achievement->Key(), achievement->GroupName(), *achievement);
    // A stored record already says whether the achievement is locked, so linking is for those
    // without one. This must come before Adopt: back() is still the predecessor here, and
    // afterwards it would be the new achievement itself.
    if (!stored) achievement->RegisterToLast(achievements.empty() ? nullptr : achievements.back().get());
    return Adopt(std::move(achievement));
}

bool AchievementManager::IsAchievedAllExceptFor(const Achievement& achievement) const {
    for (const auto& a : achievements)
        if (a.get() != &achievement && !a->IsAchieved()) return false;
    return true;
}

// AutoSave is off during the pass so that the records are saved together at the end. List order
// matters: if the conditions of A and its successor B both hold, achieving A unlocks B before the
// loop reaches it, and one pass achieves both. Listeners must not add achievements to this manager
// meanwhile, as that could invalidate the loop.
void AchievementManager::CheckAllAchievement() {
    store->AutoSave = false;
    for (const auto& a : achievements)
        if (a->canUnlockFirst()) a->Achieve();
    store->AutoSave = true;
    store->Save();
}

// Clears the stored records; achievements already made keep their state in memory.
void AchievementManager::Reset() { store->RemoveAll(); }

void AchievementManager::SaveAchievement(const Achievement& achievement) {
    store->Set(achievement.GroupName() + "_" + achievement.Key(), achievement.RecordJson());
}

// False means that no record exists and target is unchanged. The store key must be composed
// exactly as in SaveAchievement, for example "OrderedDaily_first" for group "OrderedDaily" and key
// "first".
bool AchievementManager::GetAchievement(std::string_view key, std::string_view groupName, Achievement& target) const {
    const std::string storeKey = std::string(groupName) + "_" + std::string(key);
    if (!store->HasKey(storeKey)) return false;
    target.ReadRecord(store->Get<std::string>(storeKey));
    return true;
}

}  // namespace AchievementSystem
