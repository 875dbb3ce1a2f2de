/*
 * Holds the material slots and, beside each, a flag telling whether that slot is this renderer's
 * own copy. Assigning a shared material clears the flag; material() swaps a shared entry for a
 * copy and sets it, so later calls return the same copy. Both vectors must keep the same length.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/detail/RenderWorld.h"

namespace engine {

namespace {
// sharedMaterial returns a reference, so a bad index needs a null pointer that outlives the call.
const std::shared_ptr<Material> noMaterial;
}

MeshRenderer::MeshRenderer() { SetNeeds(NeedsNone); }

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material) : MeshRenderer() {
    mesh_ = std::move(mesh);
    SetSharedMaterial(std::move(material));
}

MeshRenderer::~MeshRenderer() { detail::Renderers::Remove(this); }

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial(int index) const {
    if (index < 0 || index >= materialCount()) return noMaterial;
    return materials_[static_cast<std::size_t>(index)];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, int index) {
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i >= materials_.size()) {
        // Skipped slots stay null: setting index 2 on an empty renderer leaves 0 and 1 without a
        // material.
        materials_.resize(i + 1);
        instanced_.resize(i + 1, false);
    }
    materials_[i] = std::move(material);
    instanced_[i] = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

Material& MeshRenderer::material(int index) {
    if (index < 0) index = 0;
    const auto i = static_cast<std::size_t>(index);
    if (i >= materials_.size() || !materials_[i]) {
        SetSharedMaterial(std::make_shared<Material>(), index);
        // Must follow SetSharedMaterial, which grows the flags and clears this one.
        instanced_[i] = true;
    } else if (!instanced_[i]) {
        materials_[i] = std::make_shared<Material>(*materials_[i]);
        instanced_[i] = true;
    }
    return *materials_[i];
}

void MeshRenderer::OnEnable() { detail::Renderers::Add(this); }
void MeshRenderer::OnDisable() { detail::Renderers::Remove(this); }

}  // namespace engine
