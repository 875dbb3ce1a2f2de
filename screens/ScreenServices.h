// What the screens use of the rest of the game, handed to every screen component when it is made:
// the managers of the lower folders and the screens' own advert and analytics seams. The
// composition root fills it once every member exists and keeps it (and the seams) alive as long as
// the scene; tests build it the same way over their own scene. Every member outlives the screens,
// so all are references. Main thread only.
#pragma once

class ConfigManager;
struct AppConfig;
class GameAudioManager;
class GameRuleController;
class RankIcons;
class ScoreManager;
class SettingManager;
class SkinManager;
class SnowballAchievement;
class SoundVolumes;
class TournamentManager;
class UserDataManager;
namespace User {
class SkinCatalogue;
}

namespace screens {

struct RewardFlows;
struct ScreenAnalytics;

struct ScreenServices {
    ConfigManager& config;
    const AppConfig& app;
    GameRuleController& rules;
    SettingManager& settings;
    GameAudioManager& audio;
    SoundVolumes& volumes;
    ScoreManager& score;
    SkinManager& skins;           // the figures and the skin the player wears
    User::SkinCatalogue& skinBook;  // the catalogue of skins and what the player has of them
    TournamentManager& tournament;
    UserDataManager& users;
    SnowballAchievement& achievements;
    const RankIcons& rankIcons;
    RewardFlows& rewards;
    ScreenAnalytics& analytics;
};

}  // namespace screens
