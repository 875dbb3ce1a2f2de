// Runs the game binary (or another program) as a child process with a time limit and collects
// what it printed and how it ended.
#pragma once

#include <string>
#include <vector>

namespace reliability {

struct ProcessResult {
    int exitCode = -1;  // 124 when the time limit stopped it
    std::string output;  // stdout and stderr together
};

// `args` are passed to the program as they are (no shell).
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds);
ProcessResult RunGame(const std::vector<std::string>& args, int timeoutSeconds = 30);

}  // namespace reliability
