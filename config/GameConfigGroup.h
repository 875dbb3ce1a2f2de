// The remote configuration document: the variants, one per user label. Main thread (the variant
// draw uses the shared random generator).
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "config/GameConfig.h"
#include "engine/json/RecordJson.h"

struct GameConfigGroup {
    std::vector<GameConfig> configs;

    template <class V>
    void Fields(V& v) {
        v("configs", configs);
    }

    // Reads a remote document variant by variant, so a member of the wrong type costs only that
    // member (it keeps its default) and not the whole list. None when the document is not an
    // object, or its `configs` is not an array of objects.
    static std::optional<GameConfigGroup> Read(const engine::Json& document);

    // The first variant whose userLabel equals `label` exactly; otherwise one chosen by weight from
    // `draw()` (an integer from 0 to 99): the first whose running sum of labelRatio exceeds it, or
    // the first variant when none does. None when there are no variants. `draw` is called only
    // when no label matches.
    std::optional<GameConfig> GetConfigByLabel(std::string_view label, const std::function<int()>& draw = DrawPercent) const;

    // A uniform draw from 0 to 99 of the shared random generator.
    static int DrawPercent();
};
