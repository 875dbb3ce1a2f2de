// A ribbon left behind by a moving object: every LateUpdate it records the object's position when it
// has moved at least minVertexDistance from the last point, and drops points older than `time`
// seconds; while emitting, the ribbon runs on from the last point to the object. Width and colour
// go from start to end with a point's age. With `time` 0 nothing is kept or drawn. Game time.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

enum class TrailAlignment {
    View,    // the ribbon turns to face the camera
    Ground,  // the ribbon lies flat, across the transform's up axis (tracks on snow)
};

class TrailRenderer : public Component {
public:
    float time = 5;  // seconds a point stays
    float startWidth = 0.1f;
    float endWidth = 0;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    // How soon the colour leaves startColor: the blend towards endColor at age fraction t is
    // 1 - (1 - t)^colorFadePower; 1 is linear, 3 is a third of the way at a tenth of the time and
    // nearly gone by half of it, so only the newest stretch of a long trail stands out.
    float colorFadePower = 1;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    TrailAlignment alignment = TrailAlignment::View;
    // Ground tracks sit this far along up above the recorded points, so they do not flicker into
    // the surface under them.
    float groundOffset = 0.01f;
    // A ShaderKind::Particles material; a shared white one when none is set.
    std::shared_ptr<Material> material;

    TrailRenderer();
    ~TrailRenderer() override;

    // Forgets every point.
    void Clear();
    // Forgets the `count` oldest points (all of them when there are fewer).
    void DropOldest(int count);
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec3 GetPosition(int index) const { return points_[index].position; }
    // Age in seconds of point `index` (0 is the oldest).
    float GetAge(int index) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vec3 position;
        double birth;
    };
    void DropExpired();
    // Room for the longest trail seen in play (five seconds at full speed), so the ribbon does not
    // grow its storage mid-match.
    static constexpr std::size_t kPointsKept = 384;
    std::vector<Point> points_;
};

}  // namespace engine
