// The in-game display during the countdown and the match: kills and contestants left, a name label
// over every contestant (kept apart when they crowd), an edge pointer to every opponent off screen,
// the name of whoever just hit the player flashing, the "+N" pop-up when the player's kill grows its
// snowball, the kill banner naming killer and victim, and the streak caption ("双杀" … "超神") for
// the player's multi-kills. The per-scene singleton; labels and pointers are made once from their
// templates and reused every match. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "arena/KillReport.h"
#include "engine/core/Math.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/scene/Component.h"
#include "screens/NameDeclutter.h"
#include "screens/ScreenLayout.h"

namespace engine {
class Camera;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine
class BallHolderController;
class DirectionGuide;
class NameAnchor;
namespace screens {
struct ScreenServices;
}

class InGameUI : public engine::Component {
public:
    explicit InGameUI(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsLateUpdate); }

    // Configured per scene.
    screens::NodeDef nameLabelTemplate;
    screens::NodeDef pointerTemplate;
    engine::WeakRef<BallHolderController> player;
    engine::WeakRef<engine::Camera> Camera;
    engine::Vec3 killBannerHidePos{0, 260, 0};
    engine::Vec3 killBannerShowPos{-1200, 0, 0};
    engine::Vec3 killSeqShowPos{0, 0, 0};

    // Bound from the layout.
    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::Text> scaleUpText;
    engine::WeakRef<engine::Text> killCountText;
    engine::WeakRef<engine::Text> currentPlayersText;
    engine::WeakRef<engine::RectTransform> killBanner;
    engine::WeakRef<engine::RectTransform> nameContainer;
    engine::WeakRef<engine::Text> killerNameText;
    engine::WeakRef<engine::Text> victimNameText;
    engine::WeakRef<engine::RectTransform> killSeqContainer;
    engine::WeakRef<engine::Text> killSeqCountText;

    template <class B>
    void BindFields(B& bind) {
        bind("InGameUI", screen)("scaleUpText", scaleUpText)("killCountText", killCountText)(
            "currentPlayersText", currentPlayersText)("killBanner", killBanner)("nameContainer", nameContainer)(
            "killerNameText", killerNameText)("victimNameText", victimNameText)("killSeqContainer", killSeqContainer)(
            "killSeqCountText", killSeqCountText);
    }

    std::vector<engine::WeakRef<NameAnchor>> enemyNameList;
    std::vector<engine::WeakRef<DirectionGuide>> dirGuideList;

    // The streak word for a player's kill count in this match; empty below 2.
    static const char* StreakWord(int killCount);

    void OnKillHappen(const std::string& killer, const std::string& victim, bool isPlayer, int killCount);
    void StopAllKillAnimations();
    // Whether the streak caption is running or showing (for tests and the overlap check).
    bool streakShown() const;

    void Start() override;
    void LateUpdate() override;

private:
    void SetKills(int kills);
    void SetRemaining(int remaining);
    void GrowPopup(int victimKills);
    // The contestant who last hit the player has its name flash.
    void MarkHitter();
    void EndHitterMark();
    engine::Sequence HitterSequence();
    void BindMarkers();
    void Declutter();
    engine::Sequence BannerSequence();
    engine::Vec2 BannerParked(engine::RectTransform& banner) const;
    engine::Sequence StreakSequence();
    engine::Sequence PopupSequence();

    const screens::ScreenServices& services_;

    engine::Vec3 scaleupTextDefPos{0, 0, 0};
    std::vector<engine::Tween> tweeners;
    engine::SequenceHandle bannerSequence_;
    engine::SequenceHandle streakSequence_;
    engine::SequenceHandle popupSequence_;
    engine::SequenceHandle hitterSequence_;
    static constexpr int kHitterFlashes = 8;
    engine::WeakRef<engine::Text> markedLabel_;  // the flashing name, to be put back
    engine::Color markedColor_{1, 1, 1, 1};
    std::vector<engine::RectTransform*> scratch_;   // names, kept across frames
    std::vector<engine::RectTransform*> pointers_;  // edge pointers, likewise
    NameDeclutter declutter_;
};
