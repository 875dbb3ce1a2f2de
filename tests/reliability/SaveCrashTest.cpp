// A short run of the kill -9 harness (the long one is a documented command): saves killed at
// random moments lose no confirmed write and the next start leaves no temporary file.
#include <gtest/gtest.h>

#include "tests/reliability/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {
// Under the sanitizers a writer spends most of its random life starting up, so 600 saves took
// longer than the cap; 100 still see some 300 kills.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr const char* kSaves = "100";
#else
constexpr const char* kSaves = "600";
#endif
}  // namespace

TEST(SaveCrash, KilledSavesLoseNothingConfirmedAndLeaveNoOrphans) {
    testing_support::TempDir dir;
    auto run = reliability::RunProcess(SAVE_CRASH_HARNESS, {"--dir", (dir / "data").string(), "--saves", kSaves, "--seed", "7"}, 300);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" lost 0;"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("left after the next start 0"), std::string::npos) << run.output;
}
