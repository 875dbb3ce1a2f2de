// Steps an app frame by frame, letting real time pass for other threads (a loopback server, a
// device stand-in's thread), until a condition holds or the time is up.
#pragma once

#include <functional>

#include "engine/core/App.h"

namespace testing_support {

// True when `done` held before `seconds` of real time went by.
bool StepUntil(engine::App& app, const std::function<bool()>& done, double seconds = 5);
// Steps frames for `seconds` of real time.
void StepFor(engine::App& app, double seconds);

}  // namespace testing_support
