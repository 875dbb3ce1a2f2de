// The two short screens between the title and the match. MatchingUI lines up the player and every
// opponent, one row each with a rank icon, "{0} 加入游戏" and a copy of the contestant's figure
// (its skin and body colour; the contestant itself stays in the arena), reveals the rows at random
// short intervals and then moves on to the countdown. CountDownUI shows the ready caption for two
// seconds, starts the match and flashes the go caption for one second. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "screens/ScreenLayout.h"
#include "screens/UiFigure.h"

namespace engine {
class RectTransform;
class Text;
class Image;
}  // namespace engine
class BallHolderController;
namespace screens {
struct ScreenServices;
}

class MatchingUI : public engine::Component {
public:
    explicit MatchingUI(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    // Configured per scene.
    engine::WeakRef<BallHolderController> Player;
    screens::NodeDef matchingPlayerRow;

    // Bound from the layout.
    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::RectTransform> joinedPlayerNameBase;

    template <class B>
    void BindFields(B& bind) {
        bind("MatchingUI", screen)("joinedPlayerNameBase", joinedPlayerNameBase);
    }

    std::vector<engine::WeakRef<engine::Text>> joinedPlayerNames;
    std::vector<engine::WeakRef<engine::GameObject>> matchingPlayerRows;
    std::vector<engine::WeakRef<engine::Image>> rankIcons;
    // Each row's "Model" element, which holds the contestant's figure while the screen shows.
    std::vector<engine::WeakRef<engine::GameObject>> modelAnchors;
    int joinedIndex = 0;

    // The pause before the next row shows, for a uniform draw r in [0, 1].
    static double RevealWait(double r) { return r * r * 1.4 + 0.01; }

    void InitUI(int enemyNum);
    void AddEnemy(BallHolderController& enemy, bool isPlayer);
    engine::Sequence StartMatchingAnimation();

    void Start() override;

private:
    const screens::ScreenServices& services_;
    screens::UiFigureCopies figures_;
};

class CountDownUI : public engine::Component {
public:
    CountDownUI() { SetNeeds(NeedsNone); }

    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::GameObject> ReadyText;
    engine::WeakRef<engine::GameObject> GoText;
    engine::WeakRef<engine::GameObject> TutorialViewer;

    template <class B>
    void BindFields(B& bind) {
        bind("CountDownUI", screen)("ReadyText", ReadyText)("GoText", GoText)("TutorialViewer", TutorialViewer);
    }

    void Start() override;
};
