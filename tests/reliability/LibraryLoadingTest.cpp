// The libraries a run may never need are loaded only when it first needs them: a headless run that
// downloads nothing maps neither the sound mixer nor the HTTP client (and none of the codecs and
// protocols they pull in), and a run that asks a server loads the client then.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/reliability/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

// What the dynamic linker loaded during the run, as its LD_DEBUG=files lines name them.
std::string LoadedDuring(const std::vector<std::string>& args) {
    ::setenv("LD_DEBUG", "files", 1);
    auto run = reliability::RunGame(args, 60);
    ::unsetenv("LD_DEBUG");
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
    return run.output;
}

TEST(LibraryLoading, AHeadlessRunLoadsNeitherTheMixerNorTheHttpClient) {
    testing_support::TempDir data;
    const std::string loaded = LoadedDuring({"--headless", "--frames", "3", "--seed", "1", "--data-dir", data.path().string()});
    EXPECT_EQ(loaded.find("file=libcurl"), std::string::npos);
    EXPECT_EQ(loaded.find("file=libSDL2_mixer"), std::string::npos);
    EXPECT_NE(loaded.find("file=libSDL2-2.0"), std::string::npos) << "the linker's lines were not seen";
}

TEST(LibraryLoading, AskingAServerLoadsTheHttpClient) {
    testing_support::TempDir data;
    // Nothing listens on port 9 of the loopback: the request fails at once, after loading libcurl.
    const std::string loaded = LoadedDuring({"--headless", "--frames", "3", "--config-url", "http://127.0.0.1:9/config.json",
                                             "--data-dir", data.path().string()});
    EXPECT_NE(loaded.find("file=libcurl.so.4"), std::string::npos);
    EXPECT_EQ(loaded.find("file=libSDL2_mixer"), std::string::npos);
}

}  // namespace
