// The skin screen (state SkinUI): a snapping row of every "Character" skin, each a card with its
// 3D figure and name, a lock while its achievement is not reached; for the skin in view a colour palette, the
// lock text and the achievement's progress, and select / try (for a video) / cancel. HasUnusedSkin
// tells the title screen to badge its skin button. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/scene/Component.h"
#include "screens/ScreenLayout.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollSnap;
class Text;
}  // namespace engine
namespace User {
struct Skin;
}
class Model;
namespace screens {
struct ScreenServices;
}

class SkinUI : public engine::Component {
public:
    explicit SkinUI(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsNone); }

    struct SkinUIData {
        User::Skin* skin = nullptr;
        engine::WeakRef<engine::GameObject> item;
        engine::WeakRef<engine::GameObject> newSkinIcon;
        engine::WeakRef<engine::GameObject> lock;  // the card's padlock
        engine::WeakRef<Model> figure;  // the card's figure, in the chosen colour
        bool Locked() const;
    };

    // Configured per scene.
    screens::NodeDef itemTemplate;
    screens::NodeDef colorButtonTemplate;

    // Bound from the layout.
    engine::WeakRef<engine::GameObject> screen;
    engine::WeakRef<engine::RectTransform> wrap;
    engine::WeakRef<engine::ScrollSnap> scrollView;
    engine::WeakRef<engine::RectTransform> SkinSelectorBase;
    engine::WeakRef<engine::RectTransform> ColorSelectorBase;
    engine::WeakRef<engine::GameObject> achievementGauge;
    engine::WeakRef<engine::Image> achievementFill;
    engine::WeakRef<engine::Text> achievementText;
    engine::WeakRef<engine::Button> SelectSkinButton;
    engine::WeakRef<engine::Button> TrySkinButton;
    engine::WeakRef<engine::Button> CancelButton;
    engine::WeakRef<engine::GameObject> lockText;

    template <class B>
    void BindFields(B& bind) {
        bind("SkinUI", screen)("wrap", wrap)("scrollView", scrollView)("SkinSelectorBase", SkinSelectorBase)(
            "ColorSelectorBase", ColorSelectorBase)("achievementGauge", achievementGauge)("achievementFill",
                                                                                           achievementFill)(
            "achievementText", achievementText)("SelectSkinButton", SelectSkinButton)("TrySkinButton", TrySkinButton)(
            "CancelButton", CancelButton)("lockText", lockText);
    }

    std::vector<SkinUIData> skinDataList;
    engine::Color selectedColor{1, 1, 1, 1};
    int currentIndex = 0;

    // Read from the skins themselves, so a reader on the same state start as Refresh never sees
    // the flag of the last visit.
    bool HasUnusedSkin() const;
    void OnClickSelectSekinButton();
    void OnClickTrySkinButton();
    void OnClickCancelButton();
    void ShowItem(int index);
    void Refresh();

    void Start() override;

private:
    void ChooseColor(engine::Color c);
    engine::Color FigureColor(int index) const;
    void ColorFigure(int index, engine::Color c);
    void BuildPalette();
    // Ticks the palette's button of the chosen colour.
    void MarkChosenColor();
    // Whether the try-on (for a video) is offered: on unless a loaded configuration turns it off.
    bool TryingOn() const;

    const screens::ScreenServices& services_;
    bool paletteBuilt_ = false;
    struct PaletteMark {
        engine::Color color;
        engine::WeakRef<engine::GameObject> mark;
    };
    std::vector<PaletteMark> paletteMarks_;
};
