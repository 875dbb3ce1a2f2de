// Forward declarations of engine/render.
#pragma once

namespace engine {
// These names suffice for pointers, references and function declarations; creating an object or
// using its members needs the full definition. Keep struct or class the same as there.
struct Vertex;
struct Submesh;
struct Bounds;
class Mesh;
class MeshBuilder;
class Primitives;
class Material;
class MeshRenderer;
class Camera;
class Light;
class TrailRenderer;
class ParticleSystem;
class WaterSurface;
class RenderSettings;
class Screen;
struct RenderFrame;
struct DrawItem;
struct FrameStats;
struct PixelImage;
class Renderer;
class HeadlessRenderer;
class GlRenderer;
class Graphics;
class Window;
class DrawList2D;
struct Quad2D;
class TextureStore;
}  // namespace engine
