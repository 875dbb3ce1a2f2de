// The screens after a match. SuccessUI is the short victory display (confetti, a header that fades
// and shrinks in) that leads to the result after 3 s. ResultUI shows the player's place with its
// coloured header, the finishing order with rank icons and experience, the experience earned, the
// kills and who knocked the player out, stars that fly into the rank gauge, and the double
// experience, roulette and continue buttons. Order is one entry of the finishing order;
// StarAnimation one flying star. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/scene/Component.h"
#include "screens/ScreenLayout.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class BallHolderController;
class RankGauge;
namespace screens {
struct ScreenServices;
}

class Order : public engine::Component {
public:
    explicit Order(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    engine::Color BaseImageForPlayer{0.95f, 0.5f, 0.1f, 0.95f};
    engine::Color BaseImageForEnemy{0.09f, 0.15f, 0.33f, 0.86f};
    engine::WeakRef<engine::Image> Base;
    engine::WeakRef<engine::Text> orderText;
    engine::WeakRef<engine::Image> rankIcon;
    engine::WeakRef<engine::Text> playerName;
    engine::WeakRef<engine::Text> expText;

    template <class B>
    void BindFields(B& bind) {
        bind("OrderRow", Base)("orderText", orderText)("rankIcon", rankIcon)("playerName", playerName)("expText", expText);
    }

    // Place text; coloured for places 1–3, white beyond.
    void SetOrder(int order, engine::Color color);
    void SetName(const std::string& name);
    void SetExp(int exp);
    void SetIcon(int rank);
    void SetIsPlayer();
    void Reset();

private:
    const screens::ScreenServices& services_;
};

class StarAnimation : public engine::Component {
public:
    StarAnimation() { SetNeeds(NeedsNone); }
    engine::Subject<> OnComplete;
    float startCircleDistance = 100;

    // One flight in the parent's local coordinates: a burst to a random point, then to the goal;
    // OnComplete fires on landing (the result screen then puts the star away for the next flight).
    engine::Sequence PlayLocal(engine::Vec3 start, engine::Vec3 goal);
};

class SuccessUI : public engine::Component {
public:
    SuccessUI() { SetNeeds(NeedsNone); }

    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::GameObject> Confetti;
    engine::WeakRef<engine::CanvasGroup> HeaderCanvasGroup;

    template <class B>
    void BindFields(B& bind) {
        bind("SuccessUI", screen)("Confetti", Confetti)("Header", HeaderCanvasGroup);
    }

    void Start() override;

private:
    engine::Sequence Rain();
};

class ResultUI : public engine::Component {
public:
    explicit ResultUI(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    // Configured per scene.
    engine::WeakRef<BallHolderController> player;
    engine::WeakRef<RankGauge> gauge;  // where the stars land
    screens::NodeDef orderTemplate;
    screens::NodeDef starTemplate;
    std::array<engine::Color, 4> orderColor{{{1.0f, 0.78f, 0.1f, 1}, {0.7f, 0.8f, 0.92f, 1}, {0.85f, 0.52f, 0.25f, 1},
                                             {0.35f, 0.5f, 0.75f, 1}}};

    // Bound from the layout.
    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::RectTransform> orderListBase;
    engine::WeakRef<engine::Image> OrderHeaderBase;
    engine::WeakRef<engine::Text> OrderHeaderText;
    engine::WeakRef<engine::Text> ExpText;
    engine::WeakRef<engine::Text> KillCount;
    engine::WeakRef<engine::Text> PlayerKillerName;
    engine::WeakRef<engine::Button> RewardRouletteButton;
    engine::WeakRef<engine::Button> ContinueButton;
    engine::WeakRef<engine::GameObject> RouletteButotnIcon;
    engine::WeakRef<engine::Text> playerName;
    engine::WeakRef<engine::Image> playerRank;
    engine::WeakRef<engine::Button> doubleExpButton;
    engine::WeakRef<engine::Text> doubleExpTip;
    engine::WeakRef<engine::Text> nextGameButtonText;
    engine::WeakRef<engine::RectTransform> rankGauge;

    template <class B>
    void BindFields(B& bind) {
        bind("ResultUI", screen)("orderListBase", orderListBase)("OrderHeaderBase", OrderHeaderBase)(
            "OrderHeaderText", OrderHeaderText)("ExpText", ExpText)("KillCount", KillCount)("PlayerKillerName",
                                                                                             PlayerKillerName)(
            "RewardRouletteButton", RewardRouletteButton)("ContinueButton", ContinueButton)("RewardRouletteButtonIcon",
                                                                                            RouletteButotnIcon)(
            "playerName", playerName)("playerRank", playerRank)("doubleExpButton", doubleExpButton)("doubleExpTip",
                                                                                                     doubleExpTip)(
            "nextGameButtonText", nextGameButtonText)("RankGauge", rankGauge);
    }

    std::vector<engine::WeakRef<Order>> orders;
    engine::WeakRef<Order> playersElement;
    int confirmedTopOrder = 0;
    bool watchReward = false;

    static std::string NumToOrderText(int order);
    // The header's colour index for place p (0 for the winner … 3 for fourth and worse).
    static int HeaderColorIndex(int place) { return place < 1 ? 0 : place > 4 ? 3 : place - 1; }
    // Stars that fly for the experience earned: one, plus one per point beyond the first, at most 31.
    static int StarCount(int currentExp) { return 1 + (currentExp - 1 < 0 ? 0 : currentExp - 1 > 30 ? 30 : currentExp - 1); }

    void SetComfirmedOrderData(BallHolderController& contestant);
    void OnClickContinueButton();
    void OnClickDoubleExpButton();

    void Start() override;

private:
    void ShowResult();
    void Close();
    void SetHeaderImage(int place);
    void backToTitle();
    engine::Sequence ButtonSequence();
    engine::Sequence StarSequence();
    // A landed star waiting to fly again (stars are kept, so later results build none), or a new one.
    StarAnimation& TakeStar(engine::GameObject& host);
    void OnStarLanded(StarAnimation& star);
    int PlayerNum() const;

    const screens::ScreenServices& services_;
    bool doubleExpRunning_ = false;
    std::vector<engine::WeakRef<StarAnimation>> idleStars_;
    engine::WeakRef<StarAnimation> leadStar_;  // its landing starts the gauge
};
