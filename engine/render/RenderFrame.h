// What one frame draws, built by Graphics from the enabled components and handed to the backend:
// the camera, the lights, fog and sky, the 3D draw items in draw order, the trails' and particles'
// geometry, and the 2D layer. Valid until the next frame is built; tests inspect it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Object.h"

namespace engine {

class Material;
class DrawList2D;

// One draw call: a mesh's index range (or a range of the frame's dynamic geometry when mesh is
// null) with one material.
struct DrawItem {
    const Mesh* mesh = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    ObjectId source;       // the component that asked for it
    float viewDepth = 0;   // distance of its centre along the camera's forward
    std::uint32_t triangleCount() const { return indexCount / 3; }
};

struct RenderFrame {
    int width = 0;
    int height = 0;
    float time = 0;  // game time, for animated shaders

    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0, 0, 0};
    Color clearColor{0, 0, 0, 1};
    // The sky material to clear to, or nullptr to clear to clearColor.
    const Material* sky = nullptr;

    bool hasSun = false;
    Vec3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor{1, 1, 1, 1};   // colour × intensity
    Color ambientLight{0, 0, 0, 1};
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientSky{0, 0, 0, 1};     // with AmbientMode::Skybox: light from above
    Color ambientGround{0, 0, 0, 1};  // and from below
    bool fog = false;
    Color fogColor{0, 0, 0, 1};
    float fogStart = 0;
    float fogEnd = 1;

    // Opaque items sorted by shader, material and mesh, then transparent ones far to near.
    std::vector<DrawItem> items;
    std::size_t opaqueCount = 0;
    // Geometry of trails and particles, referenced by the items whose mesh is null.
    std::vector<Vertex> dynamicVertices;
    std::vector<std::uint32_t> dynamicIndices;

    const DrawList2D* ui = nullptr;

    void Clear();
};

}  // namespace engine
