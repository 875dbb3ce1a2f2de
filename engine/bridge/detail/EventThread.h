// A thread of its own that runs posted jobs when they fall due, in due order (posting order among
// equals); what a device SDK's callback thread is to the game. Stopping drops the jobs not yet run.
// In a browser, where the page has no thread to spare, the jobs run on the page's timers instead,
// between frames, with the same order and the same dropping.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten/eventloop.h>

#include <memory>
#else
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace engine::bridge::detail {

#if defined(__EMSCRIPTEN__)

class EventThread {
public:
    using Clock = std::chrono::steady_clock;

    EventThread() = default;
    ~EventThread() { Stop(); }
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    void Post(double delaySeconds, std::function<void()> job) {
        if (jobs_->stopping) return;
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
        jobs_->queue.emplace(std::make_pair(due, jobs_->next++), std::move(job));
        // The timer holds the queue, not this object, so it may fire after the object is gone.
        emscripten_set_timeout(RunDue, delaySeconds * 1000, new std::weak_ptr<Jobs>(jobs_));
    }

    void Stop() {
        jobs_->stopping = true;
        jobs_->queue.clear();
    }

    bool onThisThread() const { return jobs_->running; }

private:
    struct Jobs {
        std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> queue;
        std::uint64_t next = 0;
        bool stopping = false;
        bool running = false;
    };

    // A page's timer may fire a hair before the steady clock reaches the due time.
    static constexpr std::chrono::milliseconds kTimerSlack{4};

    // One timer per job; each runs whatever has fallen due by then, first due first.
    static void RunDue(void* user) {
        std::unique_ptr<std::weak_ptr<Jobs>> held(static_cast<std::weak_ptr<Jobs>*>(user));
        std::shared_ptr<Jobs> jobs = held->lock();
        while (jobs && !jobs->stopping && !jobs->queue.empty() && jobs->queue.begin()->first.first <= Clock::now() + kTimerSlack) {
            std::function<void()> job = std::move(jobs->queue.begin()->second);
            jobs->queue.erase(jobs->queue.begin());
            jobs->running = true;
            job();
            jobs->running = false;
        }
    }

    std::shared_ptr<Jobs> jobs_ = std::make_shared<Jobs>();
};

#else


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

#endif

}  // namespace engine::bridge::detail
