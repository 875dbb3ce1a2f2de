/*
 * Checks how one variant is picked from a configuration group, by stored label or by a percent
 * draw, and which characters survive when a group is read from JSON. A table drives the choice:
 * each row builds its group in memory and hands GetConfigByLabel a fixed draw that counts its
 * calls. The shared random draw and the reading of texts are tested separately.
 */
#include "config/GameConfigGroup.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the list, which decides the outcome of a draw: with weights 30 and 70, a draw
// of 29 gives A and 30 gives B.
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
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->userLabel, d.expected);
    } else {
        EXPECT_FALSE(chosen);
    }
    // A row with -1 demands that the choice is settled without drawing; the others demand exactly
    // one draw.
    EXPECT_EQ(draws, d.draw < 0 ? 0 : 1);
}

// In LabelIsCaseSensitive the expected B comes from the draw of 99, not from "b"; the call count
// proves it. A total of 20 leaves a draw of 50 uncovered, so the first variant is taken. The two
// huge weights add up to 4294967294, more than a 32-bit int holds.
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

TEST(ConfigDocument, ControlCharactersAreRemovedFromEveryText) {
    // A line break, NUL, escape, DEL, a C1 control and the bidi marks, overrides and isolates.
    const std::string label = "A\\nforged\\u0000\\u001b[31m\\u007f\\u0085\\u200e\\u202e\\u2066\\u061cB";
    // The backslashes reach the JSON text unconverted, so the parser produces the control
    // characters and the reader has to remove them.
    auto document = engine::RecordJson::Parse(R"({"configs":[{"userLabel":")" + label +
                                              R"(","adConfigs":[{"rewardID":"r\t1"}]}]})");
    ASSERT_TRUE(document);
    auto group = GameConfigGroup::Read(*document);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->configs.size(), 1u);
    // Only the escape character itself goes; the printable "[31m" after it stays.
    EXPECT_EQ(group->configs[0].userLabel, "Aforged[31mB");
    ASSERT_FALSE(group->configs[0].adConfigs.empty());
    EXPECT_EQ(group->configs[0].adConfigs[0].rewardID, "r1");
    // Other scripts and symbols stay as they are.
    auto plain = engine::RecordJson::Parse(R"({"configs":[{"userLabel":"雪人 — ✓"}]})");
    EXPECT_EQ(GameConfigGroup::Read(*plain)->configs[0].userLabel, "雪人 — ✓");
}

}  // namespace
