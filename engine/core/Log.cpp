/*
 * Sends each log message to the log file, if one is open, and then to either the installed sink or
 * the console. One mutex covers a whole write as well as sink changes and file opening, so lines
 * from different threads do not mix. LogCapture uses the sink to collect messages while it lives
 * and puts the previous sink back at its end.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {
std::mutex& LogMutex() {
    // Built on first use, so code that logs during static initialisation finds the mutex ready.
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool quietDefault = false;
LogLevel consoleLevel = LogLevel::Info;
std::FILE* logFile = nullptr;

const char* Prefix(LogLevel level) {
    return level == LogLevel::Warning ? "Warning: " : level == LogLevel::Error ? "Error: " : "";
}

// In the file one message is one stamped line: a line break or another control character inside it
// is written escaped (\n, \x1b), so no text that reaches the log can forge a line of its own.
void WriteEscaped(std::FILE* out, std::string_view piece) {
    // Writes the longest plain run, then one escaped byte, and repeats: "a", "\n" and "b" come out
    // as a\nb on one line. Bytes from 0x80 up count as plain, so UTF-8 text stays readable.
    while (!piece.empty()) {
        std::size_t plain = 0;
        while (plain < piece.size() && (static_cast<unsigned char>(piece[plain]) >= 0x20 || piece[plain] == '\t') &&
               piece[plain] != 0x7f)
            ++plain;
        std::fwrite(piece.data(), 1, plain, out);
        if (plain == piece.size()) return;
        const unsigned char c = static_cast<unsigned char>(piece[plain]);
        if (c == '\n')
            std::fputs("\\n", out);
        else
            std::fprintf(out, "\\x%02x", c);
        piece.remove_prefix(plain + 1);
    }
}

void WriteLine(std::FILE* out, const char* prefix, std::initializer_list<std::string_view> pieces, bool escaped) {
    std::fputs(prefix, out);
    for (std::string_view piece : pieces)
        if (escaped)
            WriteEscaped(out, piece);
        else
            std::fwrite(piece.data(), 1, piece.size(), out);
    std::fputc('\n', out);
    // Flushing each line hands it to the system at once, so it is not lost in the buffer if the
    // program crashes.
    std::fflush(out);
}

void FileWrite(LogLevel level, std::initializer_list<std::string_view> pieces) {
    if (!logFile) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same `now` as the seconds, so the two parts agree; 7 ms prints as .007.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::fprintf(logFile, "%s.%03dZ ", stamp, static_cast<int>(millis));
    WriteLine(logFile, Prefix(level), pieces, true);
}

void DefaultWrite(LogLevel level, std::initializer_list<std::string_view> pieces) {
    // Quiet mode and the console level act here alone: the file and a sink still get every
    // message.
    if (quietDefault || level < consoleLevel) return;
    WriteLine(level == LogLevel::Info ? stdout : stderr, Prefix(level), pieces, false);
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) { Write(level, {line}); }

void Log::Write(LogLevel level, std::initializer_list<std::string_view> pieces) {
    // Held while the sink runs, so a sink must not log or call SetSink itself: the mutex is not
    // recursive and the thread would wait on itself.
    std::lock_guard lock(LogMutex());
    FileWrite(level, pieces);
    if (CurrentSink()) {
        // A sink takes a single view, so the pieces are joined here. The text lives only for the
        // call, and a sink must copy what it keeps.
        std::string line;
        for (std::string_view piece : pieces) line += piece;
        CurrentSink()(level, line);
        return;
    }
    DefaultWrite(level, pieces);
}

// Returns the old sink so that the caller can restore it; an empty one brings the console output
// back.
Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetQuiet(bool quiet) { quietDefault = quiet; }

void Log::SetConsoleLevel(LogLevel lowest) { consoleLevel = lowest; }

std::string Log::OpenFile(const std::string& path) {
    std::lock_guard lock(LogMutex());
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    // An empty path just closes the current file and counts as success.
    if (path.empty()) return {};
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself: if the folder is still missing, fopen fails below
    // and gives the reason. "w" then empties an existing file.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    logFile = std::fopen(path.c_str(), "w");
    if (!logFile) return path + ": " + std::strerror(errno);
    return {};
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the capture must stay in place while installed, and nested
    // captures must end in reverse order for the right sink to return.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching lines, not occurrences: a line holding the text twice adds one, and an empty
// text matches every line.
std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t n = 0;
    for (const Line& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
