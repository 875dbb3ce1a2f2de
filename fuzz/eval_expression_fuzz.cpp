// libFuzzer target for the condition evaluator: any text must come back as a value or an error,
// never a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/EvalUtils.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    static const EvalValues values = {
        {"totalGames", 5}, {"totalWin", 2}, {"lastShowElapsed", std::int64_t{1} << 40}, {"win", true}};
    EvalResult r = EvalUtils::EvalExpression(std::string_view(reinterpret_cast<const char*>(data), size), values);
    if (r.ok() == r.error.empty()) return 0;
    std::abort();  // a value must come without an error, and an error without a value
}
