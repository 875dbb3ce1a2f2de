/*
 * Hands events from the caller to one writer thread, which appends them to disk as JSON lines.
 * onEvent() logs and queues; Run() takes one event at a time and passes it through Write() to
 * Append(), which opens, rotates and fills the file. mutex_ guards queue_, dropped_ and stopping_,
 * while fd_, written_ and dropping_ belong to the writer and go without a lock. Anything else that
 * touches those three must first join the writer, as the destructor does.
 */
#include "engine/bridge/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/prefs/SavingSwitch.h"

namespace engine::bridge {

// writer_ is the last member declared, so the mutex, queue and flags that Run() uses are built
// before the thread starts.
JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path directory, JsonLinesSettings settings)
    : directory_(std::move(directory)), settings_(settings), writer_([this] { Run(); }) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // Run() returns only when the queue is empty, so this waits for the whole backlog. After it,
    // fd_ and dropped_ can be used without the lock.
    writer_.join();
    Close();
    if (dropped_ > 0) Log::Warning("analytics: " + std::to_string(dropped_) + " event(s) were not written this run");
}

void JsonLinesAnalytics::onEvent(const std::string& name, const std::string& label, const Parameters& parameters) {
    // The log line is written here, in the caller's order among the game's own lines, and carries
    // no clock reading, so a seeded run logs the same lines every time.
    std::string shown;
    for (const auto& [key, value] : parameters) shown += " " + key + "=" + value;
    Log::Info({"analytics: ", name, " label:", label, shown});
    using namespace std::chrono;
    // Taken before queueing, so the event carries the time it happened, however late it is
    // written.
    const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    {
        std::lock_guard lock(mutex_);
        // A full queue loses the newest event: with 4096 waiting by default, the next one is
        // counted here, though its log line stands.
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
        // Write() runs unlocked so that onEvent() need not wait for the disk, and because Drop()
        // locks mutex_ itself and would deadlock.
        lock.unlock();
        Write(event);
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
    const std::string why = Append(line.dump() + '\n');
    if (!why.empty()) {
        Drop(why);
    } else if (std::exchange(dropping_, false)) {
        Log::Info("analytics: writing events again");
    }
}

std::string JsonLinesAnalytics::Append(const std::string& text) {
    const std::filesystem::path file = directory_ / FileName;
    // Asked again for each event, even while the file is open.
    if (auto refused = SavingSwitch::Refuses(file)) return *refused;
    struct statvfs disk {};
    // With the default 4194304 reserved bytes, a 100-byte line needs 4194404 free. If statvfs
    // fails, as it does before the folder exists, the check is skipped and Open() creates the
    // folder.
    if (::statvfs(directory_.c_str(), &disk) == 0 &&
        std::uintmax_t{disk.f_bavail} * disk.f_frsize < settings_.reservedBytes + text.size())
        return "the disk is nearly full and the saves need the room";
    if (fd_ < 0)
        if (std::string error = Open(file); !error.empty()) return error;
    // At the default limit of 1048576, a file of 1048500 bytes rotates before a 100-byte line,
    // since 1048600 is over. An empty file is not rotated.
    if (written_ > 0 && written_ + text.size() > settings_.maxFileBytes) {
        Close();
        Rotate();
        if (std::string error = Open(file); !error.empty()) return error;
    }
    for (std::string_view rest = text; !rest.empty();) {
        // One call may take just part of the text, so the loop goes on with the rest.
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string error = "cannot write " + file.string() + ": " + std::strerror(n < 0 ? errno : EIO);
            // No half line stays behind to be glued to the next one.
            if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0) written_ = 0;
            Close();  // opened again for the next event
            return error;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    written_ += text.size();
    return {};
}

std::string JsonLinesAnalytics::Open(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    // Read access is for the pread below, which looks at the last byte.
    fd_ = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) return "cannot open " + file.string() + ": " + std::strerror(errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        return file.string() + " is not a plain file";
    }
    written_ = static_cast<std::uintmax_t>(info.st_size);
    // Starts as a newline, so an empty file or a failed read counts as properly ended.
    char last = '\n';
    if (written_ > 0 && ::pread(fd_, &last, 1, info.st_size - 1) == 1 && last != '\n') {
        // An earlier run stopped in the middle of a line: close it, so the next event stands alone.
        if (::write(fd_, "\n", 1) == 1) ++written_;
        Log::Warning("analytics: closed a torn last line in " + file.string());
    }
    return {};
}

void JsonLinesAnalytics::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void JsonLinesAnalytics::Drop(const std::string& why) {
    std::uint64_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        dropped = ++dropped_;
    }
    // Warns on the first drop of a stretch; Write() clears the flag at the next success.
    if (!std::exchange(dropping_, true))
        Log::Warning("analytics: event dropped (" + std::to_string(dropped) + " so far): " + why);
}

void JsonLinesAnalytics::Rotate() {
    std::error_code ec;
    auto old = [this](int i) { return directory_ / ("analytics." + std::to_string(i) + ".jsonl"); };
    // Moves from the oldest down so no file overwrites one still to be moved: with keptFiles 2, .2
    // is removed, .1 becomes .2 and the current file becomes .1. With 0 the current file is just
    // deleted. Errors are ignored, as the older files may not exist yet.
    std::filesystem::remove(old(settings_.keptFiles), ec);
    for (int i = settings_.keptFiles - 1; i >= 1; --i) std::filesystem::rename(old(i), old(i + 1), ec);
    if (settings_.keptFiles >= 1)
        std::filesystem::rename(directory_ / FileName, old(1), ec);
    else
        std::filesystem::remove(directory_ / FileName, ec);
}

}  // namespace engine::bridge
