// Fuzzes the preferences file decoder: any text decodes without crashing, and what it keeps writes
// out and decodes back to the same entries with nothing rejected.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/prefs/PrefsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::DecodedPrefs decoded = engine::DecodePrefs(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded.isObject && (!decoded.values.empty() || !decoded.rejected.empty())) std::abort();
    engine::DecodedPrefs again = engine::DecodePrefs(engine::EncodePrefs(decoded.values));
    if (!again.isObject || !again.rejected.empty() || again.values != decoded.values) std::abort();
    return 0;
}
