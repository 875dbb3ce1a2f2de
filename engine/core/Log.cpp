/*
 * Sends each line either to the installed sink or to the console, with one mutex held throughout
 * so lines from different threads don't mix. LogCapture builds on the same sink slot, taking it
 * over while it lives and putting the earlier sink back afterwards.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
// A function-local static is built on first use, so logging works even from another file's static
// initialisers.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool quietDefault = false;

void DefaultWrite(LogLevel level, std::initializer_list<std::string_view> pieces) {
    if (quietDefault) return;
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    const char* prefix = level == LogLevel::Warning ? "Warning: " : level == LogLevel::Error ? "Error: " : "";
    std::fputs(prefix, out);
    for (std::string_view piece : pieces) std::fwrite(piece.data(), 1, piece.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(LogMutex());
    // The sink runs with the mutex held, so it must not log or call SetSink itself: the mutex
    // isn't recursive.
    if (CurrentSink()) {
        CurrentSink()(level, line);
        return;
    }
    DefaultWrite(level, {line});
}

void Log::Write(LogLevel level, std::initializer_list<std::string_view> pieces) {
    std::lock_guard lock(LogMutex());
    if (CurrentSink()) {
        std::string line;
        for (std::string_view piece : pieces) line += piece;
        CurrentSink()(level, line);
        return;
    }
    DefaultWrite(level, pieces);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    // An empty result means the default output was in use; passing it back to SetSink restores
    // that.
    return previous;
}

void Log::SetQuiet(bool quiet) { quietDefault = quiet; }

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

// Nested captures must end in reverse order, since each one reinstates the sink it found.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t n = 0;
    for (const Line& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
