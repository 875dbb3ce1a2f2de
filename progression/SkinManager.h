// The game's skin manager: turns catalogue skins into figures. Dresses the player in the selected
// skin and body colour, lets the player try a locked skin until the next Back, plays the change
// animation in the title viewer, keeps the chosen colour ("selectedColor" in the store
// "SkinManagerSetting") and deals opponents random figures by rank (GetRandomSkin). The per-scene
// singleton; content gives the figure maker, the opponents' templates and the palette. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "flow/SingletonComponent.h"
#include "progression/SkinCatalogue.h"

class Model;
class PlayerStateController;
class KeyValueStore;

class SkinManager : public SingletonComponent<SkinManager> {
public:
    static constexpr std::string_view SettingStore = "SkinManagerSetting";
    static constexpr std::string_view SelectedColorKey = "selectedColor";

    struct SkinTemplate {
        int rankLevel = 0;      // lowest rank + 1 at which opponents may wear it
        engine::Template make;  // builds a figure carrying a Model
    };
    // Builds the figure a look describes (a Model at its root).
    using FigureMaker = std::function<Model&(engine::Scene&, engine::Transform*, const User::SkinLook&)>;

    SkinManager() { SetNeeds(NeedsNone); }

    // Configured per scene.
    engine::WeakRef<PlayerStateController> PlayerState;
    engine::WeakRef<engine::GameObject> TitleSkinViewer;
    std::vector<SkinTemplate> SkinTemplates;
    std::vector<engine::Color> Colors;
    FigureMaker makeFigure;

    User::Skin* currentTrySkin = nullptr;
    User::Skin* currentSkin = nullptr;

    // A new figure of the selected "Character" skin (the first skin's when it has none).
    Model* GetSelectedSkin();
    engine::Color GetSelectedColor(engine::Color defColor);
    void ChangeSkin(Model& model, engine::Color color);
    void ChangeSkin(Model& model);
    // Ends a trial: the selected skin and its stored colour come back.
    void ResetSkin();
    void TrySkin(User::Skin& skin);
    void SelectSkin(User::Skin& skin);
    void SelectSkin(User::Skin& skin, engine::Color color);
    // A figure for an opponent of `rank`, or none when there are no templates: one put away
    // earlier from the same template when there is one, else a new one.
    Model* GetRandomSkin(int rank);
    // Keeps a figure GetRandomSkin dealt, once its contestant leaves, for the next opponent dealt
    // the same template (building a figure is most of a screen change's allocations). Others are
    // left alone. Figures kept for templates since replaced are destroyed, not dealt.
    void PutAwayOpponentSkin(Model& figure);
    engine::Color GetColorByIndex(int idx) const;
    engine::Color RandomColor() const;
    // A new figure of `skin`, or none when it has no figure.
    Model* MakeFigure(const User::Skin& skin);
    // Whether the skin change animation in the title viewer is running.
    bool IsChanging() const { return changeAnimation.running(); }

    void Start() override;

private:
    KeyValueStore& kvs();
    void StartChangeAnimation(Model& model);

    Model* TakePutAwayFigure(std::size_t templateIndex);
    void ForgetFiguresOfReplacedTemplates();

    struct DealtFigure {
        engine::WeakRef<Model> figure;
        std::size_t templateIndex = 0;
    };
    std::vector<DealtFigure> dealt_;
    std::vector<std::vector<engine::WeakRef<Model>>> putAway_;  // by template
    const SkinTemplate* putAwayFor_ = nullptr;                  // the templates they were kept for
    std::size_t putAwayForCount_ = 0;
    KeyValueStore* kvs_ = nullptr;
    engine::WeakRef<Model> lastBuilt_;
    User::SkinLook lastLook_;
    engine::SequenceHandle changeAnimation;
};
