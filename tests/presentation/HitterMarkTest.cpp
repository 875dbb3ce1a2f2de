// The HUD tells the player who just hit them: that contestant's name label flashes for a moment,
// then looks as before; the other labels stay as they are.
#include <gtest/gtest.h>

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "arena/NameAnchor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "screens/InGameUI.h"
#include "screens/UiStyle.h"
#include "tests/presentation/PlayingGame.h"

namespace {

// Matches on the contestant a label follows, not on its position in the list, and gives null when
// no label follows `contestant`; the test checks for that before using either label.
engine::Text* LabelOf(const BallHolderController& contestant) {
    for (const auto& ref : engine::Scene::Active().FindObjectOfType<InGameUI>(true)->enemyNameList)
        if (NameAnchor* label = ref.Get(); label && label->Player.Get() == &contestant) return label->text.Get();
    return nullptr;
}

bool SameColor(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

TEST(HitterMark, TheLastHittersNameFlashesForAMomentAndTheOthersStayAsTheyAre) {
    testing_support::PlayingGame game(9);
    ASSERT_TRUE(game.ok()) << game.error();
    const auto& enemies = GameRuleController::Instance()->ActiveEnemies();
    ASSERT_GE(enemies.size(), 2u);
    BallHolderController& hitter = *enemies[0].Get();
    BallHolderController& bystander = *enemies[1].Get();
    engine::Text* hitterLabel = LabelOf(hitter);
    engine::Text* bystanderLabel = LabelOf(bystander);
    ASSERT_TRUE(hitterLabel && bystanderLabel);
    // Read before the hit and used as the reference for both labels, so the bystander's check
    // further down also relies on the two names starting out in the same colour.
    const engine::Color usual = hitterLabel->color;

    game.player().OnHitBySnowBall({0, 0, 0}, 5.0f, &hitter);
    game.Frames(1);
    EXPECT_TRUE(SameColor(hitterLabel->color, screens::style::danger));
    EXPECT_GT(hitterLabel->transform().localScale().x, 1.0f);
    EXPECT_TRUE(SameColor(bystanderLabel->color, usual));

    // At 60 frames to the second this is 2.5 seconds, time enough for the flash to end; colour and
    // scale must both come back, the scale to 1.
    game.Frames(150);
    EXPECT_TRUE(SameColor(hitterLabel->color, usual));
    EXPECT_FLOAT_EQ(hitterLabel->transform().localScale().x, 1.0f);
}
