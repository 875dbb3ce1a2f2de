#include "arena/SettingManager.h"

void SettingManager::CreatedValidly() {
    // The render-quality choice is read at start but applied nowhere yet.
    Own(RPRenderQuality.Subscribe([](int) {}));
}
