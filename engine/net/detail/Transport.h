// The transport under Http: the one that carries requests on this platform (libcurl on the desktop,
// the browser's fetch on the web). Http starts it on the first request that is not refused, and
// completions are delivered only from Pump, on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/Http.h"

namespace engine::transport {

std::uint64_t Start(const std::string& url, Http::Completion completion, const HttpOptions& options);
// Forgets the request; its completion never runs.
void Cancel(std::uint64_t id);
// Delivers what has finished since the last pump.
void Pump();
int ActiveCount();
// Whether Start was ever called (a run that fetched nothing never made the transport).
bool Started();

// "body exceeds <n> bytes", the same words on every transport.
std::string OverCapError(std::size_t maxBodyBytes);

}  // namespace engine::transport
