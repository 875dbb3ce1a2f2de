// The tournament ladder's rules: a ladder of matches won one after another, with an hour to play
// each next level; a loss, an hour run out or a prize taken sends the player back to the bottom
// with a cool-down until the next local midnight, which a reward video may skip. The first prize
// is the tournament skin, every later one 2000 experience and a day of double experience. The
// state lives in the user record. The tournament screen draws it and calls these operations; the
// achievements listen to onReceiveBonusEvent. The per-scene singleton, bound to the scene's
// progression services before it starts. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/rx/Subject.h"
#include "flow/SingletonComponent.h"

struct ProgressionServices;
struct UserData;

class TournamentManager : public SingletonComponent<TournamentManager> {
public:
    // How the ladder asks for a reward video: calls `success` once the video was watched, `failure`
    // when it was not (or there is none). The default reports "no video".
    using RewardVideo =
        std::function<void(std::function<void()> success, std::function<void()> failure, std::string_view from)>;

    static constexpr std::string_view ClearCDRewardSource = "TournamentClearCD";
    static constexpr int kBonusExp = 2000;

    TournamentManager() { SetNeeds(NeedsNone); }
    // Before Start; `services` outlives this manager.
    void Bind(const ProgressionServices& services) { services_ = &services; }

    // Configured per scene: the number of levels of the ladder (the last is the prize level).
    int levelCount = 5;
    // Until the ads' reward flow is wired in, there is no video (the cool-down stays).
    RewardVideo showRewardAd = [](std::function<void()>, std::function<void()> failure, std::string_view from) {
        engine::Log::Info("no video: " + std::string(from));
        if (failure) failure();
    };
    // The analytics event of a started ladder match; logged when nobody tracks it.
    std::function<void(const std::string& name)> trackEvent = [](const std::string& name) {
        engine::Log::Info("event: " + name);
    };

    engine::Subject<> onReceiveBonusEvent;
    // Raised with the translated message a prize shows in the message banner.
    engine::Subject<std::string> OnBonusMessage;
    void OnReceiveBonus();

    bool isChallengeCD() const;
    std::int64_t getTournamentCDLeftTime() const;
    void resetLevel(bool withCD);
    // The time left to play the current level, none at the bottom, the top or in a cool-down.
    // Resets the ladder with a cool-down when the hour has run out.
    std::optional<std::int64_t> CheckLevelTime();
    // Takes the prize of a beaten top level; false when the top is not beaten.
    bool getBonus();
    // Starts a ladder match: in a cool-down only after a watched reward video.
    void StartGame();
    void OnBackClick();
    // A finished ladder match: a win climbs one level, anything else resets with a cool-down.
    void OnMatchResult(bool won);
    bool TopBeaten() const;

    UserData& getData() const;
    void SaveData() const;

    void Start() override;

private:
    void Enter();
    const ProgressionServices* services_ = nullptr;
};
