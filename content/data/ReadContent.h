// Reads an authored-data resource (resources/Content/) into its record, logging each problem with
// the resource's name. `whole`: every member must be present (the data has no built-in values), so
// any problem leaves the record unusable; otherwise absent members keep the record's neutral ones
// and only a file that gives nothing (missing, not JSON, not an object) is unusable. An unusable
// file is replaced by the copy built into the game, and the log says so: never an arena without
// fields or effects without colours. Main thread only.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "storage/BuiltInResources.h"
#include "storage/SettingsCheck.h"

namespace content {

namespace detail {

// The problems of `text` read into `record`; whether they leave it unusable.
template <class T>
bool ReadInto(const std::string& name, std::string_view text, T& record, bool whole) {
    const std::vector<SettingsProblem> problems = whole ? SettingsCheck::ApplyWhole(text, record) : SettingsCheck::Apply(text, record);
    for (const SettingsProblem& p : problems) engine::Log::Error(name + ": " + p.ToString());
    // The record's own check of the words it holds: an unknown one only loses that piece.
    if constexpr (requires { record.UnknownWords(); })
        for (const SettingsProblem& p : record.UnknownWords()) engine::Log::Error(name + ": " + p.ToString());
    return whole ? !problems.empty()
                 : std::any_of(problems.begin(), problems.end(), [](const SettingsProblem& p) { return p.path.empty(); });
}

}  // namespace detail

template <class T>
void ReadContent(const char* resource, T& record, bool whole) {
    const std::string name = resource;
    const auto text = engine::Resources::LoadText(resource);
    if (!text) engine::Log::Error(name + ": missing or unreadable");
    if (text && !detail::ReadInto(name, *text, record, whole)) return;
    const auto builtIn = BuiltInResources::Find(name);
    if (!builtIn) {
        engine::Log::Error(name + ": and no copy is built into the game");
        return;
    }
    engine::Log::Error(name + ": playing with the copy built into the game instead");
    record = T{};
    detail::ReadInto(name + " (built in)", *builtIn, record, whole);
}

}  // namespace content
