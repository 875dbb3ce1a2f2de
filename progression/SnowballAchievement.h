// The game's 22 achievements, built once per run with the coded model, each unlocking the
// "Character" skin named like its key: login days, snowball size, ranks, tournament prizes, wins
// and kills. Each is checked when the figure it watches changes (or when Init ends, or a tournament
// prize is taken) and carries its progress ratio and text for the skin screen. The per-scene
// singleton. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"
#include "flow/SingletonComponent.h"
#include "progression/AchievementSystem.h"

class SnowballAchievement : public SingletonComponent<SnowballAchievement> {
public:
    SnowballAchievement() { SetNeeds(NeedsNone); }
    // The catalogue's skins stop asking these achievements.
    ~SnowballAchievement() override;

    // Once per run, after the scene is built: SetAchievement on the scene's instance.
    static void Init();
    void SetAchievement();
    bool IsSet() const { return achievementManager != nullptr; }

    // The achievements in catalogue order (empty until set).
    std::vector<AchievementSystem::Achievement*> achievements;
    AchievementSystem::Achievement* Find(std::string_view key) const;

    // Raised when an achievement is achieved; the new-skin popup takes its skin from here.
    engine::Subject<AchievementSystem::Achievement*> OnAchievementAchieved;

    // "最大 2.3": the size text of a snowball rate (rounded down to one decimal).
    static std::string SizeText(float rate);

private:
    std::unique_ptr<AchievementSystem::AchievementManager> achievementManager;
    engine::SubscriptionBag checks;
};
