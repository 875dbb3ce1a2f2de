// A short run of the configuration fault matrix (all kinds are a documented command): against a
// server that answers with errors, garbage, huge or endless bodies, a gzip bomb, silence and
// redirects out of HTTP, the game keeps playing matches without stalling or swelling.
#include <gtest/gtest.h>

#include "tests/reliability/GameProcess.h"

// The sanitizer build runs several times slower, and its allocator keeps freed memory in
// quarantine (up to 256 MB), so there it plays less and allows for that.
#ifdef RELIABILITY_UNDER_SANITIZERS
constexpr const char* kGameSeconds = "40";
constexpr const char* kMemoryMarginMb = "400";
#else
constexpr const char* kGameSeconds = "150";
constexpr const char* kMemoryMarginMb = "150";
#endif

TEST(ConfigFaults, AHostileServerNeitherStopsNorStallsTheGame) {
    const std::string kinds =
        "status_500,garbage_bytes,deep_json,deep_in_variant,control_characters,huge_numbers,body_50mb_chunked,gzip_bomb,"
        "black_hole,redirect_to_file";
    auto run = reliability::RunProcess(PYTHON3, {CONFIG_FAULT_SERVER, "--matrix", SNOWBALL_BINARY, "--kinds", kinds,
                                                 "--game-seconds", kGameSeconds, "--memory-margin-mb", kMemoryMarginMb},
                                       800);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("10 fault kinds, 0 failed"), std::string::npos) << run.output;
}
