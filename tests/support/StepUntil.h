// Steps an app frame by frame, letting real time pass for other threads (a loopback server, a
// device stand-in's thread), until a condition holds or the time is up: `seconds` of real time
// and as many of game time, so that an event of game time is waited for however slow the frames.
#pragma once

#include <functional>

#include "engine/core/App.h"

namespace testing_support {

// True when `done` held before both `seconds` of real time and `seconds` of game time went by.
bool StepUntil(engine::App& app, const std::function<bool()>& done, double seconds = 5);
// Steps frames for `seconds` of real time.
void StepFor(engine::App& app, double seconds);

}  // namespace testing_support
