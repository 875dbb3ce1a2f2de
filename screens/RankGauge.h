// The experience bar on the result screen: the displayed rank's icon and name, the experience
// gathered inside the rank and the rank's span, and a fill. After a match it runs up to the new
// lifetime experience, one rank's span every 2.5 s, stepping through every rank crossed. Hidden
// during matches, shown from the result on. Main thread only.
#pragma once

#include <string>

#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace screens {
struct ScreenServices;
}

class RankGauge : public engine::Component {
public:
    explicit RankGauge(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    engine::WeakRef<engine::Image> rankIcon;
    engine::WeakRef<engine::Image> gauge;
    engine::WeakRef<engine::Text> nowExpText;
    engine::WeakRef<engine::Text> requreExpText;
    engine::WeakRef<engine::Text> rankNameText;

    template <class B>
    void BindFields(B& bind) {
        bind("rankIcon", rankIcon)("gauge", gauge)("nowExpText", nowExpText)("requreExpText", requreExpText)(
            "rankNameText", rankNameText);
    }

    int rank = 0;
    float currentExp = 0;

    // The span of rank r in lifetime experience.
    static int Low(int r);
    static int High(int r);

    void Init();
    void OnUpdateView(int next);
    engine::Sequence UpdateGauge(int nextExp);
    void Start() override;

private:
    void Show(bool numbers);
    const screens::ScreenServices& services_;
    engine::SequenceHandle running_;
    int namedRank_ = -2;  // the rank and language the name label shows
    std::string namedLanguage_;
};
