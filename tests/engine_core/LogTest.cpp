// The log's three outlets: the console from a chosen level up, the log file with every line, and
// what libraries print straight to stderr, caught and turned into log lines.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/StderrCapture.h"
#include "tests/support/TempDir.h"

using engine::Log;
using engine::LogLevel;

namespace {

class LogTest : public ::testing::Test {
protected:
    // Log keeps its level and file in static state, so both are set again after each test. A
    // destructor's body runs before the members go, so this happens while dir still exists.
    ~LogTest() override {
        Log::SetConsoleLevel(LogLevel::Info);
        Log::OpenFile("");
    }
    testing_support::TempDir dir;
};

TEST_F(LogTest, TheConsoleShowsFromItsLevelUpAndTheFileGetsEverything) {
    const auto file = dir / "state/snowball/snowball.log";
    ASSERT_EQ(Log::OpenFile(file.string()), "") << "the folders are made";
    Log::SetConsoleLevel(LogLevel::Warning);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("config text: {\"a\":1}");
    Log::Warning("download failed");
    Log::Error("broken");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "") << "diagnostic lines stay off a quiet console";
    EXPECT_EQ(err, "Warning: download failed\nError: broken\n");

    const std::string logged = dir.Read("state/snowball/snowball.log");
    // Each text is sought with the Z that ends a UTC stamp, so a match shows that the stamp stands
    // right before it.
    for (const char* line : {"Z config text: {\"a\":1}\n", "Z Warning: download failed\n", "Z Error: broken\n"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << " in\n" << logged;
    // In 2026-01-01T00:00:00.000Z, 24 characters long, index 4 is a dash and index 10 the T. The
    // size check keeps substr from throwing on a short log.
    EXPECT_EQ(logged.size() > 24 ? logged.substr(4, 1) + logged.substr(10, 1) : "", "-T") << "an ISO time stamp";

    Log::SetConsoleLevel(LogLevel::Info);
    testing::internal::CaptureStdout();
    Log::Info("verbose now");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "verbose now\n");
}

TEST_F(LogTest, EveryLineOfTheFileIsStampedWhateverTheTextHolds) {
    ASSERT_EQ(Log::OpenFile((dir / "snowball.log").string()), "");
    Log::SetConsoleLevel(LogLevel::Error);
    // The explicit length keeps the leading NUL of the last piece, where a plain C string would
    // end at once.
    Log::Info({"UserLabel:", "A\n2026-01-01T00:00:00.000Z Error: forged\r\x1b[2K", std::string_view("\0end", 4)});
    Log::Info("next");
    const std::string logged = dir.Read("snowball.log");
    // The newline becomes a backslash and n, the other control characters here a backslash, x and
    // two hex digits, so the forged entry cannot start a line of its own.
    EXPECT_NE(logged.find("UserLabel:A\\n2026-01-01T00:00:00.000Z Error: forged\\x0d\\x1b[2K\\x00end\n"), std::string::npos)
        << logged;
    int lines = 0;
    for (std::size_t at = 0; at < logged.size(); at = logged.find('\n', at) + 1, ++lines)
        EXPECT_EQ(logged.substr(at + 4, 1) + logged.substr(at + 10, 1), "-T") << "line " << lines << " is stamped";
    // Two calls, two lines: an unescaped newline in the label would make three.
    EXPECT_EQ(lines, 2);
}

TEST_F(LogTest, ALogFileThatCannotBeMadeIsReportedAndTheConsoleGoesOn) {
    dir.Write("taken", "a file, not a folder");
    // A regular file sits where the folder is needed, so the path cannot be created.
    const std::string error = Log::OpenFile((dir / "taken/snowball.log").string());
    EXPECT_NE(error, "");
    testing::internal::CaptureStdout();
    Log::Info("still here");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "still here\n");
}

TEST_F(LogTest, WhatALibraryPrintsToStderrBecomesLogLinesOffTheConsole) {
    engine::LogCapture log;
    testing::internal::CaptureStderr();
    {
        // Nested inside the test's own capture: leaving this scope gives stderr back to that outer
        // one, which then receives only the later line. The second line, printed without a
        // newline, must still be logged.
        engine::StderrCapture quiet("audio");
        std::fprintf(stderr, "ALSA lib pcm.c:2666: Unknown PCM default\nsecond line");
    }
    std::fprintf(stderr, "after the capture\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after the capture\n");
    EXPECT_TRUE(log.Contains("audio: ALSA lib pcm.c:2666: Unknown PCM default"));
    EXPECT_TRUE(log.Contains("audio: second line"));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
}

}  // namespace
