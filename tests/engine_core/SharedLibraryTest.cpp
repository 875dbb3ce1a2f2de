// Libraries opened at run time: a found function is the library's own, and a missing library or
// function is reported by name rather than left to crash at the first call.
#include <gtest/gtest.h>

#include "engine/core/SharedLibrary.h"

namespace {

using engine::SharedLibrary;

TEST(SharedLibrary, BindsTheLibrarysOwnFunctions) {
    SharedLibrary maths("libm.so.6");
    double (*cosine)(double) = nullptr;
    maths.Bind(cosine, "cos");
    ASSERT_TRUE(maths.ok()) << maths.error();
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(SharedLibrary, AMissingFunctionIsNamed) {
    SharedLibrary maths("libm.so.6");
    double (*cosine)(double) = nullptr;
    void (*missing)() = +[] {};  // a miss must clear what was there
    maths.Bind(missing, "no_such_function_here");
    maths.Bind(cosine, "cos");
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(cosine, nullptr);
    EXPECT_FALSE(maths.ok());
    EXPECT_NE(maths.error().find("no_such_function_here"), std::string::npos) << maths.error();
}

TEST(SharedLibrary, AMissingLibraryIsNamedAndBindsNothing) {
    SharedLibrary absent("libsnowball-no-such-library.so.0");
    void (*fn)() = nullptr;
    absent.Bind(fn, "anything");
    EXPECT_EQ(fn, nullptr);
    EXPECT_FALSE(absent.ok());
    EXPECT_NE(absent.error().find("libsnowball-no-such-library.so.0"), std::string::npos) << absent.error();
}

}  // namespace
