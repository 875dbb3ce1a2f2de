// The player's settings (vibration on/off, a render-quality choice), kept in the key/value store
// "SnowballSetting", and the fixed feature switches other components read. The per-scene
// singleton; reads the store once when created and writes on every change. The quality choice is
// handed to the renderer (RenderDetailFor).
#pragma once

#include "engine/render/Renderer.h"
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

    // What the renderer draws at for a quality tab (0 low, 1 middle, 2 high; others the nearest).
    // Low still smooths edges on a graphics chip and draws a phone's dense screen at about a
    // million pixels; high draws every pixel of the window with four samples each.
    static engine::RenderDetail RenderDetailFor(int quality);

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
