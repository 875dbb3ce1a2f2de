// One variant of the remote configuration: rules, AI, adverts and feature switches for the users
// of one label. Members in the document's order; a member the document lacks keeps its default.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/AdConfig.h"

struct GameConfig {
    bool adOn = false;
    int aiRule = 1;  // 1 = shoot at each re-decision, 2 = every frame, other = never
    bool showComment = true;
    int commentOrder = 1;        // worst finishing position that may be offered the rating prompt
    int interstitialRate = 100;  // carried; not read
    std::vector<AdConfig> adConfigs;
    bool notificationOn = true;  // carried; not read
    bool homeTrySkinOn = false;
    bool skinTrySkinOn = false;
    bool aiAvoidBreakpart = false;
    int revivalGameCountCondition = 0;
    float minAttackAngle = 0.95f;
    std::string userLabel = "_Default";
    int labelRatio = 100;  // weight in percent when a new user is assigned a label
    std::string interstitialCondition = "true";
    bool tournamentOn = false;
    bool debugOn = false;
    // The next two and loginURL are deployment settings; the game itself does not read them.
    std::string toutiaoAppLogID;
    std::string channel = "desktop";
    int tutorialsGameCount = 1;
    bool skipReward = false;
    std::string loginURL;  // no login request is ever sent
    // The opponents' difficulty level in a newcomer's first games: entry i for the game after i
    // games played, then the usual level. Empty: the usual level from the first game.
    std::vector<int> newcomerAiLevels;

    // The level the ramp sets for the game after `totalGames` games, or none past its end.
    std::optional<int> NewcomerAiLevel(int totalGames) const {
        if (totalGames < 0 || totalGames >= static_cast<int>(newcomerAiLevels.size())) return std::nullopt;
        return newcomerAiLevels[static_cast<std::size_t>(totalGames)];
    }

    template <class V>
    void Fields(V& v) {
        v("adOn", adOn)("aiRule", aiRule)("showComment", showComment)("commentOrder", commentOrder)(
            "interstitialRate", interstitialRate)("adConfigs", adConfigs)("notificationOn", notificationOn)(
            "homeTrySkinOn", homeTrySkinOn)("skinTrySkinOn", skinTrySkinOn)("aiAvoidBreakpart", aiAvoidBreakpart)(
            "revivalGameCountCondition", revivalGameCountCondition)("minAttackAngle", minAttackAngle)(
            "userLabel", userLabel)("labelRatio", labelRatio)("interstitialCondition", interstitialCondition)(
            "tournamentOn", tournamentOn)("debugOn", debugOn)("toutiaoAppLogID", toutiaoAppLogID)("channel", channel)(
            "tutorialsGameCount", tutorialsGameCount)("skipReward", skipReward)("loginURL", loginURL)(
            "newcomerAiLevels", newcomerAiLevels);
    }
};
