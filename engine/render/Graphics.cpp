/*
 * Turns the live scene into one flat frame for the backend each time the render hook fires.
 * BuildFrame copies camera, light and fog values, gathers mesh items, and appends trail and
 * particle geometry in world space to shared dynamic vertex and index buffers. It then splits
 * items into opaque and transparent, sorts each part and, with batching on, merges neighbours into
 * larger draws. Items hold raw pointers to meshes and materials, so a frame is built and rendered
 * back to back. Only one Graphics may exist at a time, reached through a file-level pointer.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/detail/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Set by the constructor and cleared by the destructor; it does not own the object.
Graphics* current = nullptr;

// Fallbacks for renderers without a material, built on first use and then shared. Any kind other
// than Particles gets the lit one.
const Material& DefaultMaterial(ShaderKind kind) {
    static const Material lit(ShaderKind::Lit);
    static const Material particles(ShaderKind::Particles);
    return kind == ShaderKind::Particles ? particles : lit;
}

// View-space z of a world point. The transparent sort treats larger values as farther from the
// camera.
float ViewDepth(const Mat4& view, Vec3 world) { return (view * Vec4(world, 1)).z; }

// A run of the frame's dynamic indices, and a point to sort it by.
struct Appended {
    // Offset into the shared index buffer, taken before anything is appended, so it stays valid
    // when the buffer grows.
    std::uint32_t firstIndex = 0;
    // Zero means nothing was appended, and the caller then adds no draw item.
    std::uint32_t indexCount = 0;
    Vec3 middle{0, 0, 0};
};

// Appends a ribbon through the trail's points (and on to the object while emitting): two vertices
// per point, across the ribbon's direction and the facing axis.
Appended AppendTrail(const TrailRenderer& trail, Vec3 cameraPosition, RenderFrame& frame) {
    auto& verts = frame.dynamicVertices;
    auto& indices = frame.dynamicIndices;
    const int count = trail.positionCount();
    const Vec3 head = trail.transform().position();
    // The object's own position becomes an extra last point only if it is more than 0.0001 units
    // from the newest stored one; otherwise the final segment would have almost no length and no
    // usable direction.
    const bool withHead = trail.emitting && count > 0 && SqrMagnitude(head - trail.GetPosition(count - 1)) > 1e-8f;
    const int total = count + (withHead ? 1 : 0);
    Appended out{static_cast<std::uint32_t>(indices.size())};
    if (total < 2) return out;
    const auto position = [&](int i) { return i < count ? trail.GetPosition(i) : head; };
    const Vec3 up = trail.transform().up();
    const Vec3 lift = trail.alignment == TrailAlignment::Ground ? up * trail.groundOffset : Vec3(0);
    // Keeps the age division below from dividing by zero when the trail time is 0.
    const float life = std::max(trail.time, 1e-6f);
    const auto base = static_cast<std::uint32_t>(verts.size());
    out.middle = position(total / 2);
    for (int i = 0; i < total; ++i) {
        const Vec3 p = position(i);
        // Direction runs from the previous point to the next, which smooths corners. Clamping the
        // indices makes the two ends use their single neighbour.
        const Vec3 along = Normalized(position(std::min(i + 1, total - 1)) - position(std::max(i - 1, 0)));
        const Vec3 facing = trail.alignment == TrailAlignment::View ? Normalized(cameraPosition - p) : up;
        // 0 is a fresh point and 1 an expired one; the extra head point has no stored age and
        // counts as 0.
        const float t = Clamp01((i < count ? trail.GetAge(i) : 0.0f) / life);
        const float halfWidth = LerpUnclamped(trail.startWidth, trail.endWidth, t) * 0.5f;
        const Vec3 side = Normalized(glm::cross(along, facing)) * halfWidth;
        // A power above 1 moves the colour change towards the young end: with power 2, t = 0.5
        // gives 1 - 0.25 = 0.75. Power 1 is linear and skips the pow call.
        const float fade = trail.colorFadePower == 1 ? t : 1 - std::pow(1 - t, trail.colorFadePower);
        const Color c = Lerp(trail.startColor, trail.endColor, fade);
        verts.push_back({p + lift - side, facing, c});
        verts.push_back({p + lift + side, facing, c});
    }
    // Two triangles join each pair of neighbouring points. With base 0 and i = 1, a is 2 and the
    // indices are 2, 4, 3 and 3, 4, 5.
    for (int i = 0; i + 1 < total; ++i) {
        const std::uint32_t a = base + static_cast<std::uint32_t>(2 * i);
        indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    out.indexCount = static_cast<std::uint32_t>(indices.size()) - out.firstIndex;
    return out;
}

// Appends a camera-facing hexagon per particle.
Appended AppendParticles(const ParticleSystem& system, const Mat4& view, RenderFrame& frame) {
    auto& verts = frame.dynamicVertices;
    auto& indices = frame.dynamicIndices;
    // The whole system sorts by its object's position, not by individual particles.
    Appended out{static_cast<std::uint32_t>(indices.size()), 0, system.transform().position()};
    // glm indexes by column first, so these read the rows of the view rotation, which are the
    // camera's axes in world space.
    const Vec3 right(view[0][0], view[1][0], view[2][0]);
    const Vec3 up(view[0][1], view[1][1], view[2][1]);
    const Vec3 toCamera = -Vec3(view[0][2], view[1][2], view[2][2]);
    const bool local = system.simulationSpace == SimulationSpace::Local;
    // Local particles follow the object, so their centres are transformed here. Their size is not,
    // so the object's scale spreads them out without enlarging them.
    const Mat4 toWorld = local ? system.transform().localToWorldMatrix() : Mat4(1.0f);
    static const Vec2 rim[6] = {{1, 0}, {0.5f, 0.866f}, {-0.5f, 0.866f}, {-1, 0}, {-0.5f, -0.866f}, {0.5f, -0.866f}};
    for (const ParticleSystem::Particle& p : system.particles()) {
        const float t = p.age / p.lifetime;
        const float half = 0.5f * p.size * LerpUnclamped(system.sizeOverLifetimeStart, system.sizeOverLifetimeEnd, t);
        const Color c = p.color * (system.colorOverLifetimeStart +
                                   (system.colorOverLifetimeEnd - system.colorOverLifetimeStart) * t);
        const Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
        const auto base = static_cast<std::uint32_t>(verts.size());
        verts.push_back({centre, toCamera, c});
        for (const Vec2& r : rim) verts.push_back({centre + (right * r.x + up * r.y) * half, toCamera, c});
        // A fan of six triangles around the centre vertex, 18 indices per particle. The modulo
        // closes it: k = 5 gives base, base + 6, base + 1.
        for (std::uint32_t k = 0; k < 6; ++k) indices.insert(indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % 6});
    }
    out.indexCount = static_cast<std::uint32_t>(indices.size()) - out.firstIndex;
    return out;
}

}  // namespace

Graphics::Graphics(std::unique_ptr<Renderer> backend) : backend_(std::move(backend)) {
    assert(current == nullptr && "one Graphics at a time");
    current = this;
    // Reserved up front so that ordinary frames seldom reallocate; larger frames still grow the
    // buffers.
    frame_.items.reserve(512);
    merged_.reserve(512);
    frame_.dynamicVertices.reserve(4096);
    frame_.dynamicIndices.reserve(8192);
}

Graphics::~Graphics() {
    if (current == this) current = nullptr;
}

Graphics& Graphics::Current() {
    assert(current != nullptr);
    return *current;
}

bool Graphics::HasCurrent() { return current != nullptr; }

void Graphics::AttachTo(App& app) {
    // The hook captures this object, so it must outlive any run of the app's render phase.
    app.AddHook(Phase::Render, [this] { RenderFrameNow(); });
}

void Graphics::RenderFrameNow() {
    if (!presenting_) {
        // The 2D list is emptied even when nothing is drawn, or skipped frames would pile up in
        // it.
        ui_.Clear();
        return;
    }
    BuildFrame();
    backend_->Render(frame_);
    // The frame points at this list rather than copying it, so it may be cleared only after the
    // backend has finished.
    ui_.Clear();
}

void Graphics::BuildFrame() {
    frame_.Clear();
    const Vec2 size = backend_->size();
    frame_.width = static_cast<int>(size.x);
    frame_.height = static_cast<int>(size.y);
    frame_.time = Time::time();
    frame_.ui = &ui_;

    Camera* camera = Camera::main();
    // Without a camera the frame still carries its size, time and 2D list, but no scene items.
    if (!camera) return;
    frame_.hasCamera = true;
    frame_.view = camera->worldToCameraMatrix();
    frame_.projection = camera->projectionMatrix();
    frame_.cameraPosition = camera->transform().position();
    frame_.clearColor = camera->backgroundColor;
    const Material* sky = RenderSettings::skybox.get();
    if (camera->clearFlags == CameraClearFlags::Skybox && sky && sky->shader() == ShaderKind::Sky) frame_.sky = sky;

    if (Light* sun = Light::sun()) {
        frame_.hasSun = true;
        frame_.sunDirection = sun->direction();
        frame_.sunColor = Color(Vec3(sun->color) * sun->intensity, 1);
    }
    frame_.ambientLight = RenderSettings::ambientLight;
    frame_.ambientMode = RenderSettings::ambientMode;
    const bool skyAmbient = RenderSettings::ambientMode == AmbientMode::Skybox && sky;
    frame_.ambientSky = skyAmbient ? sky->GetColor("_TopColor", RenderSettings::ambientLight) : RenderSettings::ambientLight;
    frame_.ambientGround = skyAmbient ? sky->GetColor("_BottomColor", RenderSettings::ambientLight) : RenderSettings::ambientLight;
    frame_.fog = RenderSettings::fog;
    frame_.fogColor = RenderSettings::fogColor;
    frame_.fogStart = RenderSettings::fogStartDistance;
    // Keeps the fog range above zero: start 50 and end 50 become 50 and about 50.001.
    frame_.fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 1e-3f);

    auto& items = frame_.items;
    for (MeshRenderer* r : detail::Renderers::All()) {
        const Mesh* mesh = r->mesh().get();
        if (!mesh || mesh->indices().empty() || r->inOverlay()) continue;
        const Mat4 model = r->transform().localToWorldMatrix();
        // Depth is measured at the centre of the mesh bounds, and all submeshes of a renderer
        // share it.
        const float depth = ViewDepth(frame_.view, Vec3(model * Vec4(mesh->bounds().center(), 1)));
        for (int i = 0; i < mesh->submeshCount(); ++i) {
            const Submesh& s = mesh->submeshes()[static_cast<std::size_t>(i)];
            if (s.indexCount == 0) continue;
            const Material* m = r->SubmeshMaterial(i);
            items.push_back({mesh, s.firstIndex, s.indexCount, m ? m : &DefaultMaterial(ShaderKind::Lit), model, r->id(), depth});
        }
    }
    // Dynamic geometry is already in world space, so its item has no mesh and an identity model
    // matrix.
    const auto addDynamic = [&](const Component& source, const std::shared_ptr<Material>& material, Appended a) {
        if (a.indexCount == 0) return;
        const Material* m = material ? material.get() : &DefaultMaterial(ShaderKind::Particles);
        items.push_back({nullptr, a.firstIndex, a.indexCount, m, Mat4(1.0f), source.id(), ViewDepth(frame_.view, a.middle)});
    };
    for (TrailRenderer* t : detail::Trails::All()) addDynamic(*t, t->material, AppendTrail(*t, frame_.cameraPosition, frame_));
    for (ParticleSystem* p : detail::ParticleSystems::All())
        if (p->particleCount() > 0) addDynamic(*p, p->material, AppendParticles(*p, frame_.view, frame_));

    // The partition does not preserve order within the two groups; the sorts that follow establish
    // it.
    const auto transparentStart = std::partition(items.begin(), items.end(), [](const DrawItem& d) { return !d.material->transparent(); });
    frame_.opaqueCount = static_cast<std::size_t>(transparentStart - items.begin());
    // Opaque: grouped so that shader, blend and material change as rarely as possible. Transparent:
    // far to near so that nearer blends over farther. Creation order settles ties the same way every run.
    std::sort(items.begin(), transparentStart, [](const DrawItem& a, const DrawItem& b) {
        const Material& ma = *a.material;
        const Material& mb = *b.material;
        auto key = [](const Material& m, const DrawItem& d) {
            return std::tuple(m.renderQueue(), static_cast<int>(m.shader()), m.id(), d.mesh ? d.mesh->id() : 0,
                              d.source.generation, d.firstIndex);
        };
        return key(ma, a) < key(mb, b);
    });
    // Negating the depth puts the farthest first: depths 10 and 3 give keys -10 and -3, so 10 is
    // drawn first. Render queue still outranks depth.
    std::sort(transparentStart, items.end(), [](const DrawItem& a, const DrawItem& b) {
        auto key = [](const DrawItem& d) {
            return std::tuple(d.material->renderQueue(), -d.viewDepth, d.source.generation, d.firstIndex);
        };
        return key(a) < key(b);
    });
    // The two groups are merged separately so that no batch crosses from opaque to transparent.
    // The opaque count is then taken again, since merging usually lowers it: five opaque items
    // with three in one run become three.
    if (batching_) {
        const std::size_t opaque = frame_.opaqueCount;
        MergeBatches(0, opaque);
        const std::size_t merged = merged_.size();
        MergeBatches(opaque, items.size());
        items.assign(merged_.begin(), merged_.end());
        frame_.opaqueCount = merged;
    }
}

namespace {
// Merged items share one material, and the main colour is the one property that can be moved into
// the vertices.
bool Batchable(const Material& m) {
    return (m.shader() == ShaderKind::Lit || m.shader() == ShaderKind::Unlit || m.shader() == ShaderKind::Particles) &&
           m.OnlyMainColor();
}
// Colour is left out on purpose, because differing colours are baked into the vertices during the
// merge.
bool SameBatch(const Material& a, const Material& b) {
    return a.shader() == b.shader() && a.blend() == b.blend() && a.renderQueue() == b.renderQueue();
}
}  // namespace

// Finds or creates the shared material for a batch, one per combination of shader, blend and
// queue, kept between frames. Each is held by its own pointer, so references in frame items stay
// valid when the list grows.
const Material& Graphics::BatchMaterial(const Material& like) {
    for (const auto& m : batchMaterials_)
        if (SameBatch(*m, like)) return *m;
    auto m = std::make_unique<Material>(like.shader());
    m->SetBlend(like.blend());
    m->SetRenderQueue(like.renderQueue());
    batchMaterials_.push_back(std::move(m));
    return *batchMaterials_.back();
}

// Appends items [begin, end) of the sorted frame to merged_, runs of batchable neighbours as one.
// Drawing a run in one call keeps its order (primitives rasterise in index order), so blended
// surfaces look the same; only the state changes between them go.
void Graphics::MergeBatches(std::size_t begin, std::size_t end) {
    // Starting at 0 begins a new result, so the opaque range has to be merged before the
    // transparent one.
    if (begin == 0) merged_.clear();
    auto& items = frame_.items;
    auto& verts = frame_.dynamicVertices;
    auto& indices = frame_.dynamicIndices;
    for (std::size_t i = begin; i < end;) {
        const Material& first = *items[i].material;
        std::size_t last = i + 1;
        if (Batchable(first))
            while (last < end && Batchable(*items[last].material) && SameBatch(first, *items[last].material)) ++last;
        // A lone item keeps its mesh and model matrix, which avoids copying its vertices for no
        // gain.
        if (last - i == 1) {
            merged_.push_back(items[i]);
            i = last;
            continue;
        }
        // The batch inherits the remaining fields, such as source and depth, from the first item
        // of its run.
        DrawItem batch = items[i];
        batch.mesh = nullptr;
        batch.model = Mat4(1.0f);
        batch.material = &BatchMaterial(first);
        batch.firstIndex = static_cast<std::uint32_t>(indices.size());
        for (std::size_t k = i; k < last; ++k) {
            const DrawItem& item = items[k];
            const Color tint = item.material->color();
            const auto base = static_cast<std::uint32_t>(verts.size());
            if (item.mesh) {
                const glm::mat3 turn(item.model);
                const Vec3 shift(item.model[3]);
                // The inverse transpose keeps normals perpendicular to surfaces under uneven
                // scale. The results are not renormalised here: a scale of 2 along x halves a
                // normal's x part.
                const glm::mat3 normal = glm::inverseTranspose(turn);
                const auto source = item.mesh->vertices();
                verts.resize(verts.size() + source.size());
                // Taken after the resize, because growing the buffer can move it and leave an
                // earlier pointer dangling.
                Vertex* out = verts.data() + base;
                for (const Vertex& v : source) *out++ = {turn * v.position + shift, normal * v.normal, v.color * tint};
                const auto range = item.mesh->indices().subspan(item.firstIndex, item.indexCount);
                const std::size_t at = indices.size();
                indices.resize(at + range.size());
                std::uint32_t* to = indices.data() + at;
                // Mesh indices count from the mesh's own first vertex, so they shift by where its
                // copy begins: index 3 with base 100 becomes 103. The whole vertex array is copied
                // even when the item draws one submesh.
                for (std::uint32_t index : range) *to++ = base + index;
            } else {
                // Already in world space in the dynamic buffer: a tinted copy of the vertices it uses.
                std::uint32_t low = UINT32_MAX, high = 0;
                // Finds the span of vertices the item refers to, so that only this part of the
                // shared buffer is copied.
                for (std::uint32_t n = 0; n < item.indexCount; ++n) {
                    low = std::min(low, indices[item.firstIndex + n]);
                    high = std::max(high, indices[item.firstIndex + n]);
                }
                for (std::uint32_t v = low; v <= high; ++v) {
                    // Copied to a local first, since push_back may reallocate the buffer being
                    // read.
                    Vertex copy = verts[v];
                    copy.color = copy.color * tint;
                    verts.push_back(copy);
                }
                // Rebases each index from the old span to the copy: with low 40 and base 200,
                // index 41 becomes 201. The originals stay in the buffer, no longer used by this
                // batch.
                for (std::uint32_t n = 0; n < item.indexCount; ++n) indices.push_back(base + indices[item.firstIndex + n] - low);
            }
        }
        batch.indexCount = static_cast<std::uint32_t>(indices.size()) - batch.firstIndex;
        merged_.push_back(batch);
        i = last;
    }
}

}  // namespace engine
