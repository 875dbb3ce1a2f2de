// Option values that make no sense are refused with a clear error, before anything runs; one copy
// of the game at a time owns a data folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "tests/reliability/GameProcess.h"
#include "tests/support/TempDir.h"

using reliability::RunGame;

namespace {

// The name becomes part of the test's name, so it must be unique and made only of characters that
// GoogleTest accepts there.
struct BadOption {
    const char* name;
    const char* option;
    const char* value;
};

class RefusedOption : public testing::TestWithParam<BadOption> {};

TEST_P(RefusedOption, EndsAtOnceWithAClearError) {
    testing_support::TempDir data;
    auto run = RunGame({"--headless", "--data-dir", data.path().string(), GetParam().option, GetParam().value}, 20);
    EXPECT_NE(run.exitCode, 0) << run.output;
    // The time limit ends a run with 124, which is not zero either, so the check above alone would
    // pass a game that had ignored the bad value.
    EXPECT_NE(run.exitCode, 124) << "it ran on instead of refusing";
    EXPECT_NE(run.output.find(std::string(GetParam().option) + ": "), std::string::npos) << run.output;
    // The message must name the option and repeat the refused text as typed, as in "--frames: "
    // followed later by "not -5".
    EXPECT_NE(run.output.find(std::string("not ") + GetParam().value), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("state: "), std::string::npos) << "nothing may run: " << run.output;
}

// The two large frame counts would look harmless or merely odd after being cut to 32 bits:
// 4294967297 is 2^32 + 1 and would become 1, 3000000000 would become -1294967296. The twenty nines
// exceed the largest 64-bit seed, and "7x" begins with a valid number, so reading only a prefix is
// not enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOption,
    testing::Values(BadOption{"FramesWrappingToOne", "--frames", "4294967297"},
                    BadOption{"FramesWrappingNegative", "--frames", "3000000000"},
                    BadOption{"FramesNegative", "--frames", "-5"}, BadOption{"FramesZero", "--frames", "0"},
                    BadOption{"SecondsNegative", "--seconds", "-1"}, BadOption{"SecondsNan", "--seconds", "nan"},
                    BadOption{"SecondsInfinite", "--seconds", "inf"}, BadOption{"SecondsHuge", "--seconds", "1e300"},
                    BadOption{"ScreenshotAtNegative", "--screenshot-at", "-3"}, BadOption{"MatchesZero", "--matches", "0"},
                    BadOption{"MatchesNegative", "--matches", "-2"}, BadOption{"SeedNegative", "--seed", "-3"},
                    BadOption{"SeedTwentyDigits", "--seed", "99999999999999999999"}, BadOption{"SeedNotANumber", "--seed", "7x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a file to write, a moment to take the picture at would be ignored.
TEST(CommandLine, AScreenshotMomentWithoutAScreenshotIsRefused) {
    testing_support::TempDir data;
    auto run = RunGame({"--headless", "--data-dir", data.path().string(), "--screenshot-at", "5"}, 20);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("--screenshot-at requires --screenshot"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("state: "), std::string::npos) << "nothing may run: " << run.output;
}

TEST(CommandLine, SensibleLimitsRunAndStop) {
    testing_support::TempDir data;
    // The accepted side of the limits: 18446744073709551615 is 2^64 - 1, the largest seed, and 0
    // is a seed like any other although 0 frames are refused. All four runs use one folder in
    // turn, so each must give it up when it ends.
    for (std::vector<std::string> limit : {std::vector<std::string>{"--frames", "3"}, {"--seconds", "0.5"},
                                           {"--frames", "3", "--seed", "18446744073709551615"}, {"--frames", "3", "--seed", "0"}}) {
        std::vector<std::string> args = {"--headless", "--data-dir", data.path().string()};
        args.insert(args.end(), limit.begin(), limit.end());
        auto run = RunGame(args, 60);
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
}

TEST(CommandLine, AFolderThatCannotBeMadeStillLetsTheGameRunAndThePlayerIsToldOnce) {
    // Folders cannot be created under /proc, even by root, so the failure does not depend on who
    // runs the test.
    auto run = RunGame({"--headless", "--frames", "30", "--data-dir", "/proc/no-such-place/data"}, 60);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("/proc/no-such-place"), std::string::npos) << "the warning names the folder";
    EXPECT_NE(run.output.find("saving is off for this run"), std::string::npos) << run.output;
    const std::string told = "told the player that progress cannot be saved";
    // Has to stop the test here: with no first hit, npos + 1 would wrap to 0 and the search below
    // would start from the beginning.
    ASSERT_NE(run.output.find(told), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(told, run.output.find(told) + 1), std::string::npos) << "told once: " << run.output;
}

// Two copies on one folder whose lock cannot be taken: both play with saving off, so neither
// overwrites the other's records, and both say so.
struct DamagedLock {
    const char* name;
    // Called after the real lock file is removed; it puts something unusable in its place.
    void (*damage)(const std::filesystem::path& lock);
};

class DamagedLockTest : public testing::TestWithParam<DamagedLock> {};

TEST_P(DamagedLockTest, BothCopiesPlayWithSavingOffAndTheRecordsStayAsTheyWere) {
    testing_support::TempDir data;
    const std::string dir = data.path().string();
    // An ordinary run with saving on, to leave records that the two later copies could overwrite.
    auto first = RunGame({"--headless", "--autoplay", "--seed", "7", "--matches", "1", "--data-dir", dir}, 300);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Maps each file's relative path to its content, so that added, removed and changed files all
    // show. The lock is left out because the test damages it on purpose.
    const auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
            if (entry.is_regular_file() && entry.path().filename() != ".lock")
                files[entry.path().lexically_relative(data.path()).string()] = data.Read(entry.path().lexically_relative(data.path()));
        return files;
    };
    const auto before = snapshot();
    // Without records the comparison at the end would hold for an empty folder and prove nothing.
    ASSERT_TRUE(before.contains("SnowballStore/DefaultKVS")) << "the first run saved its records";
    // Both kinds of damage need the name to be free: neither a folder nor a link can be created
    // over an existing file.
    std::filesystem::remove(data / ".lock");
    GetParam().damage(data / ".lock");

    std::vector<std::thread> copies;
    // Sized before the threads start, so each writes to an element of its own and the vector never
    // moves; the results are read only after both joins.
    std::vector<reliability::ProcessResult> runs(2);
    for (int i = 0; i < 2; ++i)
        copies.emplace_back([&, i] {
            runs[static_cast<std::size_t>(i)] = RunGame(
                {"--headless", "--autoplay", "--verbose", "--seed", std::to_string(11 + i), "--matches", "1", "--data-dir", dir}, 300);
        });
    for (auto& copy : copies) copy.join();
    for (const auto& run : runs) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("saving is off for this run"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("told the player that progress cannot be saved"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("result: order"), std::string::npos) << "a match was played: " << run.output;
    }
    // This would also show a file created through the link, as its target lies in the same folder.
    EXPECT_EQ(snapshot(), before) << "nothing in the folder changed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLockTest,
    testing::Values(DamagedLock{"AFolderInItsPlace", [](const std::filesystem::path& lock) {
                                    // The inner folder keeps a plain remove from clearing the way
                                    // for a new lock file.
                                    std::filesystem::create_directories(lock / "inside");
                                }},
                    DamagedLock{"ALinkInItsPlace", [](const std::filesystem::path& lock) {
                                    // The target does not exist, so the link leads nowhere.
                                    std::filesystem::create_symlink(lock.parent_path() / "elsewhere", lock);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, ASecondCopyOnTheSameDataFolderIsRefused) {
    testing_support::TempDir data;
    const std::string dir = data.path().string();
    // Started by hand, since RunGame returns only when its program has ended, and this copy must
    // still be playing while the second one starts.
    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::execl(SNOWBALL_BINARY, SNOWBALL_BINARY, "--headless", "--autoplay", "--seconds", "100000", "--data-dir",
                dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Stopped on every way out of the test, or it would play on for a day.
    struct Reap {
        pid_t pid;
        void Stop() {
            // Makes a second call harmless: the destructor also runs after the explicit Stop, and
            // kill with -1 would signal every process it may reach.
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
        ~Reap() { Stop(); }
    } reap{first};
    // The first copy notes its process id in the lock file once it owns the folder.
    const std::string pid = std::to_string(first);
    // A process start, not game time: a generous budget for a loaded machine.
    for (int i = 0; i < 4800 && data.Read(".lock").rfind(pid, 0) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The wait above ends after 4800 × 25 ms, two minutes, at the latest. If the process id has
    // not appeared by then, the test stops here and the destructor of reap ends the first copy.
    ASSERT_EQ(data.Read(".lock"), pid + "\n");
    auto second = RunGame({"--headless", "--frames", "3", "--data-dir", dir}, 20);
    // Stop also waits for the process to be gone, so the last run below cannot meet a lock still
    // held.
    reap.Stop();
    // A folder in use has an exit code of its own, apart from the 124 of the time limit.
    EXPECT_EQ(second.exitCode, 3) << second.output;
    EXPECT_NE(second.output.find("in use by process " + pid), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("state: "), std::string::npos) << second.output;
    // The lock died with the first copy.
    EXPECT_EQ(RunGame({"--headless", "--frames", "3", "--data-dir", dir}, 30).exitCode, 0);
}

}  // namespace
