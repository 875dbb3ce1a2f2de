// Linked into every game test binary: the whole binary runs with a fresh temporary data directory, so no
// test reads or writes the records of the user running it, and no test sees what an earlier run
// stored. Tests that need their own directory still set one (TempDir::UseAsDataDirectory).
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/TempDir.h"

namespace {

class FreshDataDirectory : public ::testing::Environment {
public:
    void SetUp() override { dir_ = std::make_unique<testing_support::TempDir>(); dir_->UseAsDataDirectory(); }
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<testing_support::TempDir> dir_;
};

[[maybe_unused]] ::testing::Environment* const kRegistered = ::testing::AddGlobalTestEnvironment(new FreshDataDirectory);

}  // namespace
