/*
 * Implements the parts of the user record that hold logic: counters, coins and date stamps.
 * Extension counters are two lists paired by position, and a map from name to index, built on
 * demand, serves the lookups. Nothing here saves; that is left to the caller.
 */
#include "progression/UserData.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

bool ExtensionValue::RegisterNewParam(int value, BestIs bestIs) {
    // Strict comparison, so equalling the best is not better. With Best 5 and Total 5, a value of
    // 3 under Least gives Best 3, Total 8 and true.
    const bool better = bestIs == BestIs::Highest ? value > Best : value < Best;
    Total += value;
    if (better) Best = value;
    return better;
}

void VirtualCoin::EarnVirtualCoin(int value) {
    if (value <= 0) return;
    accumulation += value;
    current += value;
    changed->OnNext();
}

bool VirtualCoin::SpendVirtualCoin(int value) {
    if (value <= 0 || value > current) return false;
    current -= value;
    changed->OnNext();
    return true;
}

std::int64_t UserData::ReadDate(const std::string& text) {
    if (auto ms = DateText::Parse(text)) return *ms;
    static std::set<std::string> reported;
    if (reported.insert(text).second)
        engine::Log::Warning("UserData: date \"" + text + "\" does not read; taken as never");
    return DateText::kMinValue;
}

std::int64_t UserData::LatestStamp() const {
    return std::max({LastLoginDate(), lastTournamentLevelSuccessTime, tournamentResetCDTime, tournamentDoubleExpStartTime,
                     startGameNotPromptTime, lastShowInterstitialTime});
}

const std::map<std::string, std::size_t, std::less<>>& UserData::KeyToValue() const {
    if (!keyToValue) {
        keyToValue = std::make_shared<std::map<std::string, std::size_t, std::less<>>>();
        // Unpaired entries get no index, so a lookup can't run past the shorter list. For a
        // repeated key, emplace keeps the first position.
        const std::size_t n = std::min(ExtensionValueKeys.size(), ExtensionValues.size());
        for (std::size_t i = 0; i < n; ++i) keyToValue->emplace(ExtensionValueKeys[i], i);
    }
    return *keyToValue;
}

ExtensionValue* UserData::operator[](std::string_view key) {
    const auto& map = KeyToValue();
    auto it = map.find(key);
    return it == map.end() ? nullptr : &ExtensionValues[it->second];
}

const ExtensionValue* UserData::operator[](std::string_view key) const {
    // The cast is sound because the other overload modifies nothing but the mutable map.
    return const_cast<UserData&>(*this)[key];
}

void UserData::AddValue(std::string key, ExtensionValue value) {
    // Builds the map before the lists grow, since the emplace below needs it to exist and a later
    // build would already contain the new pair.
    KeyToValue();
    // Lists of unequal length (a damaged record) lose their unpaired tail before the pair is added.
    const std::size_t n = std::min(ExtensionValueKeys.size(), ExtensionValues.size());
    ExtensionValueKeys.resize(n);
    ExtensionValues.resize(n);
    // The size before the push is the new pair's index; the key is copied here before it is moved
    // into the list.
    keyToValue->emplace(key, ExtensionValues.size());
    ExtensionValueKeys.push_back(std::move(key));
    ExtensionValues.push_back(value);
}

int UserData::GetBest(std::string_view key, int defaultValue) const {
    const ExtensionValue* v = (*this)[key];
    return v ? v->Best : defaultValue;
}

int UserData::GetTotal(std::string_view key, int defaultValue) const {
    const ExtensionValue* v = (*this)[key];
    return v ? v->Total : defaultValue;
}
