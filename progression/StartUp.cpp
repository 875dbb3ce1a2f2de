/*
 * Fetches the achievement catalogue before the login, because Login ends by running that
 * catalogue's login checks, then logs the counts as they stand after the login has updated and
 * saved the record.
 */
#include "progression/StartUp.h"

#include "engine/core/Log.h"
#include "progression/AchievementCatalogue.h"
#include "progression/UserDataManager.h"

void StartUpProgression() {
    User::AchievementCatalogue::Instance();
    UserDataManager& users = UserDataManager::Instance();
    const bool newDay = users.Login();
    engine::Log::Info("login: " + std::string(newDay ? "new day" : "same day") + ", days " +
                      std::to_string(users.GetTotalLoginDays()) + ", in a row " +
                      std::to_string(users.GetContinuousLoginDays()) + ", games " + std::to_string(users.GetTotalGames()) +
                      ", wins " + std::to_string(users.GetTotalWin()));
}
