// Turns the game's feedback moments into device vibrations: callers ask for a VibrationType, and
// the manager checks the player's stored switch ("Vibration") and the type's own switch, then runs
// the motor for the type's pulse or pattern. A settings object; main thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "storage/SettingsObject.h"

enum class VibrationType {
    SelectionChange = 0,
    ImpactLight = 1,
    ImpactMedium = 2,
    ImpactHeavy = 3,
    NotificationSuccess = 4,
    NotificationWarning = 5,
    NotificationFailure = 6,
    DefaultVibrate = 7,
};

class VibrationManager : public SettingsObject<VibrationManager> {
public:
    static constexpr const char* VibrationKey = "Vibration";
    static constexpr std::int64_t DurationForSelectionChange = 15;
    static constexpr std::int64_t DurationForImpactLight = 20;
    static constexpr std::int64_t DurationForImpactMedium = 30;
    static constexpr std::int64_t DurationForImpactHeavy = 40;
    // Wait, vibrate, wait, vibrate, ... in milliseconds, played once.
    static inline const std::vector<std::int64_t> PatternForNotificationSuccess = {0, 15, 60, 15};
    static inline const std::vector<std::int64_t> PatternForNotificationWarning = {0, 15, 120, 15};
    static inline const std::vector<std::int64_t> PatternForNotificationFailure = {0, 15, 50, 15, 50, 20};

    bool Enable = false;  // the player's switch, read by Init
    bool enableDefault = true;
    bool selectionChange = true;
    bool impactLight = true;
    bool impactMedium = true;
    bool impactHeavy = true;
    bool notificationSuccess = true;
    bool notificationWarning = true;
    bool notificationFailure = true;
    bool isVibratingOnNonSupportedHapticFeedback = true;  // no behaviour depends on it here

    // Once per process: reads the stored switch, `enableDefault` when none is stored.
    void Init();
    // Stores the player's switch at once.
    void SetEnable(bool enable);
    bool IsSupported() const { return true; }
    bool IsSetType(VibrationType type) const;
    // False when the switch or the type is off; true otherwise, also when the type's own switch
    // keeps the motor still.
    bool Vibrate(VibrationType type);

    template <class V>
    void Fields(V& v) {
        v("enableDefault", enableDefault)("selectionChange", selectionChange)("impactLight", impactLight)(
            "impactMedium", impactMedium)("impactHeavy", impactHeavy)("notificationSuccess", notificationSuccess)(
            "notificationWarning", notificationWarning)("notificationFailure", notificationFailure)(
            "isVibratingOnNonSupportedHapticFeedback", isVibratingOnNonSupportedHapticFeedback);
    }

private:
    bool OwnSwitch(VibrationType type) const;
};

// The device vibrator, reached through the device bridge.
class AndroidHapticFeedback {
public:
    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void Vibrate();
    static void Cancel();
    static bool isAndroid() { return true; }
};
