// GLSL sources of the GL backend's programs, written once for both targets: the version line (and,
// for OpenGL ES 3.0 / WebGL 2, the default precision) comes from Header. Every 3D program shares the
// Frame block (camera, sun, ambient, fog), filled once per frame; lighting is per face (flat normals).
// The bodies keep to what both GLSL 3.30 core and GLSL ES 3.00 have.
#pragma once

namespace engine::detail::shaders {

// The first lines of every shader. ES fragment shaders have no default float precision; highp
// everywhere keeps the Frame block's members alike in both stages, as ES requires.
inline constexpr const char* Header(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Goes ahead of the sources that use uViewProj, ApplyFog or Ambient, which do not declare them.
// Under std140 the block takes 240 bytes, two matrices then seven vec4s, and the data uploaded
// must keep that order. Fog keeps the full colour up to the start distance and none past the end:
// with start 20 and end 100, a point 40 away keeps 0.75. Start and end must differ, as their
// difference is the divisor.
inline constexpr const char* kFrameBlock = R"(
layout(std140) uniform Frame {
    mat4 uViewProj;
    mat4 uInvViewProj;
    vec4 uCameraPos;
    vec4 uSunDir;       // xyz: the way the light travels; w: 1 when there is a sun
    vec4 uSunColor;
    vec4 uAmbientSky;
    vec4 uAmbientGround;
    vec4 uFogColor;
    vec4 uFogParams;    // start, end, on, time
};
vec3 ApplyFog(vec3 color, vec3 world) {
    if (uFogParams.z < 0.5) return color;
    float d = length(world - uCameraPos.xyz);
    float keep = clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
    return mix(uFogColor.rgb, color, keep);
}
vec3 Ambient(vec3 n) { return mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5); }
)";

// The world position is passed on for the fog distance. Normals have their own matrix because
// uneven scaling in uModel would tilt them off their surface.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// uSunDir points the way the light travels, hence the minus sign. A face looking straight up under
// a sun shining straight down gets a diffuse of 1 and the pure sky ambient; a w of 0 removes the
// sun term.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    vec4 albedo = uColor * vColor;
    float diffuse = max(dot(n, -uSunDir.xyz), 0.0) * uSunDir.w;
    vec3 lit = albedo.rgb * (Ambient(n) + uSunColor.rgb * diffuse);
    oColor = vec4(ApplyFog(lit, vWorld), albedo.a);
}
)";

// Unlit surfaces and particles: tint times vertex colour, fogged.
inline constexpr const char* kUnlitFragment = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
out vec4 oColor;
void main() {
    vec4 albedo = uColor * vColor;
    oColor = vec4(ApplyFog(albedo.rgb, vWorld), albedo.a);
}
)";

// The grid's vertices rise and fall with two crossing waves; the face normal comes from the
// screen-space derivatives of the moved surface, so the sea stays faceted as it moves.
inline constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform vec4 uWave;   // height, length, speed
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float k = 6.2831853 / max(uWave.y, 0.01);
    float t = uFogParams.w * uWave.z;
    world.y += uWave.x * 0.5 * (sin(dot(world.xz, vec2(0.8, 0.6)) * k + t) +
                                sin(dot(world.xz, vec2(-0.5, 0.87)) * k * 1.37 + t * 1.21));
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Both derivatives lie in the triangle's plane, so their cross product is its normal; its sign can
// come out either way, and the flip makes it point up. The sun's tint comes from the material
// here, while its direction and on switch come from the Frame block.
inline constexpr const char* kWaterFragment = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform vec4 uSunTint;
out vec4 oColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (n.y < 0.0) n = -n;
    vec3 toCamera = normalize(uCameraPos.xyz - vWorld);
    float diffuse = max(dot(n, -uSunDir.xyz), 0.0) * uSunDir.w;
    float glint = pow(max(dot(reflect(uSunDir.xyz, n), toCamera), 0.0), 24.0) * uSunDir.w;
    vec4 sea = uColor * vColor;
    vec3 lit = sea.rgb * (Ambient(n) + uSunTint.rgb * diffuse * 0.8) + uSunTint.rgb * glint * 0.45;
    oColor = vec4(ApplyFog(lit, vWorld), sea.a);
}
)";

// One triangle over the whole target, at the far plane: the sky, and the finished frame's passes
// (which test no depth).
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel to the far plane and takes the direction from the camera. The gradient
// depends on height alone: a dir.y of 0.25 is halfway between the two colours.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos.xyz);
    float t = smoothstep(-0.05, 0.55, dir.y);
    vec3 sky = mix(uBottom.rgb, uTop.rgb, t);
    // With fog on, the sky melts into it at the horizon, so fogged ground meets it without a seam.
    if (uFogParams.z > 0.5) sky = mix(uFogColor.rgb, sky, smoothstep(0.0, 0.1, dir.y));
    oColor = vec4(sky, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. The outputs match the inputs
// of kUnlitFragment.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Takes pixels from the bottom left with y up: on a 1080 x 1920 screen, (540, 960) lands at the
// centre, (0, 0).
inline constexpr const char* k2DVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texel rows are stored top first while texture coordinates grow upwards: v is turned over here.
// A single-channel texture is coverage and reads as white with that alpha (uCoverage 1); the shader
// does it because WebGL 2 has no texture swizzles.
inline constexpr const char* k2DFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
out vec4 oColor;
void main() {
    vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    oColor = mix(texel, vec4(1.0, 1.0, 1.0, texel.r), uCoverage) * vColor;
}
)";

// The finished frame's passes, over kFullScreenVertex, each fragment reading its own texel: drawn
// with the backend's own programs rather than as framebuffer blits, which a software driver carries
// out with shaders of its own that it compiles afresh in every process.

// Resolves the multisampled frame: the mean of a pixel's samples (desktop OpenGL only: OpenGL ES
// 3.0 has no multisampled textures, and there the frame is resolved by a blit).
inline constexpr const char* kResolveFragment = R"(
uniform sampler2DMS uFrame;
uniform int uSamples;
out vec4 oColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < uSamples; ++i) sum += texelFetch(uFrame, at, i);
    oColor = sum / float(uSamples);
}
)";

// Shows the resolved frame in the window, stretched when it was drawn smaller (RenderDetail).
inline constexpr const char* kPresentFragment = R"(
uniform highp sampler2D uFrame;
uniform vec2 uScreen;
out vec4 oColor;
void main() { oColor = texture(uFrame, gl_FragCoord.xy / uScreen); }
)";

}  // namespace engine::detail::shaders
