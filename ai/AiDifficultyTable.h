// The difficulty levels of the state-machine AI, easiest first, as data: the values below are the
// built-in defaults and the one place they are written; a resources/Settings/AiDifficultyTable.json
// (none ships) would hold only what differs. The debug panel
// starts at the last (hardest) level and cycles through them.
#pragma once

#include <vector>

#include "ai/AiStrategy.h"
#include "storage/SettingsObject.h"

struct AiDifficultyTable : SettingsObject<AiDifficultyTable> {
    std::vector<AiStrategy> strategies{
        {20, 10, 5, 3, 0.03f, 0.05f},
        {40, 20, 10, 3, 0.06f, 0.08f},
        {80, 30, 15, 3, 0.09f, 0.11f},
        {60, 40, 20, 3, 0.12f, 0.14f},
        {100, 50, 25, 3, 0.15f, 0.17f},
    };

    void Init() { IsInitialized = true; }
    template <class V>
    void Fields(V& v) {
        v("strategies", strategies);
    }
};
