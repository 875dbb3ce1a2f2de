// Procedural meshes: triangle counts, bounds, faces that point out of the solid, shared caching.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Checks generated meshes against triangle counts worked out by hand and against simple
// mathematical solids. Cases() pairs each factory with its expected count, bounds and inside test,
// and PrimitiveShape puts every case through the same checks, stepping off each face to see which
// side is solid. A case with empty bounds skips the bounds check. Spheres, capsules, mesh sharing
// and MeshBuilder have tests of their own below.
struct PrimitiveCase {
    const char* name;
    std::function<Primitives::MeshPtr()> make;
    std::size_t triangles;
    Bounds bounds;
    // True for points inside the solid the mesh encloses.
    std::function<bool(Vec3)> inside;
};

// Angles are in degrees from +z towards +x, so a point on +x is at 90. atan2 is negative on the -x
// side, and adding 360 brings it into range: (-1, 0, 0) goes from -90 to 270.
bool InRing(Vec3 p, float inner, float outer, float start, float end, float halfThickness) {
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    float angle = std::atan2(p.x, p.z) * kRad2Deg;
    if (angle < 0) angle += 360;
    return r >= inner && r <= outer && std::abs(p.y) <= halfThickness && angle >= start && angle <= end;
}

// The counts follow from the segments. A 12-sided cylinder has 24 side triangles and 12 per cap,
// 48 in all. The 4-segment ring sector has 8 each on the top, bottom, inner and outer faces and 2
// on each end, 36 in all; the full ring has no ends, so 32·8 = 256. The plane encloses nothing, so
// everything at or below y = 0 counts as its solid.
std::vector<PrimitiveCase> Cases() {
    return {
        {"Box", [] { return Primitives::Box({2, 1, 3}); }, 12, {{-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}},
         [](Vec3 p) { return std::abs(p.x) <= 1 && std::abs(p.y) <= 0.5f && std::abs(p.z) <= 1.5f; }},
        {"Cylinder", [] { return Primitives::Cylinder(0.5f, 2, 12); }, 48, {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
         [](Vec3 p) { return p.x * p.x + p.z * p.z <= 0.25f && std::abs(p.y) <= 1; }},
        {"Cone", [] { return Primitives::Cone(1, 2, 16); }, 32, {{-1, -1, -1}, {1, 1, 1}},
         [](Vec3 p) { return std::abs(p.y) <= 1 && std::sqrt(p.x * p.x + p.z * p.z) <= (1 - p.y) * 0.5f; }},
        {"Plane", [] { return Primitives::Plane({4, 6}, 2); }, 8, {{-2, 0, -3}, {2, 0, 3}},
         [](Vec3 p) { return p.y <= 0; }},
        {"RingSector", [] { return Primitives::RingSector({1, 2, 0, 90, 0.2f, 4}); }, 36, {},
         [](Vec3 p) { return InRing(p, 1, 2, 0, 90, 0.1f); }},
        {"DiscSector", [] { return Primitives::DiscSector(2, 90, 180, 0.4f, 4); }, 20, {},
         [](Vec3 p) { return InRing(p, 0, 2, 90, 180, 0.2f); }},
        {"FullRing", [] { return Primitives::RingSector({1, 2, 0, 360, 0.2f, 32}); }, 256, {{-2, -0.1f, -2}, {2, 0.1f, 2}},
         [](Vec3 p) { return InRing(p, 1, 2, 0, 360, 0.1f); }},
    };
}

class PrimitiveShape : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveShape, CountsBoundsAndOutwardFaces) {
    const PrimitiveCase& c = GetParam();
    auto mesh = c.make();
    EXPECT_EQ(mesh->triangleCount(), c.triangles);
    if (c.bounds.size() != Vec3(0)) {
        EXPECT_NEAR(glm::distance(mesh->bounds().min, c.bounds.min), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(mesh->bounds().max, c.bounds.max), 0, 1e-4f);
    }
    auto v = mesh->vertices();
    auto idx = mesh->indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
        // One corner's normal stands for the whole triangle, which assumes flat shading.
        const Vec3 n = v[idx[i]].normal;
        // Clockwise from the front: the winding's normal is the stored one.
        ASSERT_GT(glm::dot(glm::normalize(glm::cross(b - a, d - a)), n), 0.999f) << "triangle " << i / 3;
        // A short step along the normal leaves the solid, one against it enters; the step is longer
        // than the gap between a low-poly face and the round surface it stands for.
        const Vec3 centroid = (a + b + d) / 3.0f;
        // On the ring sector each segment spans 22.5 degrees, so at radius 2 the gap is at most
        // 2·(1 - cos 11.25°), about 0.038, which is under the 0.05 step.
        EXPECT_FALSE(c.inside(centroid + n * 0.05f)) << "triangle " << i / 3 << " faces into the solid";
        EXPECT_TRUE(c.inside(centroid - n * 0.05f)) << "triangle " << i / 3 << " faces away from the solid";
    }
}

