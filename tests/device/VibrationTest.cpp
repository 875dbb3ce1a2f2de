/*
 * Checks which vibrator call each vibration type leads to, and which switches prevent it. A
 * recorder installed as the device's vibrator turns each call into text in the fixture's list, so
 * a test compares strings. The manager reads its stored on/off switch in Init, which is why the
 * fixture sets up a temporary data directory first. New managers on that same directory play the
 * part of a restarted game.
 */
#include "device/VibrationManager.h"

#include <gtest/gtest.h>

#include "engine/bridge/Device.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

// Records every vibrator call as text: "ms:15", "pattern:0,15,60,15/-1", "default", "cancel".
class RecordingVibrator final : public engine::bridge::Vibrator {
public:
    explicit RecordingVibrator(std::vector<std::string>& calls) : calls_(calls) {}
    void vibrate(std::int64_t ms) override { calls_.push_back("ms:" + std::to_string(ms)); }
    void vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
        std::string s = "pattern:";
        // The comma goes before each number except the first, and the repeat value follows after a
        // slash.
        for (std::size_t i = 0; i < pattern.size(); ++i) s += (i ? "," : "") + std::to_string(pattern[i]);
        calls_.push_back(s + "/" + std::to_string(repeat));
    }
    void vibrate() override { calls_.push_back("default"); }
    void cancel() override { calls_.push_back("cancel"); }

private:
    std::vector<std::string>& calls_;
};

class Vibration : public testing::Test {
protected:
    // The manager is already created by its member initialiser when this body runs, but Init has
    // to wait until the data directory is redirected, or it would read a switch stored elsewhere.
    Vibration() {
        engine::Log::SetQuiet(true);
        dir_.UseAsDataDirectory();
        engine::bridge::Device::Install(std::make_unique<RecordingVibrator>(calls_));
        manager_->Init();
    }
    // The recorder refers to calls_, so it is removed here, before the members are destroyed.
    ~Vibration() override { engine::bridge::Device::Reset(); }

    testing_support::TempDir dir_;
    std::vector<std::string> calls_;
    std::unique_ptr<VibrationManager> manager_ = VibrationManager::Create();
};

struct TypeCase {
    VibrationType type;
    const char* call;
};

// The trailing underscore keeps the suite's name apart from the VibrationType enum, which the
// tests also use.
class VibrationType_ : public Vibration, public testing::WithParamInterface<TypeCase> {};

TEST_P(VibrationType_, RunsTheMotorForTheTypesPulseOrPattern) {
    EXPECT_TRUE(manager_->Vibrate(GetParam().type));
    // Comparing the whole list also proves that the motor was called exactly once.
    EXPECT_EQ(calls_, std::vector<std::string>{GetParam().call});
}

INSTANTIATE_TEST_SUITE_P(Vibration, VibrationType_,
                         testing::Values(TypeCase{VibrationType::SelectionChange, "ms:15"}, TypeCase{VibrationType::ImpactLight, "ms:20"},
                                         TypeCase{VibrationType::ImpactMedium, "ms:30"}, TypeCase{VibrationType::ImpactHeavy, "ms:40"},
                                         TypeCase{VibrationType::NotificationSuccess, "pattern:0,15,60,15/-1"},
                                         TypeCase{VibrationType::NotificationWarning, "pattern:0,15,120,15/-1"},
                                         TypeCase{VibrationType::NotificationFailure, "pattern:0,15,50,15,50,20/-1"},
                                         TypeCase{VibrationType::DefaultVibrate, "default"}));

// The return value and the motor are separate columns because they can differ: a notification may
// report true and still stay silent.
struct SwitchCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*configure)(VibrationManager&);
    VibrationType type;
    bool result;
    bool vibrates;
};

class VibrationSwitch : public Vibration, public testing::WithParamInterface<SwitchCase> {};

TEST_P(VibrationSwitch, DecidesWhetherTheMotorRuns) {
    GetParam().configure(*manager_);
    EXPECT_EQ(manager_->Vibrate(GetParam().type), GetParam().result);
    EXPECT_EQ(calls_.empty(), !GetParam().vibrates);
}

// Enable overrides everything, including the default vibration, which the selection and impact
// switches do not affect. Turning off one impact type leaves the others working. The values 8 and
// -1 match no type, so they return false without reaching the motor.
INSTANTIATE_TEST_SUITE_P(
    Vibration, VibrationSwitch,
    testing::Values(
        SwitchCase{"MasterOff", [](VibrationManager& m) { m.Enable = false; }, VibrationType::ImpactHeavy, false, false},
        SwitchCase{"MasterOffAlsoStopsTheDefault", [](VibrationManager& m) { m.Enable = false; }, VibrationType::DefaultVibrate, false, false},
        SwitchCase{"TypeOff", [](VibrationManager& m) { m.impactLight = false; }, VibrationType::ImpactLight, false, false},
        SwitchCase{"OtherTypeOff", [](VibrationManager& m) { m.impactLight = false; }, VibrationType::ImpactMedium, true, true},
        SwitchCase{"NotificationOffButAnotherOn",
                   [](VibrationManager& m) {
                       // Success stays on here. Vibrate returns true as long as one of the three
                       // notification switches is on, but the motor also needs the switch of the
                       // requested type. With all three off, as in the next case, the result is
                       // false too.
                       m.notificationFailure = false;
                       m.notificationWarning = false;
                   },
                   VibrationType::NotificationFailure, true, false},
        SwitchCase{"AllNotificationsOff",
                   [](VibrationManager& m) { m.notificationSuccess = m.notificationWarning = m.notificationFailure = false; },
                   VibrationType::NotificationSuccess, false, false},
        SwitchCase{"DefaultIgnoresTypeSwitches",
                   [](VibrationManager& m) { m.selectionChange = m.impactLight = m.impactMedium = m.impactHeavy = false; },
                   VibrationType::DefaultVibrate, true, true},
        SwitchCase{"OutOfRange", [](VibrationManager&) {}, static_cast<VibrationType>(8), false, false},
        SwitchCase{"Negative", [](VibrationManager&) {}, static_cast<VibrationType>(-1), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vibration, TheStoredSwitchOutlivesARestartAndDefaultsToEnableDefault) {
    EXPECT_TRUE(manager_->Enable) << "nothing stored: enableDefault";
    auto withDefaultOff = VibrationManager::Create();
    // Must be set before Init, which falls back on it when nothing is stored. The false result
    // also shows that the fixture's own Init, with the default on, did not write that default to
    // the store.
    withDefaultOff->enableDefault = false;
    withDefaultOff->Init();
    EXPECT_FALSE(withDefaultOff->Enable);

    // Stores the choice at once: the manager created next reads it back in its Init.
    manager_->SetEnable(false);
    auto restarted = VibrationManager::Create();
    restarted->Init();
    EXPECT_FALSE(restarted->Enable);
    EXPECT_FALSE(restarted->Vibrate(VibrationType::ImpactHeavy));
    restarted->SetEnable(true);
    auto again = VibrationManager::Create();
    // The default is the opposite of the stored value, so the true below can come from the store
    // alone.
    again->enableDefault = false;
    again->Init();
    EXPECT_TRUE(again->Enable);
}

}  // namespace
