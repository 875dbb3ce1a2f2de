// The tournament ladder screen (state Tournament): the levels bottom first, the current one
// flagged with the time left to play it, passed levels in gold, the prize above the top level (the
// tournament skin's figure spinning until the first prize is taken, the experience prize after it)
// with its button once the top is beaten, the status header, the cool-down countdown, and the free
// or the video start. The ladder's rules are TournamentManager's; this screen draws them every frame and
// calls them. TournamentLevelUI draws one level. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "screens/ScreenLayout.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class MessagePopup;
namespace screens {
struct ScreenServices;
}

class TournamentLevelUI : public engine::Component {
public:
    TournamentLevelUI() { SetNeeds(NeedsNone); }

    static constexpr engine::Color normalColor{0, 157 / 255.0f, 222 / 255.0f, 1};
    static constexpr engine::Color normalTopColor{67 / 255.0f, 200 / 255.0f, 1, 1};
    static constexpr engine::Color passColor{240 / 255.0f, 169 / 255.0f, 1 / 255.0f, 1};
    static constexpr engine::Color passTopColor{254 / 255.0f, 214 / 255.0f, 83 / 255.0f, 1};

    int levelIndex = -1;
    std::string levelName;  // translated
    bool prizeLevel = false;
    engine::WeakRef<engine::Image> top;
    engine::WeakRef<engine::Image> main;
    engine::WeakRef<engine::Text> text;
    engine::WeakRef<engine::GameObject> flag;
    engine::WeakRef<engine::GameObject> countdownContainer;
    engine::WeakRef<engine::Text> countdownText;

    template <class B>
    void BindFields(B& bind) {
        bind("LevelTop", top)("LevelMain", main)("LevelText", text)("LevelFlag", flag)("LevelCountdown", countdownContainer)(
            "LevelCountdownText", countdownText);
    }

    // The prize level's display of its prize, bound on that level only.
    struct Prize {
        static constexpr engine::Vec2 titleOverFigure{0, 458};
        static constexpr engine::Vec2 titleOverExperience{0, 320};
        static constexpr float figureScale = 80;

        engine::WeakRef<engine::GameObject> modelHolder;
        engine::WeakRef<engine::GameObject> expBonusContainer;
        engine::WeakRef<engine::RectTransform> bonusTitleText;
        engine::WeakRef<engine::Text> expBonusText;
        engine::WeakRef<engine::Text> doubleExpText;

        template <class B>
        void BindFields(B& bind) {
            bind("modelHolder", modelHolder)("expBonusContainer", expBonusContainer)("bonusTitleText", bonusTitleText)(
                "expBonusText", expBonusText)("doubleExpText", doubleExpText);
        }
    };
    Prize prize;

    // Puts the spinning figure of the tournament skin on the prize level and writes its texts.
    void BuildPrize(const screens::ScreenServices& services);
    // Draws the level for ladder level `current`, with `left` the time to play it (none: no
    // countdown) and `prizesTaken` the prizes taken so far.
    void refreshLevel(int current, const std::string* left, int prizesTaken);
};

class TournamentUI : public engine::Component {
public:
    explicit TournamentUI(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsUpdate); }

    // Configured per scene: where the ladder's bonus messages show.
    engine::WeakRef<MessagePopup> messages;

    screens::NodeDef levelTemplate;
    screens::NodeDef prizeTemplate;  // built on the prize level
    std::vector<std::string> levelHeaderTexts;

    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::RectTransform> levelBase;
    engine::WeakRef<engine::GameObject> leftCDTimeContainer;
    engine::WeakRef<engine::Text> leftCDTimeText;
    engine::WeakRef<engine::Button> startButton;
    engine::WeakRef<engine::Button> adStartButton;
    engine::WeakRef<engine::Button> getBonusButton;
    engine::WeakRef<engine::Button> BackButton;
    engine::WeakRef<engine::Text> statusText;

    template <class B>
    void BindFields(B& bind) {
        bind("TournamentUI", screen)("levelBase", levelBase)("leftCDTimeContainer", leftCDTimeContainer)(
            "leftCDTimeText", leftCDTimeText)("startButton", startButton)("adStartButton", adStartButton)(
            "getBonusButton", getBonusButton)("TournamentBackButton", BackButton)("statusText", statusText);
    }

    std::vector<engine::WeakRef<TournamentLevelUI>> levels;

    void refreshUI();
    void Start() override;
    void Update() override;

private:
    const screens::ScreenServices& services_;
};
