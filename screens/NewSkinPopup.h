// The celebrations on the title screen after a match. RankUpPopup records every rank change and,
// when the title comes back after a rise, shows the old rank's badge sliding away, each rank passed
// flicking by and the new one bouncing in with its name; then it hands over to NewSkinPopup, which
// shows the skins just unlocked one after another (first unlocked, first shown), each as its 3D
// figure, and lets the player wear each at once. Closing either runs the rating check the result screen asked for.
// Main thread only.
#pragma once

#include <deque>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace User {
struct Skin;
}
namespace screens {
struct ScreenServices;
}
class RankGauge;

class NewSkinPopup : public engine::Component {
public:
    explicit NewSkinPopup(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::GameObject> modelContainer;  // where the skin's figure stands
    engine::WeakRef<engine::Text> UnlockDescription;
    engine::WeakRef<engine::Text> SkinNameText;
    engine::WeakRef<engine::Button> UseButton;
    engine::WeakRef<engine::Button> CloseButton;

    template <class B>
    void BindFields(B& bind) {
        bind("NewSkinPopup", popup)("modelContainer", modelContainer)("UnlockDescription", UnlockDescription)(
            "SkinNameText", SkinNameText)("UseButton", UseButton)("CloseButton", CloseButton);
    }

    std::deque<User::Skin*> newSkins;

    void OnGetNewSKin(User::Skin& skin);
    void CheckNeedShow();
    void ClickUse();
    void Close();
    bool shown() const;

    void Start() override;

private:
    void ShowNext();
    void Hide();
    void RatingCheck();

    const screens::ScreenServices& services_;
};

class RankUpPopup : public engine::Component {
public:
    explicit RankUpPopup(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    // Configured per scene: what follows the rise, and the gauge the card flies into.
    engine::WeakRef<NewSkinPopup> newSkins;
    engine::WeakRef<RankGauge> gauge;

    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::RectTransform> card;  // what grows in and flies to the gauge
    engine::WeakRef<engine::CanvasGroup> BlindForRankUpView;
    engine::WeakRef<engine::Image> RankIconOfRankUp;
    engine::WeakRef<engine::Text> rankNameText;
    engine::WeakRef<engine::Button> CloseButton;

    template <class B>
    void BindFields(B& bind) {
        bind("RankUpPopup", popup)("Card", card)("BlindForRankUpView", BlindForRankUpView)("RankIconOfRankUp", RankIconOfRankUp)(
            "rankNameText", rankNameText)("RankUpCloseButton", CloseButton);
    }

    int rankUpFlag = 0;

    // How long intermediate rank i (from 1) flicks past.
    static float FlickSeconds(int i) { return 0.32f - 0.03f * static_cast<float>(i) > 0.1f ? 0.32f - 0.03f * static_cast<float>(i) : 0.1f; }

    void SetRankUpView(int nextRank) { rankUpFlag = nextRank; }
    void CheckRankUpView();
    void OnClickCloseRankUp();
    void Start() override;

private:
    engine::Sequence RankUpAnimation(int nextRank);
    void ShowNewSkins();

    const screens::ScreenServices& services_;
    engine::SequenceHandle animation_;
};
