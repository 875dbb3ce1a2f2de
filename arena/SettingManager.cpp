#include "arena/SettingManager.h"

#include "storage/KeyValueStore.h"

void SettingManager::CreatedValidly() {
    KeyValueStore& store = KeyValueStore::Get(StoreName);
    RPEnableVibration = store.HasKey(Keys::Vibration) ? store.GetBool(Keys::Vibration, false) : true;
    RPRenderQuality = store.HasKey(Keys::RenderQuality) ? store.GetInt(Keys::RenderQuality, 0) : 0;
    Own(RPEnableVibration.Subscribe([&store](bool on) {
        store.Set(Keys::Vibration, on);
        store.Save();
    }));
    // The quality choice is kept so the settings screen shows it again; nothing applies it yet.
    Own(RPRenderQuality.Subscribe([&store](int quality) {
        store.Set(Keys::RenderQuality, quality);
        store.Save();
    }));
}
