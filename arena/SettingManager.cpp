/*
 * Loads the stored vibration and quality choices, then subscribes to both so that a change is
 * saved as it happens. Quality values also pass through RenderDetailFor to the current renderer.
 */
#include "arena/SettingManager.h"

#include <algorithm>

#include "engine/render/Graphics.h"
#include "storage/KeyValueStore.h"

// Out-of-range tabs are pulled in first: -1 gives the low detail, while 5 becomes 2 and takes the
// default branch, where maxPixels 0 means no pixel limit.
engine::RenderDetail SettingManager::RenderDetailFor(int quality) {
    switch (std::clamp(quality, 0, 2)) {
        case 0: return {.msaaSamples = 2, .maxPixels = 1'000'000};
        case 1: return {.msaaSamples = 4, .maxPixels = 2'100'000};
        default: return {.msaaSamples = 4, .maxPixels = 0};
    }
}

void SettingManager::CreatedValidly() {
    KeyValueStore& store = KeyValueStore::Get(StoreName);
    RPEnableVibration = store.HasKey(Keys::Vibration) ? store.GetBool(Keys::Vibration, false) : true;
    RPRenderQuality = store.HasKey(Keys::RenderQuality) ? store.GetInt(Keys::RenderQuality, 0) : 0;
    Own(RPEnableVibration.Subscribe([&store](bool on) {
        store.Set(Keys::Vibration, on);
        store.Save();
    }));
    // The quality choice is kept so the settings screen shows it again, and applies from the next frame.
    Own(RPRenderQuality.Subscribe([&store](int quality) {
        store.Set(Keys::RenderQuality, quality);
        store.Save();
        if (engine::Graphics::HasCurrent()) engine::Graphics::Current().renderer().SetDetail(RenderDetailFor(quality));
    }));
}
