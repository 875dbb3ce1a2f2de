// The title's try-skin offer: every few seconds it slides in a random locked skin that may be
// tried, its figure spinning on the button, which the player may wear for one match after a reward video, then slides out again.
// Offered only with a loaded configuration that switches it on (and, where the application asks
// for it, only while a reward video is ready). The title starts and stops it. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine
namespace User {
struct Skin;
}

namespace screens {
struct ScreenServices;
}

class TryNewSkinButton : public engine::Component {
public:
    explicit TryNewSkinButton(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    engine::Vec2 hidePosition{-420, 0};
    engine::Vec2 showPosition{170, 0};
    // The offered figure under modelHolder, in canvas units; it spins while shown.
    engine::Vec3 modelPosition{0, 0, 0};
    engine::Vec3 modelRotation{0, 0, 0};
    int modelScale = 40;

    engine::WeakRef<engine::Button> button;
    engine::WeakRef<engine::Text> skinName;
    engine::WeakRef<engine::GameObject> modelHolder;

    template <class B>
    void BindFields(B& bind) {
        bind("TryNewSkinButton", button)("TrySkinName", skinName)("modelHolder", modelHolder);
    }

    User::Skin* currentSkin = nullptr;

    // Whether an offer may be made now: a loaded configuration with homeTrySkinOn, and a ready
    // video where the application shows offers only then.
    bool Offering() const;

    void startAnimation();
    void stopAnimation();
    void OnClick();
    void Start() override;

private:
    engine::Sequence Offer();
    void Place(engine::Vec2 at);
    const screens::ScreenServices& services_;
    engine::SequenceHandle running_;
};
