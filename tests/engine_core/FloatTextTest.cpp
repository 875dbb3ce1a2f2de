// The portable number text (what a C++ library without floating-point to_chars/from_chars uses)
// gives the library's own results, byte for byte and value for value.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/FloatText.h"

namespace {

// The portable code writes the double as text; asFloat asks for the shortest digits that suit a
// float. The length comes from r.ptr, so no terminator is needed.
std::string Portable(double value, bool asFloat) {
    char buf[64];
    auto r = engine::detail::PortableToChars(buf, buf + sizeof buf, value, asFloat);
    return std::string(buf, r.ptr);
}

// T chooses the overload: 0.1f as a float gives 0.1, while the same value as a double needs
// 0.10000000149011612.
template <class T>
std::string Library(T value) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

TEST(FloatText, ThePortableShortestTextIsTheLibrarys) {
    const double doubles[] = {0.0, -0.0, 1.0, -2.5, 0.1, 1.0 / 3, 123456789.0, 1e21, 1e22, 1.5e-7, 0.001, 1e-5,
                              6.02214076e23, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                              100.0, 1234.5, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double d : doubles) EXPECT_EQ(Portable(d, false), Library(d)) << d;
    const float floats[] = {0.1f, 1.0f / 3, 3.4028235e38f, 1e-45f, 16777216.0f, 0.3f, 2.5e-3f, 7.0f, 1e10f};
    for (float f : floats) EXPECT_EQ(Portable(f, true), Library(f)) << f;
}

TEST(FloatText, ThePortableReadingTakesWhatTheLibraryTakesAndStopsWhereItStops) {
    // Where reading stops matters as much as the value: 12abc is read up to the a, 0x10 gives 0
    // and stops at the x, and from_chars accepts neither a leading plus nor a leading space.
    const char* texts[] = {"1.5", "-0.25", "1e3", "12abc", ".5", "inf", "-nan", "1e999", "+1", " 1", "0x10", "", "-", "e5", "7."};
    for (const char* text : texts) {
        const std::string s = text;
        double mine = -7, theirs = -7;
        auto a = engine::detail::PortableFromChars(s.data(), s.data() + s.size(), mine, false);
        auto b = std::from_chars(s.data(), s.data() + s.size(), theirs);
        EXPECT_EQ(a.ec, b.ec) << '"' << s << '"';
        EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << s << '"';
        // Values are compared only after a successful read, and NaN is left out since it never
        // equals itself.
        if (b.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs) << '"' << s << '"';
        }
    }
}

}  // namespace
