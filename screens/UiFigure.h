// A skin's figure shown inside the UI: built by the scene's skin manager, put under a holder element
// (which draws it through a UiModel) and placed in canvas units, z into the screen. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class Model;
class SkinManager;
namespace User {
struct Skin;
}

namespace screens {

struct FigurePlacement {
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 euler{0, 0, 0};  // degrees
    float scale = 100;
};

// The skin screen's turn of its cards' figures: seen from the front right and a little above.
inline constexpr engine::Vec3 kFigureTurn{30.2f, 142.413f, -14.677f};
// Facing the player, a little to the side (figures look along +z, into the screen, unturned).
inline constexpr engine::Vec3 kFigureFacing{10, 200, 0};

// A new figure of `skin` made by `skins` under `holder`, or nullptr when the skin has none.
Model* MakeUiFigure(SkinManager& skins, engine::GameObject& holder, const User::Skin& skin, const FigurePlacement& placement);
// A new figure looking like `original` (same look, same body colour) under `holder`, or nullptr
// when the original cannot be copied.
Model* MakeUiFigureLike(engine::GameObject& holder, const Model& original, const FigurePlacement& placement);
void Place(Model& figure, const FigurePlacement& placement);
// Destroys every figure under `holder`.
void ClearUiFigures(engine::GameObject& holder);

// Copies of contestants' figures kept from one opening of a screen to the next: showing an original
// again takes its put-away copy (recoloured and placed anew) instead of building another. A copy
// whose original is gone is destroyed. Main thread only.
class UiFigureCopies {
public:
    // A copy of `original` under `holder`, or nullptr when the original cannot be copied.
    Model* Show(engine::GameObject& holder, const Model& original, const FigurePlacement& placement);
    // Hides every copy shown; each waits for its original to be shown again.
    void PutAway();

private:
    struct Copy {
        engine::WeakRef<const Model> original;
        engine::WeakRef<Model> copy;
        bool shown = false;
    };
    std::vector<Copy> copies_;
};

}  // namespace screens
