// The platform log: plain text lines, as log, warning or error. Main thread or any thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);
    // One line from its pieces, joined only when a sink needs the whole line: a frequent line
    // written to the console, or silenced, allocates nothing.
    static void Info(std::initializer_list<std::string_view> pieces) { Write(LogLevel::Info, pieces); }
    static void Write(LogLevel level, std::initializer_list<std::string_view> pieces);

    // Replaces where lines go (default: stdout for log lines, stderr for warnings and errors).
    // Returns the previous sink so a caller can restore it.
    static Sink SetSink(Sink sink);
    // Silences the default sink (the sink set with SetSink still receives everything).
    static void SetQuiet(bool quiet);
};

// Collects every line written while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace engine
