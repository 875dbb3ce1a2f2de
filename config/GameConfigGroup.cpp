#include "config/GameConfigGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
// The length of a control character at the start of `text` (C0, DEL, C1, and the bidirectional
// marks, embeddings, overrides and isolates, in UTF-8), or 0.
std::size_t ControlLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned b0 = byte(0), b1 = byte(1), b2 = byte(2);
    if (b0 < 0x20 || b0 == 0x7f) return 1;
    if (b0 == 0xc2 && b1 >= 0x80 && b1 <= 0x9f) return 2;                      // U+0080-U+009F
    if (b0 == 0xd8 && b1 == 0x9c) return 2;                                    // U+061C
    if (b0 == 0xe2 && b1 == 0x80 && (b2 == 0x8e || b2 == 0x8f || (b2 >= 0xaa && b2 <= 0xae))) return 3;
    if (b0 == 0xe2 && b1 == 0x81 && b2 >= 0xa6 && b2 <= 0xa9) return 3;       // U+2066-U+2069
    return 0;
}

// Removes control characters from every text of a variant: its texts reach the preferences, the
// analytics file and the log, where a line break would start a line of its own. True when any was
// removed.
bool RemoveControls(engine::Json& value) {
    bool removed = false;
    if (value.is_string()) {
        std::string& text = value.get_ref<std::string&>();
        std::string kept;
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t control = ControlLength(std::string_view(text).substr(i));
            if (control) removed = true;
            else kept += text[i];
            i += control ? control : 1;
        }
        if (removed) text = std::move(kept);
    } else if (value.is_structured()) {
        for (engine::Json& item : value) removed = RemoveControls(item) || removed;
    }
    return removed;
}
}  // namespace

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
        engine::Json cleaned = item;
        if (RemoveControls(cleaned))
            engine::Log::Warning("config: removed control characters from the texts of variant " +
                                 std::to_string(group.configs.size()));
        // An incomplete read still holds every member that did read; the rest keep their defaults.
        engine::RecordJson::ReadInto(cleaned, group.configs.emplace_back());
    }
    return group;
}

int GameConfigGroup::DrawPercent() { return engine::Random::Range(0, 100); }
