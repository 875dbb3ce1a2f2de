// The match's face of the other subsystems, as the composition root builds it: it follows the
// configuration manager's record and the settings as they change: it holds them, never a copy, so
// a configuration that arrives after the scene is built reaches the match.
#include <gtest/gtest.h>

#include "arena/MatchServices.h"
#include "arena/SettingManager.h"
#include "config/GameConfig.h"
#include "config/Lang.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace {

class MatchServicesTest : public ::testing::Test {
protected:
    MatchServicesTest() { dir.UseAsDataDirectory(); }

    testing_support::TempDir dir;
    testing_support::HeadlessApp h{1};
    SettingManager& settings = h.scene().CreateGameObject("SettingManager").AddComponent<SettingManager>();
    std::optional<GameConfig> config;
};

TEST_F(MatchServicesTest, FollowsTheConfigurationAndTheSwitchesAsTheyChange) {
    const MatchServices match(Lang::Instance(), config, settings);
    EXPECT_EQ(match.LoadedConfig(), nullptr) << "none until a configuration has arrived";
    EXPECT_FALSE(match.SnowballBounceEnabled());
    EXPECT_FALSE(match.BreakFieldEnabled());

    config.emplace().revivalGameCountCondition = 3;
    settings.enableSnowballBounce = true;
    settings.enableBreakField = true;
    ASSERT_NE(match.LoadedConfig(), nullptr) << "a configuration arriving later is seen";
    EXPECT_EQ(match.LoadedConfig()->revivalGameCountCondition, 3);
    EXPECT_TRUE(match.SnowballBounceEnabled());
    EXPECT_TRUE(match.BreakFieldEnabled());
}

}  // namespace
