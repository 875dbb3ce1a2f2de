// What the progression components use, handed over by the scene's composition root once every
// member exists: the stored records of the process, the scene's progression managers and the
// lower folders' managers they ask. Nothing here looks anything up; tests build the same struct
// over their own scene. It lives as long as the scene that holds it.
#pragma once

class GameRuleController;
class Lang;
class RankIcons;
class ScoreManager;
class SkinManager;
class SnowballAchievement;
class StateManager;
class TournamentManager;
class UserDataManager;
namespace User {
class AchievementCatalogue;
class SkinCatalogue;
}  // namespace User

// The three stored records, wired to one another (see WireProgressionRecords).
struct ProgressionRecords {
    UserDataManager& users;
    User::AchievementCatalogue& achievementCatalogue;
    User::SkinCatalogue& skinCatalogue;
};

struct ProgressionServices {
    ProgressionRecords records;
    ScoreManager& score;
    SkinManager& skins;
    TournamentManager& tournament;
    SnowballAchievement& achievements;
    const RankIcons& rankIcons;
    StateManager& states;
    GameRuleController& rules;
    const Lang& lang;
};
