/*
 * Starts a program with its stdout and stderr joined into one pipe, reads that pipe until it
 * closes or the deadline passes, then reaps the child and turns its end into a single exit code.
 * RunGame is the same path with the game binary filled in. The call blocks throughout, so a caller
 * that needs two processes at once must start one of them itself.
 */
#include "tests/reliability/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace reliability {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds) {
    ProcessResult result;
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the new program; the copies made by
    // dup2 do not inherit the flag and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) return result;
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the deadline is checked
        // again.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    if (timedOut) ::kill(child, SIGKILL);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal becomes 128 plus its number, so SIGSEGV (11) gives 139.
    result.exitCode = timedOut ? 124 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return result;
}

ProcessResult RunGame(const std::vector<std::string>& args, int timeoutSeconds) {
    return RunProcess(SNOWBALL_BINARY, args, timeoutSeconds);
}

}  // namespace reliability
