/*
 * Stores colours and floats in two vectors searched linearly by name: a setter overwrites the
 * entry it finds or appends one, and a getter returns its fallback when there is none. The two
 * lists are independent, so one name may hold both a colour and a float. Every constructed
 * material, copies included, takes its id from one process-wide counter.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextMaterialId{1};

template <class List>
auto FindProperty(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [name](const auto& p) { return p.name == name; });
}
}  // namespace

Material::Material(ShaderKind shader)
    : shader_(shader), blend_(shader == ShaderKind::Particles ? BlendMode::Alpha : BlendMode::Opaque), id_(nextMaterialId++) {}

// Written out member by member because a defaulted copy would duplicate id_, leaving two
// separately editable materials with one identity.
Material::Material(const Material& other)
    : shader_(other.shader_),
      blend_(other.blend_),
      renderQueue_(other.renderQueue_),
      colors_(other.colors_),
      floats_(other.floats_),
      id_(nextMaterialId++) {}

std::shared_ptr<Material> Material::Create(ShaderKind shader, Color color) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", color);
    return m;
}

void Material::SetColor(std::string_view name, Color value) {
    if (auto it = FindProperty(colors_, name); it != colors_.end())
        it->value = value;
    else
        colors_.push_back({std::string(name), value});
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    auto it = FindProperty(colors_, name);
    return it != colors_.end() ? it->value : fallback;
}

void Material::SetFloat(std::string_view name, float value) {
    if (auto it = FindProperty(floats_, name); it != floats_.end())
        it->value = value;
    else
        floats_.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = FindProperty(floats_, name);
    return it != floats_.end() ? it->value : fallback;
}

bool Material::HasProperty(std::string_view name) const {
    return FindProperty(colors_, name) != colors_.end() || FindProperty(floats_, name) != floats_.end();
}

// A single float or a colour under another name makes this false, while a material with nothing
// set passes. Checking for one entry is enough because SetColor never stores a name twice.
bool Material::OnlyMainColor() const {
    return floats_.empty() && (colors_.empty() || (colors_.size() == 1 && colors_[0].name == "_Color"));
}

}  // namespace engine
