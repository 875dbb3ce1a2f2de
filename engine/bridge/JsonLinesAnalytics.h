// The desktop's analytics services: every event becomes one JSON line (time in Unix milliseconds,
// name, label, parameters) in analytics.jsonl in the data folder, and a line in the log (without
// the time). A thread of its own writes the file, so an event costs the caller a log line and a
// queue push; the file is rotated at `maxFileBytes` (analytics.1.jsonl, .2, ... up to `keptFiles`
// old ones) and at most `maxPendingEvents` wait for the writer (more are counted and dropped).
// There are no plug-ins.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/bridge/NullDevice.h"

namespace engine::bridge {

struct JsonLinesSettings {
    std::uintmax_t maxFileBytes = 1 << 20;
    int keptFiles = 2;
    std::size_t maxPendingEvents = 4096;
};

class JsonLinesAnalytics final : public NullAnalytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    explicit JsonLinesAnalytics(std::filesystem::path directory, JsonLinesSettings settings = {});
    // Writes what is still queued, then stops the writer.
    ~JsonLinesAnalytics() override;

    void onEvent(const std::string& name, const std::string& label, const Parameters& parameters) override;

    std::uint64_t droppedEvents() const;

private:
    struct Pending {
        std::int64_t time;
        std::string name, label;
        Parameters parameters;
    };
    void Run();
    void Write(const Pending& event);
    void Open(const std::filesystem::path& file);
    void Rotate();

    std::filesystem::path directory_;
    std::ofstream out_;  // the writer's; open between events
    std::uintmax_t written_ = 0;  // size of the open file
    JsonLinesSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    std::uint64_t dropped_ = 0;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace engine::bridge
