// Draws a mesh with one material per submesh while the component is enabled and its object active.
// Registers with the render world in OnEnable and leaves it in OnDisable.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    // Material slots; slot i draws submesh i. A submesh without a slot uses the last slot.
    int materialCount() const { return static_cast<int>(materials_.size()); }
    // The material in slot `index` as shared with other renderers (or this renderer's copy once
    // material() has made one); nullptr for an empty slot.
    const std::shared_ptr<Material>& sharedMaterial(int index = 0) const;
    void SetSharedMaterial(std::shared_ptr<Material> material, int index = 0);
    // The material submesh `submesh` draws with (the last slot's past the slots), or nullptr.
    const Material* SubmeshMaterial(int submesh) const {
        return sharedMaterial(std::min(submesh, std::max(materialCount() - 1, 0))).get();
    }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of slot `index`, made on the first call: changes touch no other
    // renderer. An empty slot gets a fresh lit material.
    Material& material(int index = 0);

    bool visible() const { return isActiveAndEnabled(); }
    // On, the renderer is part of a figure shown inside the UI: the UI draws it into the 2D layer
    // and the scene's camera leaves it out.
    bool inOverlay() const { return inOverlay_; }
    void SetInOverlay(bool on) { inOverlay_ = on; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    bool inOverlay_ = false;
};

}  // namespace engine
