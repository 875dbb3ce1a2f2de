// Timed reactions to a game-flow state's start: `frames` rendered frames or `seconds` of game time
// after every start of the state, as one subscription that also cancels a pending run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/rx/Timers.h"
#include "flow/StateManager.h"

namespace screens {

inline engine::Subscription AfterStartFrames(StateManager::State& state, std::int64_t frames, std::function<void()> action) {
    auto pending = std::make_shared<engine::SubscriptionBag>();
    engine::Subscription start = state.OnStart().Subscribe([pending, frames, action] {
        pending->Add(engine::Timers::AfterFrames(frames, action));
    });
    return engine::Subscription([start = std::make_shared<engine::Subscription>(std::move(start)), pending] {
        start->Dispose();
        pending->Clear();
    });
}

inline engine::Subscription AfterStartSeconds(StateManager::State& state, double seconds, std::function<void()> action) {
    return engine::rx::Delay(state.OnStart(), seconds).Subscribe([action](engine::Unit) { action(); });
}

}  // namespace screens
