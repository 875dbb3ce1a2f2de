/*
 * Turns authored achievements into key texts, descriptions and progress figures. A statistic
 * achievement reads its figure live from UserDataManager, a shop item reads its coin's balance
 * there, and the wrapper asks a coded achievement. Nothing here decides when to unlock: the
 * catalogue calls IsCompleted and then sets the flag. The catalogue also saves the key texts and
 * matches them on load, so their format has to stay the same between runs.
 */
#include "progression/AchievementBase.h"

#include "progression/AchievementSystem.h"
#include "progression/UserDataManager.h"

namespace User {
namespace {
// "{0} {1}" style filling of the numbered places of a text.
std::string Fill(std::string_view format, std::initializer_list<std::string> args) {
    // A place is one digit in braces. With two arguments "{1}" becomes the second, while "{2}" or
    // an unclosed brace is copied as it stands. Inserted text goes straight to the output and is
    // not scanned again.
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            static_cast<std::size_t>(format[i + 1] - '0') < args.size()) {
            out += *(args.begin() + (format[i + 1] - '0'));
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}
}  // namespace

// These names begin the saved keys, so changing one would orphan unlocks already stored under it.
// The empty result is how the catalogue recognises a type number it has to skip.
std::string_view AchievementTypeName(AchievementType type) {
    switch (type) {
        case AchievementType::TotalGames: return "TotalGames";
        case AchievementType::TotalLoginDays: return "TotalLoginDays";
        case AchievementType::ContinuousLoginDays: return "ContinuousLoginDays";
        case AchievementType::BestScore: return "BestScore";
        case AchievementType::TotalScore: return "TotalScore";
        case AchievementType::TotalContinueTimes: return "TotalContinueTimes";
        case AchievementType::BestExtensionParam: return "BestExtensionParam";
        case AchievementType::TotalExtensionParam: return "TotalExtensionParam";
        case AchievementType::TournamentTimes: return "TournamentTimes";
    }
    return {};
}

std::string AchievementBase::GetDescription() const {
    if (!howToUnlockText.empty()) return howToUnlockText;
    return Fill("{0} {1} in a game", {std::to_string(value), paramName});
}

StatisticAchievement::StatisticAchievement(AchievementType type, CompareOperation compare, int value, std::string paramName)
    : type(type), compare(compare) {
    this->value = value;
    this->paramName = std::move(paramName);
}

static bool IsExtension(AchievementType type) {
    return type == AchievementType::BestExtensionParam || type == AchievementType::TotalExtensionParam;
}

// The extension types carry paramName in the key because one type covers many parameters: at least
// 5 "jumps" in total gives "TotalExtensionParam_jumps_GTE_5".
std::string StatisticAchievement::BuildKey() const {
    const std::string name(AchievementTypeName(type));
    const std::string op = Calculator::ToShortString(compare);
    if (IsExtension(type)) return name + "_" + paramName + "_" + op + "_" + std::to_string(value);
    return name + "_" + op + "_" + std::to_string(value);
}

// SetValue and SetParamName leave the cached text alone, so a caller passes true after them to
// have the key rebuilt.
std::string StatisticAchievement::GetKey(bool refresh) {
    if (refresh || key.empty()) key = BuildKey();
    return key;
}

std::string StatisticAchievement::GetDescription() const {
    const std::string v = std::to_string(value);
    switch (type) {
        case AchievementType::TotalGames: return Fill("Play {0} times", {v});
        case AchievementType::TotalLoginDays: return Fill("Play {0} days in total", {v});
        case AchievementType::ContinuousLoginDays: return Fill("Play {0} consecutive days", {v});
        case AchievementType::BestScore: return Fill("Score {0} points in a game", {v});
        case AchievementType::TotalScore: return Fill("Score {0} points in total", {v});
        case AchievementType::TotalContinueTimes: return Fill("Continue {0} times in total", {v});
        case AchievementType::BestExtensionParam: return Fill("Complete {0} {1} in a game", {v, paramName});
        case AchievementType::TotalExtensionParam: return Fill("Complete {0} {1} in total", {v, paramName});
        // No built-in text: the authored one, so a tournament skin's lock does not read empty.
        case AchievementType::TournamentTimes: return howToUnlockText;
    }
    return {};
}

// t picks the statistic and need not be this achievement's own type, but the extension cases still
// look up this object's paramName.
int StatisticAchievement::GetCurrentValue(AchievementType t) const {
    const UserDataManager& users = UserDataManager::Instance();
    switch (t) {
        case AchievementType::TotalGames: return users.GetTotalGames();
        case AchievementType::TotalLoginDays: return users.GetTotalLoginDays();
        case AchievementType::ContinuousLoginDays: return users.GetContinuousLoginDays();
        case AchievementType::BestScore: return users.GetBestScore();
        case AchievementType::TotalScore: return users.GetTotalScore();
        case AchievementType::TotalContinueTimes: return users.GetTotalContinues();
        case AchievementType::BestExtensionParam: return users.GetBestValue(paramName);
        case AchievementType::TotalExtensionParam: return users.GetTotalValue(paramName);
        case AchievementType::TournamentTimes: return users.getTournamentTimes();
    }
    return -1;
}

// Judges the figure passed in, not the live statistic. k counts for the extension types alone;
// with GreaterThanOrEqualTo and a value of 10, a v of 10 passes and 9 does not.
bool StatisticAchievement::IsCompleted(int v, std::string_view k) const {
    if (IsExtension(type) && k != paramName) return false;
    return Calculator::Calculate(v, compare, value);
}

std::string StatisticAchievement::GetRatioText() const {
    return std::to_string(GetCurrentValue(type)) + "/" + std::to_string(value);
}

// Once unlocked, this is 1 whatever the statistic says now. Otherwise the division is done in
// double, so 3 of 4 gives 0.75 and not 0, and the result is not capped at 1.
float StatisticAchievement::GetRatio() const {
    if (IsUnlocked()) return 1;
    return static_cast<float>(static_cast<double>(GetCurrentValue(type)) / value);
}

PayCoinAchievement::PayCoinAchievement(std::string itemName, std::string coinKey, int price)
    : itemName(std::move(itemName)) {
    paramName = std::move(coinKey);
    value = price;
}

VirtualCoin& PayCoinAchievement::TargetCoin() { return UserDataManager::Instance().GetVirtualCoin(paramName); }

// The cast is needed because TargetCoin is not const; the coin is just read here.
std::int64_t PayCoinAchievement::Balance() const {
    return const_cast<PayCoinAchievement*>(this)->TargetCoin().current;
}

// Built afresh on each call, so the refresh argument makes no difference. Item "hat" at 50 of coin
// "gold" gives "ShopItem_hat_gold_50"; as the price is part of the key, a purchase saved at the
// old price does not match after a price change.
std::string PayCoinAchievement::GetKey(bool) { return "ShopItem_" + itemName + "_" + paramName + "_" + std::to_string(value); }

std::string PayCoinAchievement::GetRatioText() const { return std::to_string(Balance()) + "/" + std::to_string(value); }

float PayCoinAchievement::GetRatio() const {
    if (IsUnlocked()) return 1;
    return static_cast<float>(static_cast<double>(Balance()) / value);
}

std::string AchievementWrapper::GetKey(bool) { return NewAchievement ? NewAchievement->Key() : std::string(); }
std::string AchievementWrapper::GetDescription() const { return NewAchievement ? NewAchievement->Description() : ""; }
// Asks the coded achievement, so Lock and Unlock, which set the base class's flag, do not change
// this answer.
bool AchievementWrapper::IsUnlocked() const { return NewAchievement && NewAchievement->IsAchieved(); }
std::string AchievementWrapper::GetRatioText() const { return NewAchievement ? NewAchievement->RatioText() : ""; }
float AchievementWrapper::GetRatio() const { return NewAchievement ? NewAchievement->Ratio() : 0; }

}  // namespace User
