/*
 * Keeps the skin groups, ties their skins to achievements and remembers which skins are selected
 * and used. InitSkins resolves the achievements and selects the first skin of each group, then
 * LoadData lays the stored choice over that, so the two must run in this order. SelectSkin changes
 * the choice, tells the listeners and saves. Skins are stored by full name, "part/name", and the
 * part in front leads back to the group.
 */
#include "progression/SkinCatalogue.h"

#include "engine/core/Log.h"
#include "progression/AchievementBase.h"
#include "progression/AchievementCatalogue.h"
#include "storage/IOUtility.h"

namespace User {

// Needs Obj to be set first, or the name becomes "NULL". The result is the key in the saved
// record, so renaming a part or a skin's data loses its stored selection.
void Skin::SetFullName(const std::string& part) {
    Part = part;
    Name = Obj ? Obj->name : "NULL";
    FullName = Part + "/" + Name;
}

// Takes the text before the first slash, so a part must not contain one itself. A name without a
// slash comes back whole.
std::string Skin::GetPart(std::string_view fullName) { return std::string(fullName.substr(0, fullName.find('/'))); }

// The default test comes first so that Achievement is not read for a default skin.
bool Skin::IsAvailable() const { return IsDefault() || Achievement->IsUnlocked(); }

std::string Skin::GetAchievementText() const { return Achievement ? Achievement->GetDescription() : std::string(); }

// Null both for a skin without an achievement and for one with another kind, so callers must test
// the result.
AchievementWrapper* Skin::Wrapper() const { return dynamic_cast<AchievementWrapper*>(Achievement.get()); }

bool SkinGroup::ContainsNew() const {
    for (const Skin& s : Skins)
        if (s.IsNew()) return true;
    return false;
}

static int AvailableCount(const SkinGroup& group) {
    int n = 0;
    for (const Skin& s : group.Skins) n += s.IsAvailable() ? 1 : 0;
    return n;
}

std::string SkinGroup::GetAvailableRatioText() const {
    if (Skins.empty()) return {};
    return std::to_string(AvailableCount(*this)) + "/" + std::to_string(Skins.size());
}

// The empty check also keeps the division from having zero as its divisor.
float SkinGroup::GetAvailableRatio() const {
    if (Skins.empty()) return 0;
    return static_cast<float>(AvailableCount(*this)) / static_cast<float>(Skins.size());
}

void SkinCatalogue::Init() {
    if (IsInitialized) return;
    // Set before the work, so a call that comes back here during loading returns at once.
    IsInitialized = true;
    AchievementCatalogue::Instance();
    InitSkins();
    LoadData();
}

// Skins that already have an achievement are passed over, so running this again keeps existing
// links. A "Wrapper" skin gets a wrapper of its own, which TryConnectAchievementAndSkin later
// points at a coded achievement.
void SkinCatalogue::ResolveAchievements() {
    AchievementCatalogue& achievementsOfAssets = AchievementCatalogue::Instance();
    for (SkinGroup& group : skinGroups) {
        for (Skin& skin : group.Skins) {
            if (!skin.Obj && !skin.asset.name.empty()) skin.Obj = std::make_shared<User::SkinData>(skin.asset);
            if (skin.Achievement || skin.achievementRef.empty()) continue;
            if (skin.achievementRef == "Wrapper") {
                skin.Achievement = std::make_shared<AchievementWrapper>();
                continue;
            }
            // The search goes on after a match, so of several achievements with the same key the
            // last one is taken.
            for (const auto& a : achievementsOfAssets.achievements)
                if (a->GetKey(false) == skin.achievementRef) skin.Achievement = a;
            if (!skin.Achievement)
                engine::Log::Warning("SkinCatalogue: skin " + skin.asset.name + " names no achievement " +
                                     skin.achievementRef + "; it stays free");
        }
    }
}

// Achievements are resolved first because that step also creates Obj, from which SetFullName takes
// the name. Earlier selections in memory are overwritten.
void SkinCatalogue::InitSkins() {
    ResolveAchievements();
    for (SkinGroup& group : skinGroups) {
        for (std::size_t i = 0; i < group.Skins.size(); ++i) {
            Skin& skin = group.Skins[i];
            skin.IsSelected = skin.IsUsed = i == 0;
            skin.SetFullName(group.Part);
        }
    }
}

std::vector<SkinGroup*> SkinCatalogue::GetSkinGroups() {
    std::vector<SkinGroup*> out;
    for (SkinGroup& g : skinGroups) out.push_back(&g);
    return out;
}

// Replaces the groups, so pointers to skins or groups handed out before must not be used
// afterwards. The stored choice is not applied until LoadData runs.
void SkinCatalogue::SetSkinGroups(std::vector<SkinGroup> groups) {
    skinGroups = std::move(groups);
    InitSkins();
}

SkinGroup* SkinCatalogue::GetSkinGroup(std::string_view part) {
    for (SkinGroup& g : skinGroups)
        if (g.Part == part) return &g;
    return nullptr;
}

bool SkinCatalogue::ContainsNew() const {
    for (const SkinGroup& g : skinGroups)
        if (g.ContainsNew()) return true;
    return false;
}

// Refuses a null or locked skin and one whose part has no group. The used mark stays when another
// skin is selected later.
bool SkinCatalogue::SelectSkin(Skin* skin) {
    if (!skin || !skin->IsAvailable()) return false;
    SkinGroup* group = GetSkinGroup(skin->Part);
    if (!group) return false;
    // Read before the loop clears the flag on this very skin; otherwise choosing the same skin
    // again would count as a change.
    const bool wasSelected = skin->IsSelected;
    for (Skin& other : group->Skins) other.IsSelected = false;
    skin->IsSelected = skin->IsUsed = true;
    if (!wasSelected) onChangeSkin.OnNext(skin);
    SaveData();
    return true;
}

// A selected skin that is not available gives way to the group's first default skin. Null means an
// unknown part or a group with neither.
Skin* SkinCatalogue::GetSelectedSkin(std::string_view part) {
    SkinGroup* group = GetSkinGroup(part);
    if (!group) return nullptr;
    for (Skin& s : group->Skins)
        if (s.IsSelected && s.IsAvailable()) return &s;
    for (Skin& s : group->Skins)
        if (s.IsDefault()) return &s;
    return nullptr;
}

// Compares addresses, not keys; passing null finds the skins without an achievement.
std::vector<Skin*> SkinCatalogue::GetSkinsWithAchievement(const AchievementBase* achievement) {
    std::vector<Skin*> out;
    for (SkinGroup& g : skinGroups)
        for (Skin& s : g.Skins)
            if (s.Achievement.get() == achievement) out.push_back(&s);
    return out;
}

// Collects skins that are still locked but can be tried: a connected wrapper not yet unlocked, a
// template, and CanTry set. An unknown part gives no value, while a known part without such skins
// gives an empty list.
std::optional<std::vector<Skin*>> SkinCatalogue::GetUnlockedSkins(std::string_view part) {
    SkinGroup* group = GetSkinGroup(part);
    if (!group) return std::nullopt;
    std::vector<Skin*> out;
    for (Skin& s : group->Skins) {
        AchievementWrapper* w = s.Wrapper();
        if (w && w->NewAchievement && !w->IsUnlocked() && s.Obj && s.Obj->HasTemplate() && s.Obj->CanTry)
            out.push_back(&s);
    }
    return out;
}

Skin* SkinCatalogue::GetTournamentSkin() {
    if (SkinGroup* group = GetSkinGroup(CharacterPart))
        for (Skin& s : group->Skins)
            if (s.Obj && s.Obj->Tournament) return &s;
    return nullptr;
}

// Stores the address only, so the achievement has to outlive its use through the wrapper. Skins
// without a wrapper are left alone.
void SkinCatalogue::TryConnectAchievementAndSkin(Skin& skin, AchievementSystem::Achievement& achievement) {
    if (AchievementWrapper* w = skin.Wrapper()) w->NewAchievement = &achievement;
}

// Both lists are rebuilt from the flags, and without the clearing each save would repeat the
// earlier names.
void SkinCatalogue::SaveData() {
    data.Selected.clear();
    data.Used.clear();
    for (const SkinGroup& g : skinGroups) {
        for (const Skin& s : g.Skins) {
            if (s.IsSelected) data.Selected.push_back(s.FullName);
            if (s.IsUsed) data.Used.push_back(s.FullName);
        }
    }
    IOUtility::SaveEncryptedObject(SkinDataKey, data);
}

// Without a stored record the flags stay as they were.
void SkinCatalogue::LoadData() {
    data = SkinData{};
    if (!IOUtility::OverwriteEncryptedObject(SkinDataKey, data)) return;
    // Sets the flag across the whole group, which removes the default selection. If the stored
    // name no longer exists there, none stays selected and GetSelectedSkin falls back to a default
    // skin.
    for (const std::string& name : data.Selected)
        if (SkinGroup* g = GetSkinGroup(Skin::GetPart(name)))
            for (Skin& s : g->Skins) s.IsSelected = s.FullName == name;
    // Only adds marks, so the first skin keeps the one InitSkins gave it.
    for (const std::string& name : data.Used)
        if (SkinGroup* g = GetSkinGroup(Skin::GetPart(name)))
            for (Skin& s : g->Skins)
                if (s.FullName == name) s.IsUsed = true;
}

// The flags on the skins stay unchanged here; InitSkins is what sets them back.
void SkinCatalogue::ResetData() {
    IOUtility::DeleteEncryptedKey(SkinDataKey);
    data = SkinData{};
}

}  // namespace User
