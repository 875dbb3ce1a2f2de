// How a surface is drawn: a shader kind, a blend mode and named colour and float properties
// ("_Color", "_SunColor", ...). Materials are shared between renderers through std::shared_ptr;
// a renderer's material() makes its own copy on first write. Main thread only.
//
// Properties the shaders read (a missing one reads as its default):
//   Lit, Unlit   "_Color" (white)
//   Water        "_Color" sea (blue), "_SunColor" highlight (white), "_WaveHeight" (0.25),
//                "_WaveLength" (6), "_WaveSpeed" (1)
//   Sky          "_TopColor", "_BottomColor" (a pale winter sky)
//   Particles    "_Color" (white), multiplied with each particle's or trail point's colour
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ShaderKind { Lit, Unlit, Water, Sky, Particles };

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
public:
    // Particles default to alpha blending, everything else to opaque.
    explicit Material(ShaderKind shader = ShaderKind::Lit);
    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, Color color = {1, 1, 1, 1});
    // A copy with its own properties (and a fresh identity for state-change counting).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    ShaderKind shader() const { return shader_; }
    BlendMode blend() const { return blend_; }
    void SetBlend(BlendMode mode) { blend_ = mode; }
    bool transparent() const { return blend_ != BlendMode::Opaque; }
    // Opaque materials draw first in ascending queue, transparent ones after them far to near.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    void SetColor(std::string_view name, Color value);
    // The colour, or `fallback` when the property was never set.
    Color GetColor(std::string_view name, Color fallback = {1, 1, 1, 1}) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool HasProperty(std::string_view name) const;
    // Nothing set but "_Color": the material is its shader, blend and queue tinted by one colour,
    // so its surfaces can be drawn in a batch with that colour baked into their vertices.
    bool OnlyMainColor() const;

    // "_Color", the main colour.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }

    std::uint64_t id() const { return id_; }

private:
    template <class T>
    struct Property {
        std::string name;
        T value;
    };
    ShaderKind shader_;
    BlendMode blend_;
    int renderQueue_ = 0;
    std::vector<Property<Color>> colors_;
    std::vector<Property<float>> floats_;
    std::uint64_t id_;
};

}  // namespace engine
