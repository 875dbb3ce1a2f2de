// A low-poly sea: a square grid whose vertices the water shader lifts into moving waves, drawn
// flat-shaded. Colours and wave shape are properties of its (shared) water material.
#pragma once

#include "engine/render/MeshRenderer.h"

namespace engine {

class WaterSurface : public MeshRenderer {
public:
    // A square of `size` metres in the xz plane with `cells` quads along each side, and a new
    // water material.
    explicit WaterSurface(float size = 200, int cells = 48);
};

}  // namespace engine
