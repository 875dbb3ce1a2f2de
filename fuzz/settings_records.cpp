// Fuzzes the reading of the settings records (resources/Settings/*.json): any text applied over a
// record is taken or refused member by member without crashing, and what it leaves in the record
// writes out and applies again with no problem and to the same text. The input's length modulo
// three picks the record (a seed stays whole text), so each input parses once; a record left at
// its defaults is compared with their text, whose round trip is checked once, instead of being
// read back again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ai/AiDifficultyTable.h"
#include "content/data/FieldLooks.h"
#include "content/data/MatchTuning.h"
#include "engine/core/Log.h"
#include "storage/SettingsCheck.h"

namespace {

template <class T>
std::string RoundTrip(const T& record) {
    const std::string written = engine::RecordJson::Write(record);
    auto again = T::Create();
    if (!SettingsCheck::Apply(written, *again).empty()) std::abort();
    if (engine::RecordJson::Write(*again) != written) std::abort();
    return written;
}

template <class T>
void Check(std::string_view text) {
    static const std::string defaults = RoundTrip(*T::Create());
    auto record = T::Create();
    (void)SettingsCheck::Apply(text, *record);
    if (engine::RecordJson::Write(*record) != defaults) (void)RoundTrip(*record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    switch (size % 3) {
        case 0: Check<content::MatchTuning>(text); break;
        case 1: Check<content::FieldLighting>(text); break;
        default: Check<AiDifficultyTable>(text); break;
    }
    return 0;
}
