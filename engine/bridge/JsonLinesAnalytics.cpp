/*
 * Writes analytics events as one JSON object per line, on a thread of its own. onEvent logs the
 * event and queues it; Run takes events off in order and passes them to Write, which opens and
 * rotates the file as needed. The mutex guards the queue, the drop count and the stop flag, while
 * the stream and its byte count are used without it, by the writer thread alone.
 */
#include "engine/bridge/JsonLinesAnalytics.h"

#include <chrono>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"

namespace engine::bridge {

// The thread may enter Run at once, so the members Run uses must be constructed before writer_.
JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path directory, JsonLinesSettings settings)
    : directory_(std::move(directory)), settings_(settings), writer_([this] { Run(); }) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the writer cannot miss the wake-up between testing its condition
        // and going to sleep. The join then waits until the queued events have been handled.
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void JsonLinesAnalytics::onEvent(const std::string& name, const std::string& label, const Parameters& parameters) {
    // The log line is written here, in the caller's order among the game's own lines, and carries
    // no clock reading, so a seeded run logs the same lines every time.
    std::string shown;
    for (const auto& [key, value] : parameters) shown += " " + key + "=" + value;
    Log::Info({"analytics: ", name, " label:", label, shown});
    using namespace std::chrono;
    // Taken on the calling thread, so the time is when the event happened, not when it was
    // written.
    const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    {
        std::lock_guard lock(mutex_);
        // When the queue is full the new event is dropped and counted, and the caller never waits
        // for room.
        if (queue_.size() >= settings_.maxPendingEvents) {
            ++dropped_;
            return;
        }
        queue_.push_back({now, name, label, parameters});
    }
    wake_.notify_one();
}

std::uint64_t JsonLinesAnalytics::droppedEvents() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void JsonLinesAnalytics::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything is written
        Pending event = std::move(queue_.front());
        queue_.pop_front();
        const bool caughtUp = queue_.empty();
        // Released during the file work so that onEvent does not wait for the disk.
        lock.unlock();
        Write(event);
        // Flushed whenever the queue runs dry, so the file is current between bursts.
        if (caughtUp) out_.flush();
        lock.lock();
    }
}

void JsonLinesAnalytics::Write(const Pending& event) {
    Json line = Json::object();
    line["time"] = event.time;
    line["name"] = event.name;
    line["label"] = event.label;
    line["parameters"] = Json::object();
    for (const auto& [key, value] : event.parameters) line["parameters"][key] = value;
    const std::string text = line.dump();

    const std::filesystem::path file = directory_ / FileName;
    if (!out_.is_open()) Open(file);
    // The + 1 is the newline: with a limit of 1000 and 950 bytes written, 49 characters still fit
    // and 50 rotate. An empty file takes a line of any length, so an oversized event does not
    // rotate again and again.
    if (written_ > 0 && written_ + text.size() + 1 > settings_.maxFileBytes) {
        out_.close();
        Rotate();
        Open(file);
    }
    out_ << text << '\n';
    written_ += text.size() + 1;
    if (!out_) {
        Log::Warning("analytics: could not write " + file.string());
        out_.close();  // tried again with the next event
    }
}

void JsonLinesAnalytics::Open(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    out_.open(file, std::ios::app | std::ios::binary);
    // Appending keeps lines from earlier runs, so their size counts towards the limit.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    written_ = ec ? 0 : size;
}

void JsonLinesAnalytics::Rotate() {
    std::error_code ec;
    auto old = [this](int i) { return directory_ / ("analytics." + std::to_string(i) + ".jsonl"); };
    // With keptFiles 3, file 3 is removed, 2 becomes 3, 1 becomes 2 and the current file becomes
    // 1. Going from the highest down keeps a rename from overwriting a file not yet moved. Errors
    // are ignored, since older files may not exist yet.
    std::filesystem::remove(old(settings_.keptFiles), ec);
    for (int i = settings_.keptFiles - 1; i >= 1; --i) std::filesystem::rename(old(i), old(i + 1), ec);
    if (settings_.keptFiles >= 1)
        std::filesystem::rename(directory_ / FileName, old(1), ec);
    else
        std::filesystem::remove(directory_ / FileName, ec);
}

}  // namespace engine::bridge
