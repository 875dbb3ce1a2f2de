// A thread of its own that runs posted jobs when they fall due, in due order (posting order among
// equals); what a device SDK's callback thread is to the game. Stopping drops the jobs not yet run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine::bridge::detail {

class EventThread {
public:
    using Clock = std::chrono::steady_clock;

    EventThread() : thread_([this] { Run(); }) {}
    ~EventThread() { Stop(); }
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    void Post(double delaySeconds, std::function<void()> job) {
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            jobs_.emplace(std::make_pair(due, next_++), std::move(job));
        }
        wake_.notify_one();
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    bool onThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (jobs_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto first = jobs_.begin();
            // A copy: the wait lets go of the lock, and the job may be gone when it returns.
            const Clock::time_point due = first->first.first;
            if (due > Clock::now()) {
                wake_.wait_until(lock, due);
                continue;
            }
            std::function<void()> job = std::move(first->second);
            jobs_.erase(first);
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> jobs_;
    std::uint64_t next_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine::bridge::detail
