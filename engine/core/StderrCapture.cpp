/*
 * Points the standard error descriptor at a scratch file on construction; on destruction it
 * restores the descriptor, then reads the file back and logs its non-empty lines.
 */
#include "engine/core/StderrCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

StderrCapture::StderrCapture(std::string source) : source_(std::move(source)) {
    std::fflush(stderr);
    char name[] = "/tmp/snowball-stderr-XXXXXX";
    scratch_ = mkstemp(name);
    if (scratch_ < 0) return;
    // The unlinked file lives on through its descriptor and vanishes when that closes.
    unlink(name);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(scratch_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        close(scratch_);
        // With both at -1 the capture is inactive and the destructor does nothing.
        saved_ = scratch_ = -1;
    }
}

StderrCapture::~StderrCapture() {
    if (scratch_ < 0) return;
    // Flushing before the switch sends text still buffered to the scratch file, not the console.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::string text;
    char buffer[4096];
    ssize_t n;
    lseek(scratch_, 0, SEEK_SET);
    while ((n = read(scratch_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(scratch_);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (!line.empty()) Log::Info(source_ + ": " + std::string(line));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
}

}  // namespace engine
