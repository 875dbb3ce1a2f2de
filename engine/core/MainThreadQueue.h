// Actions posted from any thread and run on the main thread, in posting order, once per frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> action);
    // Runs what was posted before this call; actions posted while running wait for the next frame.
    void RunPending();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine
