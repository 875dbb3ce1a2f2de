// A developer's panel (F9 shows and hides it) that starts each advert flow of the game by hand:
// extra life, double experience, roulette spin, skin trial, tournament cool-down skip, the
// after-match interstitial and the rating prompt. Its status line says what came back, so the
// flows can be walked in the window before, and beside, the screens that offer them. Not a player
// screen, so its texts are not translated. Main thread.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "screens/RatingPrompt.h"

namespace engine {
class Text;
}

namespace content {

class AdFlowPanel : public engine::Component {
public:
    // The flows in the panel's order; the button of each is a child named after it.
    static constexpr const char* Flows[] = {"ExtraLife", "DoubleExp", "RouletteSpin", "SkinTrial", "SkipCoolDown", "Interstitial", "Rating"};

    explicit AdFlowPanel(RatingPrompt rating) : rating_(rating) { SetNeeds(NeedsUpdate); }
    void Awake() override;
    void Update() override;

    // Starts a flow by its name; what comes back is written to the status line.
    void Run(const std::string& flow);
    const std::string& status() const { return status_; }

private:
    void Say(std::string text);

    RatingPrompt rating_;

    engine::WeakRef<engine::GameObject> panel_;
    engine::WeakRef<engine::Text> statusText_;
    std::string status_;
};

}  // namespace content
