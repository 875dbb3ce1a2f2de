/*
 * Keeps a trail's points as a list ordered from oldest to newest, added at the back and removed
 * from the front. LateUpdate first expires points by game time and then may add one. The trail is
 * listed in detail::Trails while enabled, and the destructor removes it too.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/detail/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

TrailRenderer::TrailRenderer() {
    SetNeeds(NeedsLateUpdate);
    points_.reserve(kPointsKept);
}

TrailRenderer::~TrailRenderer() { detail::Trails::Remove(this); }

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::DropOldest(int count) {
    const auto n = static_cast<long>(std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), points_.size()));
    points_.erase(points_.begin(), points_.begin() + n);
}

float TrailRenderer::GetAge(int index) const {
    return static_cast<float>(Time::timeAsDouble() - points_[static_cast<std::size_t>(index)].birth);
}

// Births never decrease along the list, so the expired points form a prefix and the scan can stop
// at the first one young enough.
void TrailRenderer::DropExpired() {
    if (time <= 0) {
        points_.clear();
        return;
    }
    const double oldest = Time::timeAsDouble() - time;
    std::size_t expired = 0;
    while (expired < points_.size() && points_[expired].birth < oldest) ++expired;
    points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
}

void TrailRenderer::LateUpdate() {
    // Expiry comes before the emitting test so that a trail told to stop emitting still ages away.
    DropExpired();
    // A run that presents nothing never shows a trail, so it lays none.
    if (!emitting || time <= 0 || Graphics::PresentsNothing()) return;
    const Vec3 here = transform().position();
    // Squared lengths are compared to spare a root; an empty trail takes its first point whatever
    // the distance.
    if (points_.empty() || SqrMagnitude(here - points_.back().position) >= minVertexDistance * minVertexDistance)
        points_.push_back({here, Time::timeAsDouble()});
}

void TrailRenderer::OnEnable() { detail::Trails::Add(this); }

void TrailRenderer::OnDisable() {
    // A trail switched off and on again (a pooled one) starts afresh instead of joining old tracks.
    points_.clear();
    detail::Trails::Remove(this);
}

}  // namespace engine
