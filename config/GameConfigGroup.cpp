#include "config/GameConfigGroup.h"

#include "engine/core/Random.h"

std::optional<GameConfig> GameConfigGroup::GetConfigByLabel(std::string_view label, const std::function<int()>& draw) const {
    if (configs.empty()) return std::nullopt;
    for (const GameConfig& c : configs)
        if (c.userLabel == label) return c;
    int r = draw();
    // 64-bit sum: a document's weights are outside input and must not overflow.
    std::int64_t sum = 0;
    for (const GameConfig& c : configs) {
        sum += c.labelRatio;
        if (sum > r) return c;
    }
    return configs.front();
}

std::optional<GameConfigGroup> GameConfigGroup::Read(const engine::Json& document) {
    if (!document.is_object()) return std::nullopt;
    GameConfigGroup group;
    auto configs = document.find("configs");
    if (configs == document.end()) return group;
    if (!configs->is_array()) return std::nullopt;
    for (const engine::Json& item : *configs) {
        if (!item.is_object()) return std::nullopt;
        // An incomplete read still holds every member that did read; the rest keep their defaults.
        engine::RecordJson::ReadInto(item, group.configs.emplace_back());
    }
    return group;
}

int GameConfigGroup::DrawPercent() { return engine::Random::Range(0, 100); }
