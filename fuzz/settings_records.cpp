// Fuzzes the reading of the settings records (resources/Settings/*.json): any text applied over
// each record is taken or refused member by member without crashing, and what it leaves in the
// record writes out and applies again with no problem and to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ai/AiDifficultyTable.h"
#include "content/Fields.h"
#include "content/Tuning.h"
#include "engine/core/Log.h"
#include "storage/SettingsCheck.h"

namespace {

template <class T>
void Check(std::string_view text) {
    auto record = T::Create();
    (void)SettingsCheck::Apply(text, *record);
    const std::string written = engine::RecordJson::Write(*record);
    auto again = T::Create();
    if (!SettingsCheck::Apply(written, *again).empty()) std::abort();
    if (engine::RecordJson::Write(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Check<content::MatchTuning>(text);
    Check<content::FieldLighting>(text);
    Check<AiDifficultyTable>(text);
    return 0;
}
