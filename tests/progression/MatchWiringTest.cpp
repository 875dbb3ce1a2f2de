// Progression as the match meets it: the newcomer's free extra life counts real games (the match
// rules read the lifetime games, which finished matches raise, against the remote configuration's
// limit), and the win sound plays now that the winner event has a listener.
#include <gtest/gtest.h>


#include "arena/GameAudioManager.h"
#include "config/ConfigManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/SoundBank.h"
#include "engine/net/Http.h"
#include "progression/UserDataManager.h"
#include "tests/progression/ProgressionFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/StepUntil.h"

namespace progression_test {
namespace {

class Revival : public ProgressionTest {};
class WinSound : public ProgressionTest {};

TEST_F(WinSound, PlaysOnceForAWonMatchAndNotForALostOne) {
    engine::NullAudio& audio = engine::Audio::InitHeadless();
    MatchScene m;
    m.arena->audio.winClip = engine::SoundBank::Get("win");
    m.app.Frames(1);
    m.ReachGame();
    m.Lose(4);
    EXPECT_EQ(audio.Count("win"), 0u);
    m.ReachGame();
    m.Win();
    EXPECT_EQ(audio.Count("win"), 1u);
    engine::Audio::Shutdown();
}

TEST_F(Revival, TheFreeLifeStopsAfterTheConfiguredNumberOfGames) {
    testing_support::LoopbackHttpServer server;
    server.SetDefault(testing_support::ScriptedResponse::Ok(
        R"({"configs":[{"userLabel":"A","labelRatio":100,"revivalGameCountCondition":2}]})"));
    MatchScene m;
    engine::Http::AttachTo(m.app.app());
    ConfigManager& config = m.app.scene().CreateGameObject("ConfigManager").AddComponent<ConfigManager>();
    config.configUrlTemplate = server.Url("/config.json?v={0}&t={1}");
    ASSERT_TRUE(testing_support::StepUntil(m.app.app(), [&] { return config.GetConfig().has_value(); }, 30));
    m.config = config.GetConfig();  // what the match reads
    std::vector<bool> freeLife;
    for (int match = 0; match < 4; ++match) {
        m.player->LifeCount = 0;  // the player's presentation clears the lives after each result
        m.ReachGame();
        freeLife.push_back(m.player->freeRevivalItem);
        if (match % 2 == 0)
            m.Win();
        else
            m.Lose(5);
    }
    EXPECT_EQ(freeLife, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(UserDataManager::Instance().GetTotalGames(), 4);
}

}  // namespace
}  // namespace progression_test
