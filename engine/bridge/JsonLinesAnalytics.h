// The desktop's analytics services: every event becomes one JSON line (time in Unix milliseconds,
// name, label, parameters) in analytics.jsonl in the data folder, and a line in the log (without
// the time). A thread of its own writes the file, so an event costs the caller a log line and a
// queue push; the file is rotated at `maxFileBytes` (analytics.1.jsonl, .2, ... up to `keptFiles`
// old ones), so it never holds more than (keptFiles + 1) x maxFileBytes, and at most
// `maxPendingEvents` wait for the writer. The saves come first: an event is dropped, and counted,
// when fewer than `reservedBytes` would stay free on the disk after it, when saving is off for the
// folder (SavingSwitch), or when the write fails (the partial line is cut off again). A torn last
// line that an earlier run left is closed before the first new line, and a link in the file's place
// is not followed. There are no plug-ins.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/bridge/NullDevice.h"

namespace engine::bridge {

struct JsonLinesSettings {
    std::uintmax_t maxFileBytes = 1 << 20;
    int keptFiles = 2;
    std::size_t maxPendingEvents = 4096;
    std::uintmax_t reservedBytes = 4 << 20;
};

class JsonLinesAnalytics final : public NullAnalytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    explicit JsonLinesAnalytics(std::filesystem::path directory, JsonLinesSettings settings = {});
    // Writes what is still queued, then stops the writer.
    ~JsonLinesAnalytics() override;

    void onEvent(const std::string& name, const std::string& label, const Parameters& parameters) override;

    // Events not written: the queue was full, or the disk or the folder had no room for them.
    std::uint64_t droppedEvents() const;

private:
    struct Pending {
        std::int64_t time;
        std::string name, label;
        Parameters parameters;
    };
    void Run();
    void Write(const Pending& event);
    // Why the line cannot be written now; empty when it was written.
    std::string Append(const std::string& line);
    std::string Open(const std::filesystem::path& file);
    void Close();
    void Rotate();
    void Drop(const std::string& why);

    std::filesystem::path directory_;
    int fd_ = -1;                 // the writer's; open between events
    std::uintmax_t written_ = 0;  // size of the open file
    bool dropping_ = false;       // the writer's: the last event was dropped (said once per stretch)
    JsonLinesSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    std::uint64_t dropped_ = 0;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace engine::bridge
