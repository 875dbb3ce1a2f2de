/*
 * Drives the tournament ladder through a level and a few time stamps in the shared user record.
 * Start feeds match results in, a win raises the level, and a loss, an expired hour or a taken
 * prize goes through resetLevel. Stamps are both written and judged by UserDataManager's Now,
 * which never falls behind a stamp in the record, so the time left for a level can't exceed one
 * hour.
 */
#include "progression/TournamentManager.h"

#include "arena/GameRuleController.h"
#include "arena/Model.h"
#include "config/AnalyticsEvents.h"
#include "config/Lang.h"
#include "config/Utils.h"
#include "engine/core/Log.h"
#include "flow/StateManager.h"
#include "progression/ScoreManager.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"

void TournamentManager::Start() {
    Own(StateManager::Result.OnStart().Subscribe([this] {
        const GameRuleController* rules = GameRuleController::Instance();
        // Matches outside the ladder reach the same result state and must not move the level. In a
        // ladder match, a missing ScoreManager counts as a loss.
        if (!rules || !rules->isTournament) return;
        const ScoreManager* score = ScoreManager::Instance();
        OnMatchResult(score && score->playerOrder() == 1);
    }));
}

UserData& TournamentManager::getData() const { return UserDataManager::Instance().Data(); }
void TournamentManager::SaveData() const { UserDataManager::Instance().SaveData(); }

void TournamentManager::OnReceiveBonus() {
    if (onReceiveBonusEvent.HasObservers()) onReceiveBonusEvent.OnNext();
}

// Measured from the midnight that opened the stamped day: a cool-down begun at 15:00 has 6 hours
// left at 18:00, and the value turns negative after the next midnight.
std::int64_t TournamentManager::getTournamentCDLeftTime() const {
    return Utils::getTodayZeroTime(getData().tournamentResetCDTime) + Utils::DAY_IN_MILLIS - UserDataManager::Instance().Now();
}

bool TournamentManager::isChallengeCD() const {
    return getData().tournamentResetCDTime != 0 && getTournamentCDLeftTime() > 0;
}

void TournamentManager::resetLevel(bool withCD) {
    UserData& d = getData();
    d.currentTournamentLevel = 0;
    d.tournamentResetCDTime = withCD ? UserDataManager::Instance().Now() : 0;
    SaveData();
}

bool TournamentManager::TopBeaten() const { return getData().currentTournamentLevel >= levelCount; }

std::optional<std::int64_t> TournamentManager::CheckLevelTime() {
    const UserData& d = getData();
    const int level = d.currentTournamentLevel;
    // Level 0 has no win to count the hour from, and a beaten top waits for its prize without a
    // limit.
    if (level == 0 || level >= levelCount) return std::nullopt;
    const std::int64_t left = d.lastTournamentLevelSuccessTime + Utils::HOUR_IN_MILLIS - UserDataManager::Instance().Now();
    // A win at 10:00 leaves 20 minutes at 10:40; at exactly 11:00 the rest is 0 and the run is
    // lost.
    if (left <= 0) {
        resetLevel(true);
        return std::nullopt;
    }
    return left;
}

void TournamentManager::OnMatchResult(bool won) {
    if (!won) {
        resetLevel(true);
        return;
    }
    UserData& d = getData();
    d.currentTournamentLevel += 1;
    d.lastTournamentLevelSuccessTime = UserDataManager::Instance().Now();
    SaveData();
}

bool TournamentManager::getBonus() {
    if (!TopBeaten()) return false;
    UserDataManager& users = UserDataManager::Instance();
    // Counted before the prize is chosen, so the first prize sees 1 and gets the skin, while the
    // second sees 2 and gets experience.
    users.IncrementTournamentPlayCount(1);
    OnReceiveBonus();
    if (users.getTournamentTimes() >= 2) {
        if (ScoreManager* score = ScoreManager::Instance()) {
            score->AddExp(kBonusExp);
            score->SaveScore();
        }
        getData().tournamentDoubleExpStartTime = UserDataManager::Instance().Now();
        OnBonusMessage.OnNext(Lang::Instance().translate("获得经验2000以及24小时战斗双倍经验"));
    } else if (User::Skin* prize = User::SkinCatalogue::Instance().GetTournamentSkin()) {
        if (SkinManager* skins = SkinManager::Instance()) {
            const engine::Color white{1, 1, 1, 1};
            if (Model* figure = skins->MakeFigure(*prize)) skins->ChangeSkin(*figure, white);
            skins->SelectSkin(*prize, white);
        }
    }
    // Also drops the level below the top, so a second call can't take the same prize again.
    resetLevel(true);
    SaveData();
    return true;
}

void TournamentManager::Enter() {
    trackEvent(AnalyticsEvents::TournamentStartGame(getData().currentTournamentLevel));
    // Without this flag the subscription made in Start ignores the match's result; OnBackClick
    // clears it.
    if (GameRuleController* rules = GameRuleController::Instance()) rules->isTournament = true;
    if (StateManager* states = StateManager::Instance()) states->ShiftTo(StateManager::Matching);
}

void TournamentManager::StartGame() {
    if (!isChallengeCD()) {
        Enter();
        return;
    }
    // Runs only if the video reports success; the empty failure callback leaves the cool-down
    // stamp as it was.
    auto watched = [this] {
        UserData& d = getData();
        d.currentTournamentLevel = 0;
        d.tournamentResetCDTime = 0;
        SaveData();
        Enter();
    };
    if (showRewardAd) showRewardAd(watched, [] {}, ClearCDRewardSource);
}

void TournamentManager::OnBackClick() {
    if (GameRuleController* rules = GameRuleController::Instance()) rules->isTournament = false;
    if (StateManager* states = StateManager::Instance()) states->ShiftTo(StateManager::Title);
}
