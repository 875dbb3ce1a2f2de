// Reads an authored-data resource (resources/Content/) into its record, logging each problem with
// the resource's name. `whole`: every member must be present (the data has no built-in values);
// otherwise absent members keep the record's neutral ones. A missing resource is logged and leaves
// the record as it was. Main thread only.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "storage/SettingsCheck.h"

namespace content {

template <class T>
void ReadContent(const char* resource, T& record, bool whole) {
    const auto text = engine::Resources::LoadText(resource);
    if (!text) {
        engine::Log::Error(std::string("no resource ") + resource);
        return;
    }
    for (const SettingsProblem& p : whole ? SettingsCheck::ApplyWhole(*text, record) : SettingsCheck::Apply(*text, record))
        engine::Log::Error(std::string(resource) + ": " + p.ToString());
}

}  // namespace content