// The case name becomes part of the test name, so it has to be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveShape, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, SphereAndCapsuleFacesPointAwayFromTheCentre) {
    for (int sub = 0; sub <= 2; ++sub) {
        auto sphere = Primitives::Sphere(0.5f, sub);
        // Each subdivision splits a triangle into four: 20, 80, then 320.
        EXPECT_EQ(sphere->triangleCount(), 20u << (2 * sub));
        // A low-poly sphere may fall short of its radius along an axis but must not pass it.
        EXPECT_LE(sphere->bounds().max.x, 0.5f + 1e-5f);
        EXPECT_GT(sphere->bounds().max.x, 0.4f);
    }
    auto capsule = Primitives::Capsule(0.5f, 2, 8);
    EXPECT_EQ(capsule->triangleCount(), 64u);
    EXPECT_NEAR(capsule->bounds().max.y, 1, 1e-5f);
    EXPECT_NEAR(capsule->bounds().min.y, -1, 1e-5f);
    for (const auto& mesh : {Primitives::Sphere(1, 2), capsule}) {
        auto v = mesh->vertices();
        // The vertices are read in threes without the indices, which works only while every
        // triangle has three consecutive vertices of its own.
        for (std::size_t i = 0; i < v.size(); i += 3) {
            const Vec3 centroid = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
            // Convex and centred on the origin, so out is away from the upright axis' nearest point.
            const Vec3 axisPoint{0, Clamp(centroid.y, -0.5f, 0.5f), 0};
            // The capsule is 2 high with radius 0.5, so its straight part runs from -0.5 to 0.5,
            // which is the clamp range. A sphere is measured from its centre.
            EXPECT_GT(glm::dot(v[i].normal, centroid - (mesh == capsule ? axisPoint : Vec3(0))), 0);
        }
    }
}

TEST(Primitives, RingSectorTopIsItsOwnSubmesh) {
    auto ring = Primitives::RingSector({1, 2, 0, 90, 0.2f, 4});
    ASSERT_EQ(ring->submeshCount(), 2);
    const Submesh top = ring->submeshes()[0];
    // Four segments of two triangles each.
    EXPECT_EQ(top.indexCount / 3, 8u);
    for (std::uint32_t i = top.firstIndex; i < top.firstIndex + top.indexCount; ++i)
        EXPECT_NEAR(ring->vertices()[ring->indices()[i]].normal.y, 1, 1e-5f);
}

TEST(Primitives, SameParametersShareOneMesh) {
    // This compares pointers, not contents: equal means that both calls returned the same mesh
    // object.
    EXPECT_EQ(Primitives::Box({1, 2, 3}), Primitives::Box({1, 2, 3}));
    EXPECT_NE(Primitives::Box({1, 2, 3}), Primitives::Box({1, 2, 4}));
    EXPECT_EQ(Primitives::RingSector({1, 2, 0, 45, 0.2f, 3}), Primitives::RingSector({1, 2, 0, 45, 0.2f, 3}));
}

TEST(MeshBuilder, MergesIntoSubmeshesAndKeepsMirroredFacesOutward) {
    MeshBuilder b;
    // A negative scale on one axis mirrors the box, which reverses its winding unless Add() swaps
    // it back.
    b.Add(*Primitives::Box(), Vec3(2, 0, 0), IdentityQuat(), Vec3(-1, 1, 1), {1, 0, 0, 1}, 0);
    b.Add(*Primitives::Sphere(0.5f, 0), Vec3(0, 3, 0), IdentityQuat(), Vec3(1), {1, 1, 1, 1}, 1);
    auto mesh = b.Build();
    ASSERT_EQ(mesh->submeshCount(), 2);
    EXPECT_EQ(mesh->submeshes()[0].indexCount / 3, 12u);
    EXPECT_EQ(mesh->submeshes()[1].indexCount / 3, 20u);
    // The sphere's nominal top is 3 + 0.5; the tolerance is wide because an unsubdivided sphere
    // need not have a vertex at its pole.
    EXPECT_NEAR(mesh->bounds().max.y, 3.5f, 0.1f);
    auto v = mesh->vertices();
    // The box was added first, so its 12 triangles are the first 36 vertices.
    for (std::size_t i = 0; i < 36; i += 3) {
        const Vec3 a = v[i].position, c = v[i + 1].position, d = v[i + 2].position;
        EXPECT_GT(glm::dot(glm::cross(c - a, d - a), v[i].normal), 0);
        // The check above only ties the winding to the normal and would pass if both pointed
        // inward, so this one measures from the box's centre.
        EXPECT_GT(glm::dot(v[i].normal, (a + c + d) / 3.0f - Vec3(2, 0, 0)), 0);
        EXPECT_EQ(v[i].color, Color(1, 0, 0, 1));
    }
}

}  // namespace
