// Keeps what libraries print straight to the standard error stream (ALSA's complaints when there is
// no sound card, for one) off the console while it lives: the stream goes to a scratch file, and
// each captured line is written to the log as an Info line when the capture ends. Main thread; one
// at a time.
#pragma once

#include <string>

namespace engine {

class StderrCapture {
public:
    // `source` prefixes every captured line in the log ("audio: ALSA lib ...").
    explicit StderrCapture(std::string source);
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

private:
    std::string source_;
    int saved_ = -1;
    int scratch_ = -1;
};

}  // namespace engine
