#include "arena/FieldGround.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "arena/BreakablePart.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

using engine::Vec3;

namespace {
std::vector<GroundSector*>& Enabled() {
    static std::vector<GroundSector*> sectors;
    return sectors;
}

// A part lying as it was built (no offset, turn or scale of its own) has its parent's space. Its
// pose is compared bit for bit, which is cheap; a zero of the other sign merely takes the long way.
bool AsBuilt(const engine::Transform& t) {
    static constexpr std::array<float, 10> kBuilt{0, 0, 0, 1, 0, 0, 0, 1, 1, 1};
    const Vec3 p = t.localPosition(), s = t.localScale();
    const engine::Quat r = t.localRotation();
    const std::array<float, 10> pose{p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z};
    return t.parent() && std::memcmp(pose.data(), kBuilt.data(), sizeof pose) == 0;
}
}  // namespace

GroundSector::GroundSector(engine::RingSectorDef def) : shape(def) {
    SetNeeds(NeedsNone);
    // The solid is the collider's: the convex hull of the mesh, whose outer rim has `segments`
    // straight pieces and whose inner rim is one chord across the whole arc. Angles as the mesh lays
    // them out: 0° along +z, 90° along +x.
    const float inner = std::max(shape.innerRadius, 0.0f);
    outer_ = std::max(shape.outerRadius, inner);
    const float span = std::min(std::abs(shape.endAngle - shape.startAngle), 360.0f) * engine::kDeg2Rad;
    const float from = std::min(shape.startAngle, shape.endAngle) * engine::kDeg2Rad;
    const float to = from + span;
    const int segments = std::max(shape.segments, 1);
    const float piece = span / static_cast<float>(segments);
    std::vector<engine::Vec2> corners;
    for (int k = 0; k <= segments; ++k) {
        const float a = from + piece * static_cast<float>(k);
        corners.push_back({outer_ * std::sin(a), outer_ * std::cos(a)});
    }
    if (span < 2 * engine::kPi - 1e-4f) {
        const float middle = from + span * 0.5f;
        if (span < engine::kPi) {
            edges_.push_back({-std::cos(from), std::sin(from), 0});
            edges_.push_back({std::cos(to), -std::sin(to), 0});
            nearest_ = inner * std::cos(span * 0.5f);
            edges_.push_back({-std::sin(middle), -std::cos(middle), -nearest_});
            corners.push_back({inner * std::sin(from), inner * std::cos(from)});
            corners.push_back({inner * std::sin(to), inner * std::cos(to)});
        } else {
            // Wider than a half turn: the hull closes with the chord between the outer rim's ends.
            edges_.push_back({-std::sin(middle), -std::cos(middle), -outer_ * std::cos(span * 0.5f)});
        }
    }
    for (int k = 0; k < segments; ++k) {
        const float middle = from + piece * (static_cast<float>(k) + 0.5f);
        edges_.push_back({std::sin(middle), std::cos(middle), outer_ * std::cos(piece * 0.5f)});
    }
    // Everything inside the convex outline lies in the hull of its corners, so within the farthest
    // corner of their middle (with a hair of slack, so rounding never turns away a point inside).
    engine::Vec2 sum{0, 0};
    for (engine::Vec2 c : corners) sum += c;
    middle_ = sum / static_cast<float>(corners.size());
    float reach2 = 0;
    for (engine::Vec2 c : corners) reach2 = std::max(reach2, glm::length2(c - middle_));
    reach_ = std::sqrt(reach2) * 1.0001f + 1e-3f;
}

bool GroundSector::Covers(Vec3 local) const {
    if (glm::length2(engine::Vec2{local.x, local.z} - middle_) > reach_ * reach_) return false;
    const float r2 = local.x * local.x + local.z * local.z;
    if (r2 > outer_ * outer_ || r2 < nearest_ * nearest_) return false;
    for (const Edge& e : edges_)
        if (local.x * e.nx + local.z * e.nz > e.limit) return false;
    return true;
}

const engine::Transform& GroundSector::Space() const {
    const engine::Transform& t = gameObject().transform();
    if (t.changeCount() != spaceSeen_) [[unlikely]] {
        spaceSeen_ = t.changeCount();
        space_ = AsBuilt(t) ? t.parent() : &t;
    }
    return *space_;
}

BreakablePart* GroundSector::Part() const {
    if (BreakablePart* part = part_.Get()) return part;
    BreakablePart* part = GetComponent<BreakablePart>();
    part_ = part;
    return part;
}

void GroundSector::OnEnable() { Enabled().push_back(this); }
void GroundSector::OnDisable() { std::erase(Enabled(), this); }

int FieldGround::sectorCount() { return static_cast<int>(Enabled().size()); }

namespace {
// The probe's start and direction in a part's space, taken into a shared parent's space only once.
struct ProbeInSpace {
    const engine::Transform* space = nullptr;
    Vec3 from{0.0f}, down{0.0f};

    void Take(const engine::Transform& into, Vec3 origin) {
        if (&into == space) return;
        space = &into;
        const engine::Mat4 toLocal = into.worldToLocalMatrix();
        from = Vec3(toLocal * engine::Vec4(origin, 1));
        down = -Vec3(toLocal[1]);
    }
};

// How far down the probe meets the sector's top, or nothing when it misses the sector.
std::optional<float> DistanceTo(const GroundSector& sector, ProbeInSpace& probe, Vec3 origin, float length,
                                engine::LayerMask mask) {
    engine::GameObject& part = sector.gameObject();
    if ((engine::Layers::MaskOf(part.layer) & mask) == 0) return std::nullopt;
    probe.Take(sector.Space(), origin);
    const Vec3 from = probe.from, down = probe.down;
    const float half = sector.shape.thickness * 0.5f;
    // A probe that starts inside a slab does not see it, as a ray cast does not.
    if (from.y < half || down.y >= -1e-9f) return std::nullopt;
    // Down the probe to the slab's top; the probe's parameter is the world distance.
    const float distance = (half - from.y) / down.y;
    if (distance > length || !sector.Covers(from + down * distance)) return std::nullopt;
    return distance;
}
}  // namespace

std::optional<GroundHit> FieldGround::Probe(Vec3 origin, float length, engine::LayerMask mask) {
    const auto& sectors = Enabled();
    if (sectors.empty()) return Raycast(origin, length, mask);
    const GroundSector* nearest = nullptr;
    float nearestDistance = 0;
    ProbeInSpace probe;
    for (GroundSector* sector : sectors) {
        const std::optional<float> distance = DistanceTo(*sector, probe, origin, length, mask);
        if (!distance || (nearest && nearestDistance <= *distance)) continue;
        nearest = sector;
        nearestDistance = *distance;
    }
    if (!nearest) return std::nullopt;
    return GroundHit{origin + engine::vec3::down * nearestDistance, nearestDistance, nearest->Part()};
}

bool FieldGround::HasGround(Vec3 origin, float length, engine::LayerMask mask) {
    const auto& sectors = Enabled();
    if (sectors.empty()) return Raycast(origin, length, mask).has_value();
    ProbeInSpace probe;
    for (GroundSector* sector : sectors)
        if (DistanceTo(*sector, probe, origin, length, mask)) return true;
    return false;
}

std::optional<GroundHit> FieldGround::Raycast(Vec3 origin, float length, engine::LayerMask mask) {
    const auto hit = engine::Physics::Raycast(origin, engine::vec3::down, length, mask);
    if (!hit) return std::nullopt;
    return GroundHit{hit->point, hit->distance, hit->gameObject ? hit->gameObject->GetComponentInParent<BreakablePart>() : nullptr};
}
