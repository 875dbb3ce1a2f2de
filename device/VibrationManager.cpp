/*
 * Filters vibration requests through two levels of switches and hands the survivors to the
 * bridge's vibrator. Vibrate first asks IsSetType whether the request counts as enabled, then
 * OwnSwitch whether the motor may run, so its result and the motor can differ. Init has to run
 * before the stored player switch takes effect.
 */
#include "device/VibrationManager.h"

#include "engine/bridge/Device.h"
#include "storage/IOUtility.h"

void VibrationManager::Init() {
    if (IsInitialized) return;
    IsInitialized = true;
    // Enable starts false, so requests made before this load are refused unless SetEnable has
    // already turned it on.
    Enable = IOUtility::LoadEncryptedBool(VibrationKey, enableDefault);
}

void VibrationManager::SetEnable(bool enable) {
    IOUtility::SaveEncryptedBool(VibrationKey, enable);
    Enable = enable;
}

bool VibrationManager::OwnSwitch(VibrationType type) const {
    switch (type) {
        case VibrationType::SelectionChange: return selectionChange;
        case VibrationType::ImpactLight: return impactLight;
        case VibrationType::ImpactMedium: return impactMedium;
        case VibrationType::ImpactHeavy: return impactHeavy;
        case VibrationType::NotificationSuccess: return notificationSuccess;
        case VibrationType::NotificationWarning: return notificationWarning;
        case VibrationType::NotificationFailure: return notificationFailure;
        case VibrationType::DefaultVibrate: return true;
    }
    // Reached only by a value outside the enum, which counts as switched off.
    return false;
}

bool VibrationManager::IsSetType(VibrationType type) const {
    switch (type) {
        case VibrationType::NotificationSuccess:
        case VibrationType::NotificationWarning:
        case VibrationType::NotificationFailure:
            // The three notification switches act as one group here: with only notificationSuccess
            // on, a warning still counts as set.
            return notificationSuccess || notificationWarning || notificationFailure;
        default:
            return OwnSwitch(type);
    }
}

bool VibrationManager::Vibrate(VibrationType type) {
    if (!Enable || !IsSetType(type)) return false;
    // With notificationSuccess on and notificationWarning off, a warning returns true here with
    // the motor still; with impactLight off, a light impact already returned false above.
    if (!OwnSwitch(type)) return true;
    switch (type) {
        case VibrationType::SelectionChange: AndroidHapticFeedback::Vibrate(DurationForSelectionChange); break;
        case VibrationType::ImpactLight: AndroidHapticFeedback::Vibrate(DurationForImpactLight); break;
        case VibrationType::ImpactMedium: AndroidHapticFeedback::Vibrate(DurationForImpactMedium); break;
        case VibrationType::ImpactHeavy: AndroidHapticFeedback::Vibrate(DurationForImpactHeavy); break;
        // The -1 means no repeat. {0, 15, 60, 15} starts at once, buzzes 15 ms, rests 60 and
        // buzzes 15 more, 90 ms in all.
        case VibrationType::NotificationSuccess: AndroidHapticFeedback::Vibrate(PatternForNotificationSuccess, -1); break;
        case VibrationType::NotificationWarning: AndroidHapticFeedback::Vibrate(PatternForNotificationWarning, -1); break;
        case VibrationType::NotificationFailure: AndroidHapticFeedback::Vibrate(PatternForNotificationFailure, -1); break;
        case VibrationType::DefaultVibrate: AndroidHapticFeedback::Vibrate(); break;
    }
    return true;
}

void AndroidHapticFeedback::Vibrate(std::int64_t milliseconds) { engine::bridge::Device::vibrator().vibrate(milliseconds); }
void AndroidHapticFeedback::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    engine::bridge::Device::vibrator().vibrate(pattern, repeat);
}
void AndroidHapticFeedback::Vibrate() { engine::bridge::Device::vibrator().vibrate(); }
void AndroidHapticFeedback::Cancel() { engine::bridge::Device::vibrator().cancel(); }
