#include "progression/UserDataManager.h"

#include <stdexcept>

#include "config/Utils.h"

UserDataManager& UserDataManager::Instance() {
    static UserDataManager manager;
    return manager;
}

void UserDataManager::IncrementGamePlayCount(int delta) {
    if (delta < 0) throw std::invalid_argument("Must greater than 0");
    data_.currentGames += delta;
    data_.TotalGames += delta;
}

void UserDataManager::SetLastShowInterstitialTime() { data_.lastShowInterstitialTime = Utils::CurrentTimeMillis(); }
