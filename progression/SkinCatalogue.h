// The skin catalogue: skins in groups by body part (only "Character" is used), each free or
// unlocked by its achievement, the selected skin of each group and the skins already used, kept in
// the encrypted preference "SkinDataKey" as {"Selected":[full names],"Used":[full names]}. The
// catalogue itself is data (resource "Settings/SkinManager"); each skin's figure is described by a
// SkinLook that the game's figure maker builds. The settings object of the process. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Sprite.h"
#include "storage/SettingsObject.h"

namespace AchievementSystem {
class Achievement;
}

namespace User {

class AchievementBase;
class AchievementWrapper;

// What a figure looks like, as a designer writes it: its shape, headwear and accessory by name
// (the figure maker lists the names it knows), its colours and the colour of its ski trail.
struct SkinLook {
    std::string shape;  // empty: the skin has no figure
    std::string headwear;
    std::string accessory;
    engine::Color body{1, 1, 1, 1};
    engine::Color trim{0.2f, 0.45f, 0.95f, 1};
    engine::Color scarf{0.9f, 0.2f, 0.25f, 1};
    engine::Color skis{0.95f, 0.75f, 0.1f, 1};
    engine::Color trail{1, 1, 1, 1};

    template <class V>
    void Fields(V& v) {
        v("shape", shape)("headwear", headwear)("accessory", accessory)("body", body)("trim", trim)("scarf", scarf)(
            "skis", skis)("trail", trail);
    }
};

// The asset of a "Character" skin; its name is the skin's name (its identity in stored selections,
// analytics and achievement links), its title the Chinese name players read, translated on show.
struct SkinData {
    std::string name;
    std::string title;
    SkinLook SkinTemplate;
    bool CanChangeColor = true;
    bool CanTry = true;
    bool Tournament = false;

    bool HasTemplate() const { return !SkinTemplate.shape.empty(); }

    template <class V>
    void Fields(V& v) {
        v("name", name)("title", title)("SkinTemplate", SkinTemplate)("CanChangeColor", CanChangeColor)("CanTry", CanTry)("Tournament", Tournament);
    }
};

struct Skin {
    std::string FullName;  // "<Part>/<Name>"
    std::string Name;      // the asset's name, "NULL" without one
    std::string Part;
    bool IsSelected = false;
    bool IsUsed = false;
    // The unlocking achievement; none = free.
    std::shared_ptr<AchievementBase> Achievement;
    // None for an entry without an asset.
    std::shared_ptr<SkinData> Obj;
    // Authored: "" (free), "Wrapper" (a coded achievement connected at run time) or an asset
    // achievement's key.
    std::string achievementRef;
    // Authored: the asset; an empty name means none.
    SkinData asset;
    // A picture for lists, when the screens have drawn one.
    std::optional<engine::Sprite> Thumbnail;

    void SetFullName(const std::string& part);
    static std::string GetPart(std::string_view fullName);
    bool IsDefault() const { return Achievement == nullptr; }
    bool IsAvailable() const;
    bool IsNew() const { return IsAvailable() && !IsUsed; }
    // The untranslated name to show: the asset's title, else `Name`.
    const std::string& DisplayName() const { return Obj && !Obj->title.empty() ? Obj->title : Name; }
    std::string GetAchievementText() const;
    AchievementWrapper* Wrapper() const;

    template <class V>
    void Fields(V& v) {
        v("Achievement", achievementRef)("Obj", asset);
    }
};

struct SkinGroup {
    std::string Part;
    std::vector<Skin> Skins;

    bool ContainsNew() const;
    std::string GetAvailableRatioText() const;
    float GetAvailableRatio() const;

    template <class V>
    void Fields(V& v) {
        v("Part", Part)("Skins", Skins);
    }
};

class SkinCatalogue : public SettingsObject<SkinCatalogue> {
public:
    static constexpr std::string_view SkinDataKey = "SkinDataKey";
    // The shipped catalogue's file keeps the name it had before the class was renamed.
    static constexpr std::string_view ResourceName = "SkinManager";
    static constexpr std::string_view CharacterPart = "Character";

    struct SkinData {
        std::vector<std::string> Selected;
        std::vector<std::string> Used;

        template <class V>
        void Fields(V& v) {
            v("Selected", Selected)("Used", Used);
        }
    };

    // Once per run: the achievement manager, the skins' defaults, then the stored selection.
    void Init();
    void InitSkins();
    std::vector<SkinGroup*> GetSkinGroups();
    void SetSkinGroups(std::vector<SkinGroup> groups);
    SkinGroup* GetSkinGroup(std::string_view part);
    bool ContainsNew() const;
    // False for none or a locked skin (nothing changes then).
    bool SelectSkin(Skin* skin);
    Skin* GetSelectedSkin(std::string_view part);
    std::vector<Skin*> GetSkinsWithAchievement(const AchievementBase* achievement);
    // The locked skins that may be tried; none without the group.
    std::optional<std::vector<Skin*>> GetUnlockedSkins(std::string_view part);
    Skin* GetTournamentSkin();
    void TryConnectAchievementAndSkin(Skin& skin, AchievementSystem::Achievement& achievement);
    void SaveData();
    void LoadData();
    void ResetData();

    engine::Subject<Skin*> onChangeSkin;
    SkinData data;

    template <class V>
    void Fields(V& v) {
        v("skinGroups", skinGroups);
    }

private:
    void ResolveAchievements();
    std::vector<SkinGroup> skinGroups;
};

}  // namespace User
