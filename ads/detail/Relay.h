// Hands one device-side event to the main thread: the action runs in a later frame through Loom,
// and only while the facade's callbacks still exist. Any thread.
#pragma once

#include <memory>
#include <utility>

#include "ads/Loom.h"

namespace ads_detail {

template <class Callbacks, class F>
void Relay(const std::weak_ptr<Callbacks>& target, F&& call) {
    Loom::QueueOnMainThread([target, call = std::forward<F>(call)]() mutable {
        if (std::shared_ptr<Callbacks> callbacks = target.lock()) call(*callbacks);
    });
}

// Calls the callback named by `member` when it is set, with the event's values.
template <class Callbacks, class Member, class... Args>
void RelayCall(const std::weak_ptr<Callbacks>& target, Member member, Args... args) {
    Relay(target, [member, args...](Callbacks& c) {
        if (c.*member) (c.*member)(args...);
    });
}

}  // namespace ads_detail
