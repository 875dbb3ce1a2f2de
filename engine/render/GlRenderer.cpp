/*
 * Draws a frame with OpenGL 3.3 or OpenGL ES 3.0. BeginFrame sizes the off-screen targets, fills
 * the shared uniform block and streams the dynamic geometry; scene draws then go through
 * BindShader, BindMaterial and Draw. The 2D layer follows, with quads and 3D figure pieces that
 * each need their own GL state, and EndFrame resolves the samples and shows the result in the
 * window. Meshes are uploaded when first drawn and again when their revision changes. The GL
 * objects live in State, which must be destroyed while the context is current.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/render/detail/TextureRules.h"
#include "engine/render/detail/WindowImpl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#endif

namespace engine {

namespace {

// Desktop GL's multisampled colour texture, which the resolve program reads, attached to the bound
// framebuffer. OpenGL ES 3.0, and so the browser, has none: there the resolve program is never made
// and the frame is resolved by a blit, so these are never called.
#ifdef __EMSCRIPTEN__
GLuint MultisampledColourTexture(int, int, int, int*) { return 0; }
void BindMultisampledColour(GLuint) {}
#else
// Needs the multisampled framebuffer bound, since the texture is attached to it here. The caller
// owns the texture, and DeleteTargets deletes it.
GLuint MultisampledColourTexture(int samples, int w, int h, int* samplesMade) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    // Fixed sample places: the depth beside it is a renderbuffer.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, w, h, GL_TRUE);
    // A driver may make more samples than were asked for. The real count is read back because the
    // resolve program is given it in EndFrame.
    glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, samplesMade);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, texture, 0);
    return texture;
}
void BindMultisampledColour(GLuint texture) { glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture); }
#endif

// A browser whose WebGL draws on the CPU (no graphics driver, or one it distrusts): there every
// multisample multiplies the whole frame's cost, so such a context draws without.
bool SoftwareWebGl() {
#ifdef __EMSCRIPTEN__
    // This runs as JavaScript in the page and matches the renderer's name against known CPU
    // rasterisers, ignoring case.
    return EM_ASM_INT({
        const info = GLctx.getExtension("WEBGL_debug_renderer_info");
        const name = info ? String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        return /SwiftShader|llvmpipe|software/i.test(name) ? 1 : 0;
    });
#else
    return false;
#endif
}

// Copied byte for byte into the uniform buffer, so the order and sizes here must match the
// shaders' "Frame" block. The two matrices take 64 bytes each and the seven vectors 16 each, 240
// in all with no padding.
struct FrameBlock {
    Mat4 viewProj;
    Mat4 invViewProj;
    Vec4 cameraPos;
    // The unit direction in xyz; w is 1 when the frame has a sun and 0 when it has none.
    Vec4 sunDir;
    Vec4 sunColor;
    Vec4 ambientSky;
    Vec4 ambientGround;
    Vec4 fogColor;
    // Fog start, fog end, 1 or 0 for fog on or off, and the frame's time.
    Vec4 fogParams;
};

// The interleaved layout of the 2D vertex buffer. Create describes it to GL by offsetof and sizeof
// as attributes 0, 1 and 2, so a new field needs an attribute there too.
struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// A linked program and its uniform locations. -1 is GL's answer for a uniform the program does not
// have, so one struct serves every program.
struct Program {
    GLuint id = 0;
    GLint model = -1, normalMatrix = -1, color = -1, sunTint = -1, wave = -1, top = -1, bottom = -1, screen = -1,
          coverage = -1, samples = -1;
};

// The GPU copy of one mesh. revision tells Upload when the data is stale, and lastUsed tells
// DropUnusedMeshes when the copy may go.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint32_t revision = 0;
    std::int64_t lastUsed = 0;
};

// The description is kept because later updates need the texel format and BindTexture needs to
// know whether the texels are coverage.
struct GpuTexture {
    GLuint id = 0;
    TextureDesc desc;
};

// Returns 0 on failure and appends the compiler's log to error, so that Create can build all its
// programs and check once at the end. On success the caller owns the shader.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error += log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds one program from two stages that share the same header, with the frame block declared in
// both when asked for. On failure the returned id is 0 and error holds the log.
Program Link(const char* vertex, const char* fragment, bool frameBlock, bool es, std::string& error) {
    const std::string header = std::string(detail::shaders::Header(es)) + (frameBlock ? detail::shaders::kFrameBlock : "");
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
    Program p;
    if (!vs || !fs) return p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // A shader attached to a program is only marked for deletion here and goes when the program
    // does, so this is right whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error += log;
        glDeleteProgram(p.id);
        p.id = 0;
        return p;
    }
    if (frameBlock) {
        // GLSL 3.30 and ES 3.00 cannot name a binding point in the shader, so the block is tied to
        // point 0 here. Create and BeginFrame bind frameUbo to the same point.
        const GLuint block = glGetUniformBlockIndex(p.id, "Frame");
        if (block != GL_INVALID_INDEX) glUniformBlockBinding(p.id, block, 0);
    }
    p.model = glGetUniformLocation(p.id, "uModel");
    p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
    p.color = glGetUniformLocation(p.id, "uColor");
    p.sunTint = glGetUniformLocation(p.id, "uSunTint");
    p.wave = glGetUniformLocation(p.id, "uWave");
    p.top = glGetUniformLocation(p.id, "uTop");
    p.bottom = glGetUniformLocation(p.id, "uBottom");
    p.screen = glGetUniformLocation(p.id, "uScreen");
    p.coverage = glGetUniformLocation(p.id, "uCoverage");
    p.samples = glGetUniformLocation(p.id, "uSamples");
    return p;
}

// The vertex array and its vertex buffer must be bound before this call: each attribute pointer
// records the buffer bound at that moment. The locations 0, 1 and 2 are position, normal and
// colour.
void VertexLayout3D() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Uploads a growing stream: orphaning the store each frame lets the driver keep the old one in flight.
template <class T>
void Stream(GLenum target, GLuint buffer, std::span<const T> data, std::size_t& capacity) {
    glBindBuffer(target, buffer);
    const std::size_t bytes = data.size_bytes();
    // Growth at least doubles, so a slowly rising size does not change the store's size every
    // frame. From 0, 1000 bytes give a capacity of 1000; 1200 bytes then give 2000, and 900 after
    // that keep 2000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    // An empty stream still gets a new store, but there is nothing to copy into it.
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// Draws an index range of the vertex array with the model matrix (and its normal matrix).
void DrawRange(const Program& p, GLuint vao, const Mat4& model, std::uint32_t firstIndex, std::uint32_t indexCount) {
    // The vertex array also carries the index buffer, so this one bind selects both for the draw
    // below.
    glBindVertexArray(vao);
    if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    if (p.normalMatrix >= 0) {
        // The inverse transpose keeps normals perpendicular to a surface under uneven scale, where
        // the model matrix would tilt them. It is computed only for programs that take it, and it
        // needs a model matrix that can be inverted.
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    // With an index buffer bound, the last argument is a byte offset into it and not an address:
    // firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(firstIndex) * sizeof(std::uint32_t)));
}

}  // namespace

// The renderer's GL objects and the values that last from one call to the next. Its destructor
// makes GL calls, so the context must be current when it runs.
struct GlRenderer::State {
    // Indexed by the enum's integer value, so a new ShaderKind needs a larger array and a Link
    // call in Create.
    std::array<Program, 5> programs;  // by ShaderKind
    Program ui;
    Program resolve;  // none on OpenGL ES, which resolves by a blit
    Program present;
    GLuint frameUbo = 0;
    // Has no attributes or buffers. A core profile refuses to draw without a vertex array bound,
    // even when the vertex shader reads no attributes.
    GLuint emptyVao = 0;
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    std::size_t dynamicVboCapacity = 0, dynamicIboCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    std::size_t uiVboCapacity = 0, uiIboCapacity = 0;
    std::vector<Vertex2D> uiVertices;
    std::vector<std::uint32_t> uiIndices;
    // The multisampled colour is a texture where the resolve program reads it, else a renderbuffer;
    // the resolved colour is a texture, which the present program shows.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
    int msaaSamples = 0;  // the samples the multisampled colour really has
    // The size the frame is drawn at. It can be smaller than width and height, which are the size
    // of the frame in window pixels.
    int fboWidth = 0, fboHeight = 0;
    // The samples to ask for: 0 for none, else at least 2.
    int samples = 0;
    int maxSamples = 0;  // what the device offers (none on software WebGL)
    int maxPixels = 0;
    bool remakeTargets = false;  // the detail changed
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<TextureId, GpuTexture> textures;
    // Starts at 1 because 0 names the white texture made in Create.
    TextureId nextTexture = 1;
    std::int64_t frameNumber = 0;
    // The program BindShader chose last, pointing into programs. BeginFrame clears it, so
    // BindMaterial and Draw need a BindShader earlier in the same frame.
    const Program* bound = nullptr;
    int width = 0, height = 0;
    bool uiLightSet = false;  // the frame block holds the 2D layer's projection and light

    ~State() {
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& p : programs) glDeleteProgram(p.id);
        for (const Program* p : {&ui, &resolve, &present}) glDeleteProgram(p->id);
        GLuint buffers[] = {frameUbo, dynamicVbo, dynamicIbo, uiVbo, uiIbo};
        glDeleteBuffers(5, buffers);
        GLuint arrays[] = {emptyVao, dynamicVao, uiVao};
        glDeleteVertexArrays(3, arrays);
        // This still finds resolve.id set, because deleting the program above does not clear the
        // field. DeleteTargets needs it to tell what kind of object msaaColor is.
        DeleteTargets();
    }

    void DeleteTargets() {
        // GL ignores the name 0 when deleting, so this also works before any target exists or when
        // only some were made.
        GLuint fbos[] = {msaaFbo, resolveFbo};
        glDeleteFramebuffers(2, fbos);
        // The test must match the one in EnsureTargets: with a resolve program the colour was made
        // as a texture, without one as a renderbuffer.
        if (resolve.id) {
            glDeleteTextures(1, &msaaColor);
        } else {
            glDeleteRenderbuffers(1, &msaaColor);
        }
        glDeleteTextures(1, &resolveColor);
        GLuint rbs[] = {msaaDepth, resolveDepth};
        glDeleteRenderbuffers(2, rbs);
        // With the names back at 0 a second call is harmless, drawTarget no longer sees the old
        // framebuffer, and EnsureTargets knows it has to build.
        msaaFbo = msaaColor = msaaDepth = resolveFbo = resolveColor = resolveDepth = 0;
    }

    // With 0 samples GL makes ordinary single-sample storage, which is how the depth buffer
    // without anti-aliasing is made.
    static GLuint Renderbuffer(int samples, GLenum format, int w, int h) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
        return rb;
    }

    // The frame is drawn into a multisampled target and resolved into a plain one, from which it is
    // shown and captured: a capture never depends on the window being visible. Only the target
    // drawn into has a depth buffer; the window has none (see Window.cpp).
    void EnsureTargets(int w, int h) {
        if (w == fboWidth && h == fboHeight && resolveFbo && !remakeTargets) return;
        remakeTargets = false;
        DeleteTargets();
        fboWidth = w;
        fboHeight = h;
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glGenTextures(1, &resolveColor);
        glBindTexture(GL_TEXTURE_2D, resolveColor);
        // Only level 0 exists and no filter is set here. GL's default minifying filter expects
        // mipmaps, so EndFrame sets a plain one before the texture is read.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
        // Without multisampling the scene is drawn straight into the resolved target, so the depth
        // buffer belongs there.
        if (samples <= 1) {
            resolveDepth = Renderbuffer(0, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth);
        } else {
            glGenFramebuffers(1, &msaaFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
            // What was asked for stands as the real count unless the texture path reads back
            // another one.
            msaaSamples = samples;
            if (resolve.id) {
                msaaColor = MultisampledColourTexture(samples, w, h, &msaaSamples);
            } else {
                msaaColor = Renderbuffer(samples, GL_RGBA8, w, h);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
            }
            // The colour and depth of one framebuffer must agree in sample count, or the
            // completeness check below fails.
            msaaDepth = Renderbuffer(samples, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::Warning("render: no multisampled target; drawing without anti-aliasing");
                // With samples at 0 the nested call takes the branch without multisampling, so it
                // recurses only once. DeleteTargets has cleared resolveFbo, so the early return
                // cannot end that call before it builds. The setting stays 0 until ApplyDetail
                // runs again.
                samples = 0;
                DeleteTargets();
                EnsureTargets(w, h);
            }
        }
    }

    GLuint drawTarget() const { return msaaFbo ? msaaFbo : resolveFbo; }

    // Returns the mesh's GPU copy, making it on the first draw and refilling both buffers when the
    // revision differs. It also marks the copy as used in this frame. It may change the bound
    // vertex array, so the caller binds the one it needs afterwards, as DrawRange does.
    GpuMesh& Upload(const Mesh& mesh) {
        auto [it, fresh] = meshes.try_emplace(mesh.id());
        GpuMesh& g = it->second;
        if (fresh) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            VertexLayout3D();
        }
        if (fresh || g.revision != mesh.revision()) {
            // The index buffer binding belongs to the vertex array, so binding the array brings it
            // back; the vertex buffer binding does not and is set by hand. Filling the index
            // buffer with another array bound would overwrite that array's data.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size_bytes()), mesh.vertices().data(),
                         GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size_bytes()),
                         mesh.indices().data(), GL_STATIC_DRAW);
            g.revision = mesh.revision();
        }
        g.lastUsed = frameNumber;
        return g;
    }

    // GPU copies of meshes not drawn for a while go; a mesh drawn again is uploaded again.
    void DropUnusedMeshes() {
        // The sweep runs every 120th frame, so a copy goes after 600 to 719 unused frames. One
        // last drawn in frame 1 is 599 frames old at frame 600 and stays, then is dropped at frame
        // 720.
        constexpr std::int64_t kKeepFrames = 600;
        if (frameNumber % 120 != 0) return;
        std::erase_if(meshes, [this](auto& entry) {
            const GpuMesh& m = entry.second;
            if (frameNumber - m.lastUsed < kKeepFrames) return false;
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
            return true;
        });
    }
};

// Builds everything the renderer needs, or returns no renderer and a message when the GL version
// is too low or a shader does not build.
GlRenderer::CreateResult GlRenderer::Create(Window& window) {
    auto& impl = window.impl();
    SDL_GL_MakeCurrent(impl.window, impl.context);
    const bool es = !epoxy_is_desktop_gl();
    // epoxy reports the version as ten times the major number plus the minor: 33 is OpenGL 3.3, so
    // 32 is refused on the desktop, while ES passes from 30 on.
    if (es ? epoxy_gl_version() < 30 : epoxy_gl_version() < 33)
        return {nullptr, es ? "OpenGL ES 3.0 is not available" : "OpenGL 3.3 is not available"};
    auto s = std::make_unique<State>();
    std::string error;
    namespace sh = detail::shaders;
    s->programs[static_cast<int>(ShaderKind::Lit)] = Link(sh::kMeshVertex, sh::kLitFragment, true, es, error);
    s->programs[static_cast<int>(ShaderKind::Unlit)] = Link(sh::kMeshVertex, sh::kUnlitFragment, true, es, error);
    s->programs[static_cast<int>(ShaderKind::Water)] = Link(sh::kWaterVertex, sh::kWaterFragment, true, es, error);
    s->programs[static_cast<int>(ShaderKind::Sky)] = Link(sh::kFullScreenVertex, sh::kSkyFragment, true, es, error);
    s->programs[static_cast<int>(ShaderKind::Particles)] = Link(sh::kParticleVertex, sh::kUnlitFragment, true, es, error);
    s->ui = Link(sh::k2DVertex, sh::k2DFragment, false, es, error);
    if (!es) s->resolve = Link(sh::kFullScreenVertex, sh::kResolveFragment, false, es, error);
    s->present = Link(sh::kFullScreenVertex, sh::kPresentFragment, false, es, error);
    // One check covers all the programs, since each failure adds to error. Returning here destroys
    // the State, which deletes the programs that did build while the context is still current.
    if (!error.empty()) return {nullptr, "shader build failed: " + error};

    glGenBuffers(1, &s->frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, s->frameUbo);
    // Only reserves the space; BeginFrame writes the contents.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, s->frameUbo);
    glGenVertexArrays(1, &s->emptyVao);

    glGenVertexArrays(1, &s->dynamicVao);
    glGenBuffers(1, &s->dynamicVbo);
    glGenBuffers(1, &s->dynamicIbo);
    // The order matters: the vertex array must be bound first to record the index buffer and the
    // attribute pointers set after it.
    glBindVertexArray(s->dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->dynamicIbo);
    VertexLayout3D();

    glGenVertexArrays(1, &s->uiVao);
    glGenBuffers(1, &s->uiVbo);
    glGenBuffers(1, &s->uiIbo);
    glBindVertexArray(s->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    // Unbinds uiVao so that a later index buffer bind cannot change it by accident.
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s->maxSamples = SoftwareWebGl() ? 0 : static_cast<int>(maxSamples);

    auto renderer = std::unique_ptr<GlRenderer>(new GlRenderer(window, std::move(s)));
    renderer->SetDetail({.msaaSamples = window.msaaSamples()});
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // The one white texel behind texture 0. CreateTexture never hands out this id, and BindTexture
    // falls back to it for unknown ones, so it must exist before anything is drawn in 2D.
    GpuTexture t{0, {1, 1, false, false}};
    glGenTextures(1, &t.id);
    renderer->state_->textures[0] = t;
    renderer->UploadTexture(0, white);
    const Vec2 size = window.size();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    return {std::move(renderer), {}};
}

GlRenderer::GlRenderer(Window& window, std::unique_ptr<State> state) : window_(window), state_(std::move(state)) {}

GlRenderer::~GlRenderer() {
    auto& impl = window_.impl();
    SDL_GL_MakeCurrent(impl.window, impl.context);
    // Done by hand so that the GL objects go while the context made current above still is. The
    // window is held by reference and must outlive the renderer.
    state_.reset();
}

Vec2 GlRenderer::size() const { return window_.size(); }

// The id must already be in the map, and texels must hold the full image its description gives;
// nothing here checks the length.
void GlRenderer::UploadTexture(TextureId id, const std::uint8_t* texels) {
    GpuTexture& t = state_->textures.at(id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed. GL's default alignment of 4 would read a single-channel row 5
    // texels wide as 8 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint filter = t.desc.linearFilter ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is uploaded, so the minifying filter must be one that does not ask for mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, t.desc.singleChannel ? GL_R8 : GL_RGBA8, t.desc.width, t.desc.height, 0,
                 t.desc.singleChannel ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

TextureId GlRenderer::CreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> texels) {
    GpuTexture t{0, desc};
    // GL would take a size of 0 but leave nothing to sample, and a negative one is an error, so
    // each side is at least 1.
    t.desc.width = std::max(desc.width, 1);
    t.desc.height = std::max(desc.height, 1);
    // Short texel data is padded with transparent texels rather than read past its end.
    std::vector<std::uint8_t> padded(detail::TexelBytes(t.desc));
    // Data beyond the image's size is left out.
    std::memcpy(padded.data(), texels.data(), std::min(texels.size(), padded.size()));
    glGenTextures(1, &t.id);
    const TextureId id = state_->nextTexture++;
    // The entry must be in the map before UploadTexture, which looks it up by id.
    state_->textures[id] = t;
    UploadTexture(id, padded.data());
    return id;
}

void GlRenderer::UpdateTexture(TextureId id, int x, int y, int width, int height, std::span<const std::uint8_t> texels) {
    // The white texture, unknown ids and rectangles that ValidUpdate rejects are ignored, so GL
    // never reads past the end of texels.
    auto it = state_->textures.find(id);
    if (id == 0 || it == state_->textures.end() || !detail::ValidUpdate(it->second.desc, x, y, width, height, texels.size()))
        return;
    const GpuTexture& t = it->second;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, t.desc.singleChannel ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    texels.data());
}

void GlRenderer::DestroyTexture(TextureId id) {
    auto it = state_->textures.find(id);
    // Texture 0 stays, because BindTexture relies on it as the fallback.
    if (id == 0 || it == state_->textures.end()) return;
    glDeleteTextures(1, &it->second.id);
    state_->textures.erase(it);
}

// Must come before the frame's other calls: it makes the context current, picks the target and
// resets GL state that the last frame's 2D pass left changed.
void GlRenderer::BeginFrame(const RenderFrame& frame) {
    State& s = *state_;
    auto& impl = window_.impl();
    SDL_GL_MakeCurrent(impl.window, impl.context);
    s.frameNumber++;
    s.width = std::max(frame.width, 1);
    s.height = std::max(frame.height, 1);
    // Limits how many pixels are drawn; EndFrame stretches the result back to the full size.
    const DrawSize drawn = LimitPixels(s.width, s.height, s.maxPixels);
    s.EnsureTargets(drawn.width, drawn.height);
    glBindFramebuffer(GL_FRAMEBUFFER, s.drawTarget());
    glViewport(0, 0, s.fboWidth, s.fboHeight);
    // glClear obeys both the scissor rectangle and the depth mask. A clip left on would clear only
    // part of the target, and depth writes left off would keep the last frame's depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Faces wind clockwise seen from their front (see Mesh.h).
    glFrontFace(GL_CW);

    // Column vectors are multiplied from the right, so the view applies first and the projection
    // second.
    const Mat4 viewProj = frame.projection * frame.view;
    FrameBlock block{viewProj,
                     glm::inverse(viewProj),
                     Vec4(frame.cameraPosition, 1),
                     Vec4(Normalized(frame.sunDirection), frame.hasSun ? 1.0f : 0.0f),
                     frame.sunColor,
                     frame.ambientSky,
                     frame.ambientGround,
                     frame.fogColor,
                     Vec4(frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f, frame.time)};
    glBindBuffer(GL_UNIFORM_BUFFER, s.frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, s.frameUbo);
    // The block now holds the scene's camera and light, so the first figure in the 2D layer has to
    // put its own in.
    s.uiLightSet = false;

    // Streaming binds the index buffer, and that binding is stored in the current vertex array, so
    // dynamicVao must be bound first.
    glBindVertexArray(s.dynamicVao);
    Stream<Vertex>(GL_ARRAY_BUFFER, s.dynamicVbo, frame.dynamicVertices, s.dynamicVboCapacity);
    Stream<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER, s.dynamicIbo, frame.dynamicIndices, s.dynamicIboCapacity);
    s.bound = nullptr;
}

// Draws with the program BindShader left in use. The three vertices come from no buffer, so the
// vertex shader has to place them itself. With depth testing and writing off the sky overwrites
// what is already there, and whatever is drawn later covers it.
void GlRenderer::DrawSky(const RenderFrame&, const Material&) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(state_->emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // BindShader does not turn the depth test on, so leaving it off here would break the draws
    // that follow.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Sets the program, culling, blending and depth writes together, so a draw does not depend on what
// the previous material left behind. The depth test itself is not touched.
void GlRenderer::BindShader(ShaderKind shader, BlendMode blend) {
    const Program& p = state_->programs[static_cast<int>(shader)];
    glUseProgram(p.id);
    state_->bound = &p;
    // Particles and the sky are drawn whichever way their triangles face.
    const bool culled = shader != ShaderKind::Particles && shader != ShaderKind::Sky;
    culled ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    } else {
        glEnable(GL_BLEND);
        // With white at alpha 0.5 over a grey of 0.2, additive blending gives 0.5 + 0.2 = 0.7 and
        // alpha blending gives 0.5 + 0.1 = 0.6.
        glBlendFunc(GL_SRC_ALPHA, blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces test against depth but leave it alone, so they never hide each other.
        glDepthMask(GL_FALSE);
    }
}

// Sends the material's values to the program BindShader chose, with a default for each one the
// material lacks. Values the program has no uniform for are skipped.
void GlRenderer::BindMaterial(const Material& m) {
    const Program& p = *state_->bound;
    const auto set = [](GLint at, Color c) {
        if (at >= 0) glUniform4f(at, c.r, c.g, c.b, c.a);
    };
    set(p.color, m.GetColor("_Color", m.shader() == ShaderKind::Water ? Color{0.18f, 0.55f, 0.8f, 1} : Color{1, 1, 1, 1}));
    set(p.sunTint, m.GetColor("_SunColor"));
    set(p.top, m.GetColor("_TopColor", {0.45f, 0.68f, 0.93f, 1}));
    set(p.bottom, m.GetColor("_BottomColor", {0.88f, 0.93f, 0.98f, 1}));
    if (p.wave >= 0)
        glUniform4f(p.wave, m.GetFloat("_WaveHeight", 0.25f), m.GetFloat("_WaveLength", 6), m.GetFloat("_WaveSpeed", 1), 0);
}

void GlRenderer::Draw(const RenderFrame&, const DrawItem& item) {
    const Program& p = *state_->bound;
    // An item without a mesh takes its index range from the dynamic buffers that BeginFrame
    // streamed.
    DrawRange(p, item.mesh ? state_->Upload(*item.mesh).vao : state_->dynamicVao, item.model, item.firstIndex, item.indexCount);
}

// Puts back all the state that quads need. It has to run after a DrawModel2D and before the next
// quads, because a figure piece changes the program, vertex array, depth, culling and blending.
void GlRenderer::Resume2D(const RenderFrame&) {
    State& s = *state_;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
    // 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.ui.id);
    // Quads are placed in window pixels, so this is the full size even when the target is smaller.
    glUniform2f(s.ui.screen, static_cast<float>(s.width), static_cast<float>(s.height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.uiVao);
}

void GlRenderer::Begin2D(const RenderFrame& frame) {
    State& s = *state_;
    Resume2D(frame);
    // The whole list goes up at once; batches then draw ranges of it.
    auto quads = frame.ui->quads();
    s.uiVertices.clear();
    s.uiIndices.clear();
    for (const Quad2D& q : quads) {
        const auto base = static_cast<std::uint32_t>(s.uiVertices.size());
        for (int k = 0; k < 4; ++k) s.uiVertices.push_back({q.corners[k], q.uv[k], q.color});
        // Two triangles share the diagonal from corner 0 to corner 2. The second quad has base 4
        // and gives 4, 5, 6 and 4, 6, 7. Each quad takes exactly six indices, which DrawQuads
        // counts on.
        s.uiIndices.insert(s.uiIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    glBindVertexArray(s.uiVao);
    Stream<Vertex2D>(GL_ARRAY_BUFFER, s.uiVbo, s.uiVertices, s.uiVboCapacity);
    Stream<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo, s.uiIndices, s.uiIboCapacity);
}

// Needs the 2D program in use, because the coverage uniform goes to the current program, so
// Begin2D or Resume2D must have come first.
void GlRenderer::BindTexture(TextureId texture) {
    auto it = state_->textures.find(texture);
    // An unknown texture draws as plain white rather than as whatever was bound before.
    const GpuTexture& t = it != state_->textures.end() ? it->second : state_->textures.at(0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glUniform1f(state_->ui.coverage, t.desc.singleChannel ? 1.0f : 0.0f);
}

void GlRenderer::SetClip(bool clipped, const Rect& clip) {
    if (clipped) {
        // Clips are in window pixels; the frame may be drawn smaller (RenderDetail::maxPixels).
        const State& s = *state_;
        // With a window 1600 pixels wide drawn at 800, kx is 0.5 and a clip starting at 100 starts
        // at 50 in the target.
        const float kx = static_cast<float>(s.fboWidth) / s.width, ky = static_cast<float>(s.fboHeight) / s.height;
        glEnable(GL_SCISSOR_TEST);
        // GL rejects a negative width or height, so such a clip becomes an empty one that lets
        // nothing through.
        glScissor(static_cast<GLint>(std::floor(clip.x * kx)), static_cast<GLint>(std::floor(clip.y * ky)),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(clip.width * kx))),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(clip.height * ky))));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Draws a run of quads with the clip of its first one and the texture bound at the time, so a run
// must not mix clips or textures. The run must have at least one quad and lie inside the list.
void GlRenderer::DrawQuads(const DrawList2D& list, std::size_t first, std::size_t count) {
    const Quad2D& q = list.quads()[first];
    SetClip(q.clipped, q.clip);
    // Begin2D wrote six 4-byte indices for each quad: first 3 and count 2 draw 12 indices from
    // byte 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * 6 * sizeof(std::uint32_t)));
}

void GlRenderer::DrawModel2D(const RenderFrame&, const Model2D& m) {
    State& s = *state_;
    if (!m.mesh || !m.material) return;
    // Done once a frame, at the first figure. It overwrites the scene's camera and light in the
    // shared block, so scene draws cannot follow until the next BeginFrame. The quads' own program
    // was linked without that block and is not affected.
    if (!s.uiLightSet) {
        // Window pixels in x and y, and z into the screen in pixels (left-handed, like the world),
        // deep enough for any figure.
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        // In a 1920 by 1080 window this is 4 * 3000, so z may run from -12000 to 12000 pixels.
        const float depth = 4 * (w + h);
        const Mat4 viewProj = glm::orthoLH_NO(0.0f, w, 0.0f, h, -depth, depth);
        FrameBlock block{viewProj,
                         glm::inverse(viewProj),
                         Vec4(w * 0.5f, h * 0.5f, depth, 1),
                         Vec4(Normalized(Vec3{0.45f, -0.6f, 0.66f}), 1),
                         Color{0.62f, 0.6f, 0.56f, 1},
                         Color{0.62f, 0.66f, 0.74f, 1},
                         Color{0.36f, 0.38f, 0.46f, 1},
                         Color{0, 0, 0, 1},
                         Vec4(0, 1, 0, 0)};
        glBindBuffer(GL_UNIFORM_BUFFER, s.frameUbo);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
        s.uiLightSet = true;
    }
    // A piece with a material of another kind, such as water, is drawn as Lit.
    const ShaderKind kind = m.material->shader() == ShaderKind::Unlit ? ShaderKind::Unlit : ShaderKind::Lit;
    const Program& p = s.programs[static_cast<int>(kind)];
    glUseProgram(p.id);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth writes must be on before the clear below, which would otherwise leave the depth buffer
    // as it was. They stay on for blended pieces too, so surfaces drawn later behind nearer ones
    // do not show through.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The clip has to be set before the depth clear, because the scissor rectangle limits the
    // clear as well.
    SetClip(m.clipped, m.clip);
    // Depth starts afresh for each figure, inside its clip only: it covers whatever came before it.
    if (m.firstOfFigure) glClear(GL_DEPTH_BUFFER_BIT);
    if (m.alpha < 1) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    Color c = m.material->GetColor("_Color");
    c.a *= m.alpha;
    if (p.color >= 0) glUniform4f(p.color, c.r, c.g, c.b, c.a);
    DrawRange(p, s.Upload(*m.mesh).vao, m.model, m.firstIndex, m.indexCount);
}

// Resolves the multisampled target, if there is one, and draws the result to the window's own
// framebuffer. Without multisampling the scene is already in resolveColor and the first step is
// skipped.
void GlRenderer::EndFrame(const RenderFrame&) {
    State& s = *state_;
    // A clip left over from the 2D layer would cut off both the blit and the full-screen draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(s.emptyVao);
    glActiveTexture(GL_TEXTURE0);
    if (s.msaaFbo && s.resolve.id) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.resolveFbo);
        glUseProgram(s.resolve.id);
        // Uses the count the driver really made, not the one asked for.
        glUniform1i(s.resolve.samples, s.msaaSamples);
        BindMultisampledColour(s.msaaColor);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    } else if (s.msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
        // Source and target have the same size, which GL requires when it resolves samples by a
        // blit.
        glBlitFramebuffer(0, 0, s.fboWidth, s.fboHeight, 0, 0, s.fboWidth, s.fboHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // From here on the size is the window's; until now the viewport was that of the target.
    glViewport(0, 0, s.width, s.height);
    glUseProgram(s.present.id);
    glUniform2f(s.present.screen, static_cast<float>(s.width), static_cast<float>(s.height));
    glBindTexture(GL_TEXTURE_2D, s.resolveColor);
    const bool scaled = s.fboWidth != s.width || s.fboHeight != s.height;
    // At equal sizes each pixel maps to one texel and nearest copies it exactly; a smaller frame
    // is smoothed as it is stretched.
    const GLint filter = scaled ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Runs after the frame's draws, so the meshes used in this frame already carry its number.
    s.DropUnusedMeshes();
    if (present_) window_.Present();
}

// Only records the settings; the targets are rebuilt at the next BeginFrame. A request for 8
// samples on a device that offers 4 gives 4.
void GlRenderer::ApplyDetail(const RenderDetail& detail) {
    State& s = *state_;
    s.samples = std::min(detail.msaaSamples, s.maxSamples);
    // One sample is no anti-aliasing, so it is treated as none and the extra target is avoided.
    if (s.samples <= 1) s.samples = 0;
    s.maxPixels = detail.maxPixels;
    s.remakeTargets = true;
}

// Reads the resolved target, so with multisampling it shows the last frame that went through
// EndFrame. The image has the size drawn, which can be below the window's. Before the first frame
// there is no target and the result is empty.
std::optional<PixelImage> GlRenderer::CaptureFrame() {
    State& s = *state_;
    if (!s.resolveFbo) return std::nullopt;
    PixelImage image{s.fboWidth, s.fboHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(s.fboWidth) * s.fboHeight * 4)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.fboWidth, s.fboHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom up; images top down.
    const std::size_t row = static_cast<std::size_t>(s.fboWidth) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 change places, then 1 and
    // 3, and row 2 stays.
    for (int y = 0; y < s.fboHeight / 2; ++y) {
        std::uint8_t* a = &image.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &image.rgba[static_cast<std::size_t>(s.fboHeight - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return image;
}

}  // namespace engine
