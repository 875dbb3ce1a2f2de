// Shows the 3D figure below its element inside the UI: every visible mesh renderer under it is
// drawn into the 2D layer at the element's place in the draw order, clipped by the masks above it
// (a piece wholly outside them is not drawn at all), and left out of the scene camera's frame. The figure's transforms are in canvas units (one unit
// of the figure's own scale is one canvas unit), z into the screen. Main thread only.
#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class MeshRenderer;

class UiModel : public Graphic {
public:
    UiModel() { raycastTarget = false; }

    void Draw(const DrawContext& context) const override;

private:
    mutable std::vector<MeshRenderer*> pieces_;  // scratch kept across frames
};

}  // namespace engine
