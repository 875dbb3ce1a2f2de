/*
 * Checks how a group picks one variant for a player. A stored label that matches a variant is used
 * with no draw; otherwise one percent draw is measured against the variants' ratios, added up in
 * list order. The table feeds fixed draws through a callback that counts its calls, so both the
 * choice and the number of draws are checked. The last test checks the range of the real draw.
 */
#include "config/GameConfigGroup.h"

#include <gtest/gtest.h>

namespace {

// List order is kept, and it matters: the ratios are cumulative, so swapping two entries changes
// which draws each one covers.
GameConfigGroup Group(std::initializer_list<std::pair<const char*, int>> variants) {
    GameConfigGroup g;
    for (auto [label, ratio] : variants) {
        GameConfig c;
        c.userLabel = label;
        c.labelRatio = ratio;
        g.configs.push_back(c);
    }
    return g;
}

struct Draw {
    const char* name;
    GameConfigGroup group;
    const char* storedLabel;
    int draw;              // -1: must not be drawn
    const char* expected;  // nullptr: no variant
};

class VariantChoice : public testing::TestWithParam<Draw> {};

TEST_P(VariantChoice, Chooses) {
    const Draw& d = GetParam();
    int draws = 0;
    auto chosen = d.group.GetConfigByLabel(d.storedLabel, [&] {
        ++draws;
        return d.draw;
    });
    if (d.expected) {
        // Stops the test here when nothing was chosen, since the next line dereferences the
        // result.
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->userLabel, d.expected);
    } else {
        EXPECT_FALSE(chosen);
    }
    EXPECT_EQ(draws, d.draw < 0 ? 0 : 1);
}

// With 30 and 70, A covers draws 0 to 29 and B covers 30 to 99. Ratios 10 and 10 cover just 0 to
// 19, so a draw of 50 falls back to the first variant. Two ratios of 2147483647 add up to more
// than an int holds, yet a draw of 5 must still land in A.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantChoice,
    testing::Values(Draw{"StoredLabelWithoutDraw", Group({{"A", 50}, {"B", 50}}), "B", -1, "B"},
                    Draw{"LabelIsCaseSensitive", Group({{"A", 50}, {"B", 50}}), "b", 99, "B"},
                    Draw{"Draw29", Group({{"A", 30}, {"B", 70}}), "", 29, "A"},
                    Draw{"Draw30", Group({{"A", 30}, {"B", 70}}), "", 30, "B"},
                    Draw{"Draw99", Group({{"A", 30}, {"B", 70}}), "", 99, "B"},
                    Draw{"WeightsTooSmallTakeFirst", Group({{"A", 10}, {"B", 10}}), "", 50, "A"},
                    Draw{"StaleLabelReassigned", Group({{"A", 30}, {"B", 70}}), "Gone", 0, "A"},
                    Draw{"ZeroWeightSkipped", Group({{"A", 0}, {"B", 100}}), "", 0, "B"},
                    Draw{"HugeWeightsDoNotOverflow", Group({{"A", 2147483647}, {"B", 2147483647}}), "", 5, "A"},
                    Draw{"NoVariants", Group({}), "", -1, nullptr}),
    [](const testing::TestParamInfo<Draw>& info) { return std::string(info.param.name); });

TEST(VariantChoice, SharedDrawIsAPercent) {
    for (int i = 0; i < 1000; ++i) {
        int r = GameConfigGroup::DrawPercent();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 99);
    }
}

}  // namespace
