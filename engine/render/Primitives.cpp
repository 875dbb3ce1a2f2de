/*
 * Generates meshes on first request and hands out the same shared, read-only mesh for equal
 * parameters afterwards. Each shape passes a key and a build function to Cached, which runs the
 * function on an empty MeshBuilder only when the key is new. Box and Plane lay out quads, Sphere
 * subdivides an icosahedron, and the round shapes describe an outline that Revolve sweeps about
 * the y axis. All faces end in Triangle, which settles winding from an outward hint, so shape code
 * may list corners in either direction.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <tuple>
#include <map>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

// Part of the key, so that a cylinder and a cone with the same radius, height and segments stay
// apart.
enum class Kind { Box, Sphere, Capsule, Cylinder, Cone, Plane, RingSector };

// Floats compare exactly, without tolerance, so sizes differing in the last bit get separate
// meshes. Parameters a shape does not use stay 0. A NaN would break the strict ordering the map
// relies on.
struct Key {
    Kind kind;
    std::array<float, 5> f{};
    int segments = 0;
    // By members rather than a defaulted <=>, which needs std::array's, absent from the browser
    // build's C++ library.
    bool operator<(const Key& o) const { return std::tie(kind, f, segments) < std::tie(o.kind, o.f, o.segments); }
};

std::map<Key, Primitives::MeshPtr>& Cache() {
    static std::map<Key, Primitives::MeshPtr> cache;
    return cache;
}

template <class Make>
Primitives::MeshPtr Cached(const Key& key, Make make) {
    // The build function captures its caller's locals by reference; that holds because it runs
    // before this call returns and is never stored.
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    MeshBuilder b;
    make(b);
    return cache.emplace(key, b.Build()).first->second;
}

// One face, turned so that its normal agrees with `outward`; a corner pair that coincides (the
// pole of a revolved shape) leaves a triangle, or nothing.
void Triangle(MeshBuilder& b, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 outward, int submesh) {
    // The cross product's length is twice the area. The cut-off is absolute, so very small faces
    // go too: legs of 0.001 and 0.0005 give 5e-7, squared 2.5e-13, and the triangle is dropped.
    const Vec3 n = glm::cross(p1 - p0, p2 - p0);
    if (glm::length2(n) < 1e-12f) return;
    // Swapping two corners flips the normal. Only the sign of the dot product counts, so `outward`
    // need not have unit length.
    if (glm::dot(n, outward) < 0) std::swap(p1, p2);
    b.AddTriangle(p0, p1, p2, {1, 1, 1, 1}, submesh);
}

// Corners must run around the edge, since the split is along p0-p2. Where p0 and p1 coincide the
// first half vanishes, and where p2 and p3 do the second, which leaves one triangle per segment at
// a pole.
void Quad(MeshBuilder& b, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward, int submesh = 0) {
    Triangle(b, p0, p1, p2, outward, submesh);
    Triangle(b, p0, p2, p3, outward, submesh);
}

// A negative radius gives the opposite direction, which Revolve and RingSector use to turn their
// outward hints around.
Vec3 AtAngle(float degrees, float radius, float y) {
    return {std::sin(degrees * kDeg2Rad) * radius, y, std::cos(degrees * kDeg2Rad) * radius};
}

// A point of a revolved outline: distance from the y axis, height, and the material slot of the
// band from it to the next point.
struct ProfilePoint {
    float r;
    float y;
    // Ignored on the last point of an outline, as no band starts there.
    int submesh = 0;
};

// Revolves the outline about y from `start` to `end` degrees. The outline runs so that the
// outside lies on its right as r grows to the right and y upwards (bottom centre, around the
// rim, up to the top centre).
void Revolve(MeshBuilder& b, std::span<const ProfilePoint> profile, float start, float end, int segments) {
    for (int s = 0; s < segments; ++s) {
        const float a0 = start + (end - start) * static_cast<float>(s) / static_cast<float>(segments);
        // The next segment computes its a0 with this same expression, so neighbouring segments
        // meet without a gap.
        const float a1 = start + (end - start) * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float mid = (a0 + a1) * 0.5f;
        // The outline is not closed automatically; RingSector repeats its first point to get its
        // inner wall.
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            const ProfilePoint& p = profile[i];
            // For a cylinder's wall dr is 0 and the hint points away from the axis; for its bottom
            // cap dy is 0 and dr positive, so it points down. A band running downwards, such as a
            // ring's inner wall, faces the axis.
            const ProfilePoint& q = profile[i + 1];
            // The outline's outward normal (dy, -dr) in the plane of the band's middle angle.
            const Vec3 outward = AtAngle(mid, q.y - p.y, 0) + Vec3(0, -(q.r - p.r), 0);
            Quad(b, AtAngle(a0, p.r, p.y), AtAngle(a1, p.r, p.y), AtAngle(a1, q.r, q.y), AtAngle(a0, q.r, q.y), outward,
                 p.submesh);
        }
    }
}

}  // namespace

Primitives::MeshPtr Primitives::Box(Vec3 size) {
    return Cached({Kind::Box, {size.x, size.y, size.z}}, [&](MeshBuilder& b) {
        const Vec3 h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                Vec3 n(0), u(0), v(0);
                n[axis] = sign;
                // The other two axes span the face: for axis 0, u is y and v is z. The corner
                // order is the same for both signs, and Triangle flips whichever half needs it.
                u[(axis + 1) % 3] = 1;
                v[(axis + 2) % 3] = 1;
                const Vec3 c = n * h;
                const Vec3 du = u * h, dv = v * h;
                Quad(b, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
            }
    });
}

Primitives::MeshPtr Primitives::Sphere(float radius, int subdivisions) {
    // Clamped before the key is made, so out-of-range requests share the entry of the nearest
    // limit. The top level, 5, already means 20 × 4^5 = 20480 triangles.
    subdivisions = Clamp(subdivisions, 0, 5);
    return Cached({Kind::Sphere, {radius}, subdivisions}, [&](MeshBuilder& b) {
        // The golden ratio; with it the twelve points below are the corners of a regular
        // icosahedron.
        const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                               {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
        for (Vec3& p : v) p = glm::normalize(p);
        std::vector<std::array<Vec3, 3>> faces;
        const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
        for (auto& tri : f) faces.push_back({v[tri[0]], v[tri[1]], v[tri[2]]});
        for (int s = 0; s < subdivisions; ++s) {
            std::vector<std::array<Vec3, 3>> next;
            next.reserve(faces.size() * 4);
            for (auto& [a, c, d] : faces) {
                // Edge midpoints are pushed out to the unit sphere; left on the edges, they would
                // only cut the flat faces into smaller coplanar ones.
                const Vec3 ac = glm::normalize(a + c), cd = glm::normalize(c + d), da = glm::normalize(d + a);
                next.push_back({a, ac, da});
                next.push_back({c, cd, ac});
                next.push_back({d, da, cd});
                next.push_back({ac, cd, da});
            }
            faces.swap(next);
        }
        // The radius is applied only here. The corner sum points from the origin through the
        // face's middle, which is outward on a sphere.
        for (auto& [a, c, d] : faces) Triangle(b, a * radius, c * radius, d * radius, a + c + d, 0);
    });
}

Primitives::MeshPtr Primitives::Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    return Cached({Kind::Capsule, {radius, height}, segments}, [&](MeshBuilder& b) {
        // Half the straight part: height 2 and radius 0.5 give 0.5. A height below twice the
        // radius gives 0, and the shape becomes a sphere of that radius, taller than asked.
        const float half = std::max(height * 0.5f - radius, 0.0f);
        const int rings = std::max(segments / 4, 2);
        std::vector<ProfilePoint> profile;
        for (int i = 0; i <= rings; ++i) {
            const float a = -90.0f + 90.0f * static_cast<float>(i) / static_cast<float>(rings);
            // The cosine at the pole can come out a hair off 0; the area test in Triangle drops
            // the resulting slivers.
            profile.push_back({std::cos(a * kDeg2Rad) * radius, -half + std::sin(a * kDeg2Rad) * radius});
        }
        // Starts at the rim again, so the band from the lower cap's last point to this first one
        // forms the straight wall. With half at 0 the two points coincide and that band vanishes.
        for (int i = 0; i <= rings; ++i) {
            const float a = 90.0f * static_cast<float>(i) / static_cast<float>(rings);
            profile.push_back({std::cos(a * kDeg2Rad) * radius, half + std::sin(a * kDeg2Rad) * radius});
        }
        Revolve(b, profile, 0, 360, segments);
    });
}

Primitives::MeshPtr Primitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    return Cached({Kind::Cylinder, {radius, height}, segments}, [&](MeshBuilder& b) {
        const float h = height * 0.5f;
        // Three bands: bottom cap, wall and top cap. With 12 segments that makes 12 + 24 + 12 = 48
        // triangles.
        const ProfilePoint profile[] = {{0, -h}, {radius, -h}, {radius, h}, {0, h}};
        Revolve(b, profile, 0, 360, segments);
    });
}

Primitives::MeshPtr Primitives::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    return Cached({Kind::Cone, {radius, height}, segments}, [&](MeshBuilder& b) {
        const float h = height * 0.5f;
        // The slanted band's hint is (height, radius) in its plane, so it leans upwards at right
        // angles to the slope.
        const ProfilePoint profile[] = {{0, -h}, {radius, -h}, {0, h}};
        Revolve(b, profile, 0, 360, segments);
    });
}

Primitives::MeshPtr Primitives::Plane(Vec2 size, int cells) {
    cells = Clamp(cells, 1, 256);
    return Cached({Kind::Plane, {size.x, size.y}, cells}, [&](MeshBuilder& b) {
        const Vec2 step = size / static_cast<float>(cells);
        // Centres the grid: 10 wide with 4 cells starts at -5 and steps by 2.5. The y of `size`
        // runs along z.
        const Vec2 origin = -size * 0.5f;
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                const float x0 = origin.x + step.x * static_cast<float>(x), x1 = x0 + step.x;
                const float z0 = origin.y + step.y * static_cast<float>(z), z1 = z0 + step.y;
                Quad(b, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, vec3::up);
            }
    });
}

Primitives::MeshPtr Primitives::RingSector(const RingSectorDef& def) {
    const int segments = std::max(def.segments, 1);
    const float inner = std::max(def.innerRadius, 0.0f);
    const float outer = std::max(def.outerRadius, inner);
    // Uses the corrected radii and segment count, so definitions that yield the same slab share
    // one mesh.
    Key key{Kind::RingSector, {inner, outer, def.startAngle, def.endAngle, def.thickness}, segments};
    return Cached(key, [&](MeshBuilder& b) {
        const float h = def.thickness * 0.5f;
        // Bottom, outer wall, top (slot 0), inner wall; an inner radius of 0 makes the inner wall vanish.
        const ProfilePoint profile[] = {{inner, -h, 1}, {outer, -h, 1}, {outer, h, 0}, {inner, h, 1}, {inner, -h, 1}};
        Revolve(b, profile, def.startAngle, def.endAngle, segments);
        // A full turn has no ends to close; the small margin accepts spans that rounding left just
        // under 360.
        if (std::abs(def.endAngle - def.startAngle) < 360.0f - 1e-3f) {
            const float dir = def.endAngle >= def.startAngle ? 1.0f : -1.0f;
            for (float angle : {def.startAngle, def.endAngle}) {
                // The end faces look along the arc's tangent, away from the sector.
                const float away = angle == def.startAngle ? -dir : dir;
                // For a sector from 0 to 90 the start face looks along -x and the end face along
                // -z. A sector swept backwards has dir -1, which reverses both.
                const Vec3 outward = AtAngle(angle + 90.0f, away, 0);
                Quad(b, AtAngle(angle, inner, -h), AtAngle(angle, outer, -h), AtAngle(angle, outer, h),
                     AtAngle(angle, inner, h), outward, 1);
            }
        }
    });
}

void Primitives::TrimCache() {
    // A count of 1 is the cache's own pointer. Bare pointers such as DrawItem::mesh do not count
    // as holders. A dropped shape is rebuilt on its next request as a new Mesh with a new id.
    std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
