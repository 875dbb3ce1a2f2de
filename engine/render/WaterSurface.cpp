/*
 * Builds the sea's square grid mesh and new water material, then sets that material's _SunColor to
 * white.
 */
#include "engine/render/WaterSurface.h"

#include "engine/render/Primitives.h"

namespace engine {

WaterSurface::WaterSurface(float size, int cells)
    : MeshRenderer(Primitives::Plane({size, size}, cells), Material::Create(ShaderKind::Water, {0.18f, 0.55f, 0.8f, 1})) {
    sharedMaterial()->SetColor("_SunColor", {1, 1, 1, 1});
}

}  // namespace engine
