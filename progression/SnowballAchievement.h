// The game's 22 achievements, built once per run with the coded model, each unlocking the
// "Character" skin named like its key: login days, snowball size, ranks, tournament prizes, wins
// and kills. Each is checked when the figure it watches changes (or when Init ends, or a tournament
// prize is taken) and carries its progress ratio and text for the skin screen. One per scene,
// made by the composition root and bound to the scene's progression services before it is set.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "progression/AchievementSystem.h"

struct ProgressionServices;
namespace User {
class SkinCatalogue;
}

class SnowballAchievement : public engine::Component {
public:
    SnowballAchievement() { SetNeeds(NeedsNone); }
    // The catalogue's skins stop asking these achievements.
    ~SnowballAchievement() override;

    // `services` outlives this component until SetAchievement has run.
    void Bind(const ProgressionServices& services) { services_ = &services; }
    // Once per run, after the scene is built and bound.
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
    const ProgressionServices* services_ = nullptr;
    // The catalogue whose skins ask these achievements, kept for the destructor.
    User::SkinCatalogue* catalogue_ = nullptr;
    std::unique_ptr<AchievementSystem::AchievementManager> achievementManager;
    engine::SubscriptionBag checks;
};
