// Fuzzes the remote configuration document: the checker and the variant reader take any text
// without crashing, a variant is always chosen from a readable document with variants, and the
// chosen variant's condition evaluates or reports an error.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/ConfigValidator.h"
#include "config/EvalUtils.h"
#include "config/GameConfigGroup.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)ConfigValidator::Validate(text);
    auto parsed = engine::RecordJson::Parse(text);
    if (!parsed) return 0;
    auto group = GameConfigGroup::Read(*parsed);
    if (!group) return 0;
    for (int draw : {0, 57, 99}) {
        auto chosen = group->GetConfigByLabel("B", [draw] { return draw; });
        if (chosen.has_value() == group->configs.empty()) std::abort();
        if (chosen) {
            EvalResult r = EvalUtils::EvalExpression(chosen->interstitialCondition, {{"win", true}, {"totalGames", 3}});
            if (r.ok() == !r.error.empty()) std::abort();
        }
    }
    return 0;
}
