// The reward roulette after a match: a wheel of reward slices that turns for about eight seconds
// and stops on a slice chosen beforehand by weighted chance; the reward is applied and shown, and
// the player may spin again for another video or leave. RewardData is one entry of the wheel,
// RoulettePart one slice. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class BallHolderController;
class RankGauge;
namespace screens {
struct ScreenServices;
}

struct RewardData {
    float probability = 0;
    std::string text;
    std::string subText;
    std::string icon;  // sprite name
    engine::Color baseColor{1, 1, 1, 1};
    engine::Color textColor{0, 0, 0, 1};
    std::function<void()> action;
    float accumulationProb = 0;
};

class RouletteUI : public engine::Component {
public:
    explicit RouletteUI(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    // Configured per scene.
    engine::WeakRef<BallHolderController> player;
    engine::WeakRef<RankGauge> gauge;  // shows the experience a reward adds
    std::vector<RewardData> rewards;

    // Bound from the layout.
    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::Button> StartSpinButton;
    engine::WeakRef<engine::Button> ReSpinButton;
    engine::WeakRef<engine::Button> EndButton;
    engine::WeakRef<engine::RectTransform> rouletteRotaterBase;
    engine::WeakRef<engine::GameObject> RewardViewBase;
    engine::WeakRef<engine::GameObject> RewardViewLight;
    engine::WeakRef<engine::Image> RewardViewIcon;
    engine::WeakRef<engine::Text> RewardViewName;

    template <class B>
    void BindFields(B& bind) {
        bind("RouletteUI", screen)("StartSpinButton", StartSpinButton)("ReSpinButton", ReSpinButton)("EndButton", EndButton)(
            "rouletteRotaterBase", rouletteRotaterBase)("RewardViewBase", RewardViewBase)("RewardViewLight",
                                                                                          RewardViewLight)(
            "RewardViewIcon", RewardViewIcon)("RewardViewName", RewardViewName);
    }

    // Fills in every entry's accumulationProb (the sum of the entries before it).
    static void Accumulate(std::vector<RewardData>& rewards);
    // The entry a draw p in [0, 1] wins: the first whose share reaches p, else the first.
    static std::size_t Choose(const std::vector<RewardData>& rewards, float p);
    // Where the wheel comes to rest for entry `reward`, `f` in [0.1, 0.9] across its slice.
    static float TargetAngle(const RewardData& reward, float f);

    void StartSpinRoulette();
    void RewardOfAddLife();
    void RewardOfAddExp(float mul);
    float angle() const { return angle_; }

    void Start() override;

private:
    void BuildWheel();
    void SpinRoulette();
    void SetAngle(float degrees);
    engine::Sequence ButtonSequence(std::size_t reward);
    engine::Sequence ShowStart();

    const screens::ScreenServices& services_;
    engine::SequenceHandle buttons_;
    float angle_ = 0;
};
