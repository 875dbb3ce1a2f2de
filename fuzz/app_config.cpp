// Fuzzes the built-in application configuration reader (Configs/AppConfig): any text reads or is
// refused without crashing, and a configuration that read writes and reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    auto config = AppConfig::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!config) return 0;
    const std::string written = engine::RecordJson::Write(*config);
    auto again = AppConfig::Parse(written);
    if (!again || engine::RecordJson::Write(*again) != written) std::abort();
    return 0;
}
