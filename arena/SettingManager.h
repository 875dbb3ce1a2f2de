// The player's settings (vibration on/off, a render-quality choice), kept in the key/value store
// "SnowballSetting", and the fixed feature switches other components read. The per-scene
// singleton; reads the store once when created and writes on every vibration change.
#pragma once

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "flow/SingletonComponent.h"

class SettingManager : public SingletonComponent<SettingManager> {
public:
    struct Keys {
        // The literal key texts of the store; it is separate from the experience store.
        static constexpr const char* Vibration = "Exp";
        static constexpr const char* RenderQuality = "Rank";
    };
    static constexpr const char* StoreName = "SnowballSetting";

    engine::ReactiveProperty<bool> RPEnableVibration{true};
    engine::ReactiveProperty<int> RPRenderQuality{0};

    // Configured per scene.
    bool enableSnowballBounce = false;
    bool enableBreakField = false;

    // Every vibration value, the first delivered at creation; the vibration manager follows it.
    engine::Observable<bool> OnVibrationSetting() { return RPEnableVibration.AsObservable(); }

    bool EnableSnowballBounce() const { return enableSnowballBounce; }
    bool EnableBreakField() const { return enableBreakField; }
    bool EnablePrevLifeSaverReward() const { return enablePrevLifeSaverReward; }
    bool EnableMatchingUI() const { return enableMatchingUI; }
    bool EnableKillCameraResult() const { return enableKillCameraResult; }

    SettingManager() { SetNeeds(NeedsNone); }

protected:
    void CreatedValidly() override;

private:
    const bool enablePrevLifeSaverReward = true;
    const bool enableMatchingUI = true;
    const bool enableKillCameraResult = true;
};
