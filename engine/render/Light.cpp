/*
 * Enabling a light adds it to a shared list, and disabling or destroying it takes it out, so sun()
 * is the front of that list or nullptr when it is empty.
 */
#include "engine/render/Light.h"

#include "engine/render/detail/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

Light::Light() { SetNeeds(NeedsNone); }
Light::~Light() { detail::Lights::Remove(this); }

Light* Light::sun() {
    const auto& all = detail::Lights::All();
    return all.empty() ? nullptr : all.front();
}

Vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() { detail::Lights::Add(this); }
void Light::OnDisable() { detail::Lights::Remove(this); }

}  // namespace engine
