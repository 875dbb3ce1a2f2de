// A short run of the kill -9 harness (the long one is a documented command): saves killed at
// random moments lose no confirmed write and the next start leaves no temporary file.
#include <gtest/gtest.h>

#include "tests/reliability/GameProcess.h"
#include "tests/support/TempDir.h"

TEST(SaveCrash, KilledSavesLoseNothingConfirmedAndLeaveNoOrphans) {
    testing_support::TempDir dir;
    auto run = reliability::RunProcess(SAVE_CRASH_HARNESS, {"--dir", (dir / "data").string(), "--saves", "600", "--seed", "7"}, 300);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" lost 0;"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("left after the next start 0"), std::string::npos) << run.output;
}
