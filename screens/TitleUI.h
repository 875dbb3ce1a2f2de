// The title screen, the hub between matches: logo, the player's name field, start, skin,
// tournament and settings buttons, the extra-life offer, and the road into a match (directly,
// through the tutorial card, or through the confirmation panel that offers a life for a video
// after repeated failures, with "don't ask again today"). TutorialPanel is the card. Both are made
// with the scene's screen services. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "config/GameConfig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine
class BallHolderController;
class KeyValueStore;
class SkinUI;
class TryNewSkinButton;
class TutorialPanel;
namespace screens {
struct ScreenServices;
}

class TitleUI : public engine::Component {
public:
    explicit TitleUI(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsUpdate); }

    // Configured per scene.
    engine::WeakRef<BallHolderController> Player;
    engine::WeakRef<engine::GameObject> TitleScene;  // the 3D decoration
    engine::WeakRef<TryNewSkinButton> _tryNewSkinButton;
    engine::WeakRef<TutorialPanel> tutorial;
    engine::WeakRef<SkinUI> skinScreen;  // whether a skin waits unworn

    // Bound from the layout.
    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::InputField> PlayerNameField;
    engine::WeakRef<engine::GameObject> Blind;
    engine::WeakRef<engine::GameObject> hasNewSkinIcon;
    engine::WeakRef<engine::Button> StartButton;
    engine::WeakRef<engine::Button> SkinButton;
    engine::WeakRef<engine::Button> OpenSettingButton;
    engine::WeakRef<engine::Button> PreviousRewardButton;
    engine::WeakRef<engine::GameObject> ExtendLifeViewer;
    engine::WeakRef<engine::GameObject> confirmPanel;
    engine::WeakRef<engine::Button> AdStartButton;
    engine::WeakRef<engine::Button> DirectStartButton;
    engine::WeakRef<engine::Button> NotPromptButton;
    engine::WeakRef<engine::GameObject> todayNotPromptCheck;
    engine::WeakRef<engine::GameObject> logoImage;
    engine::WeakRef<engine::Button> tournamentButton;
    engine::WeakRef<engine::GameObject> tournamentRedPoint;

    template <class B>
    void BindFields(B& bind) {
        bind("TitleUI", screen)("PlayerNameField", PlayerNameField)("Blind", Blind)("hasNewSkinIcon", hasNewSkinIcon)(
            "StartButton", StartButton)("SkinButton", SkinButton)("OpenSettingButton", OpenSettingButton)(
            "PreviousRewardButton", PreviousRewardButton)("ExtendLifeViewer", ExtendLifeViewer)("confirmPanel", confirmPanel)(
            "AdStartButton", AdStartButton)("DirectStartButton", DirectStartButton)("NotPromptButton", NotPromptButton)(
            "todayNotPromptCheck", todayNotPromptCheck)("logoImage", logoImage)("tournamentButton", tournamentButton)(
            "tournamentRedPoint", tournamentRedPoint);
    }

    KeyValueStore* dataStore = nullptr;

    // Whether the start button must ask first: no spare life, two or more failures in a row, and
    // not silenced today (`notPromptTime` on the calendar day of `now`).
    static bool NeedsConfirm(int lifeCount, int continuousFailTimes, std::int64_t notPromptTime, std::int64_t now);

    void OnClickStartButton();
    void startGame(bool skipTutorial = false);
    void adStart();
    void todayNotPromptClick();
    void OnChangedName();
    void OnClickSkinButton();
    void OnClickTournamentButton();
    void UpdateTournamentButton();

    void Start() override;
    void Update() override;

private:
    void EnterTitle();
    void ExtraLifeOffer();
    void DropLifeViewer();
    // Stops the try-skin offer, parked off screen; `keepShown` false hides it as well.
    void StopOffer(bool keepShown);

    const screens::ScreenServices& services_;
    engine::Tween lifeDrop_;
};

class TutorialPanel : public engine::Component {
public:
    explicit TutorialPanel(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    // Configured per scene: the title the card starts the match from.
    engine::WeakRef<TitleUI> title;

    engine::WeakRef<engine::GameObject> panel;
    engine::WeakRef<engine::Button> OkButton;

    template <class B>
    void BindFields(B& bind) {
        bind("TutorialPanel", panel)("OkButton", OkButton);
    }

    // Whether a player with `totalGames` behind them is still new: fewer games than the loaded
    // configuration's `tutorialsGameCount`, and never when no configuration is loaded.
    static bool IsNewPlayer(int totalGames, const std::optional<GameConfig>& config);

    // The card when the player is still new, else straight on.
    void Show();
    void ClickOk();
    void Start() override;

private:
    const screens::ScreenServices& services_;
};
