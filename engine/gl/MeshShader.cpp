/*
 * Assembles the mesh shader's variants from two shared bodies and a prefix of defines, and
 * compiles each when it is first requested. MeshShader::Get turns the three flags into a slot,
 * MeshProgram builds both stages through Source with the same flags, and the uniform locations are
 * then read once. The vertex stage computes what is constant or nearly so over a face, leaving the
 * fragment stage the normal, the lighting and the optional texture.
 */
#include "engine/gl/MeshShader.hpp"

#include <string>

namespace engine::gl {

namespace {

const char* const kVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aScale;
#if TEXTURED
out vec2 vUv;
#endif
#if LIT && !BEVELED
out vec3 vNormal;
#endif
#if LIT
VIEW_VARYING out vec3 vView;
VIEW_VARYING out vec3 vHalf;
#endif
#if BEVELED
uniform float uBevel;
out vec3 vLocal;
flat out vec3 vRamp0;
flat out vec3 vRamp1;
flat out vec3 vFace;
flat out vec3 vAxisX;
flat out vec3 vAxisY;
flat out vec3 vAxisZ;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
#if TEXTURED
    vUv = aUv;
#endif
#if LIT
    vec3 s = max(abs(aScale.xyz), vec3(1e-6));
#if BEVELED
    // The view and half vectors turn little across a box, so one flat pair from its centre serves all of
    // it, and software GL interpolates two vectors fewer for every pixel.
    vView = normalize(uCameraPos - aModel3.xyz);
#else
    // Rotation times inverse scale keeps normals right under non-uniform scale.
    vNormal = mat3(model) * (aNormal / (s * s));
    // The view and half vectors turn little across a face, so they are worked out here, not per pixel.
    vView = normalize(uCameraPos - world.xyz);
#endif
    vHalf = normalize(uLightDir + vView);
#endif
#if BEVELED
    // The rounding ramps up within r of a face's edges: u = 1 - (0.5 - |local|) * s / r along the face's
    // two in-plane axes, 0 along its normal. Everything but |local| is the same over a face.
    vLocal = aPosition;
    vec3 face = vec3(greaterThan(abs(aNormal), vec3(0.5)));
    float r = min(uBevel, 0.45 * min(s.x, min(s.y, s.z)));
    vRamp1 = (1.0 - face) * s / r;
    vRamp0 = (1.0 - face) * (1.0 - 0.5 * vRamp1);
    vFace = sign(aNormal) * face;
    vAxisX = normalize(aModel0.xyz);
    vAxisY = normalize(aModel1.xyz);
    vAxisZ = normalize(aModel2.xyz);
#endif
    gl_Position = uViewProj * world;
}
)";

// Texels are taken as premultiplied, so the icon lies over uColor and its transparent parts show
// that colour instead of a hole. Output is premultiplied as well, with uColor.a alone deciding
// opacity. In BeveledNormal the ramp is smoothed and scaled by 0.85, so a halfway 0.5 tilts the
// normal by 0.425; the 0.05 floor keeps the root positive at corners, where two ramps add up. Back
// faces flip the normal so that both sides are lit.
const char* const kFragment = R"(
precision highp float;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec4 uUvRect;
uniform vec3 uLightDir;
#if TEXTURED
in vec2 vUv;
#endif
#if LIT && !BEVELED
in vec3 vNormal;
#endif
#if LIT
VIEW_VARYING in vec3 vView;
VIEW_VARYING in vec3 vHalf;
#endif
#if BEVELED
in vec3 vLocal;
flat in vec3 vRamp0;
flat in vec3 vRamp1;
flat in vec3 vFace;
flat in vec3 vAxisX;
flat in vec3 vAxisY;
flat in vec3 vAxisZ;
#endif
out vec4 fragColor;

#if BEVELED
// Bends the normal near a box's edges as if they were rounded with radius uBevel (world units).
vec3 BeveledNormal() {
    vec3 u = clamp(vRamp0 + abs(vLocal) * vRamp1, 0.0, 1.0);
    u = u * u * (3.0 - 2.0 * u) * 0.85;
    vec3 n = vFace * sqrt(max(0.05, 1.0 - dot(u, u))) + sign(vLocal) * u;
    return normalize(vAxisX * n.x + vAxisY * n.y + vAxisZ * n.z);
}
#endif

void main() {
    vec3 base = uColor.rgb;
#if TEXTURED
    vec4 t = texture(uTexture, mix(uUvRect.xy, uUvRect.zw, vUv));
    base = base * (1.0 - t.a) + t.rgb;
#endif
#if LIT
#if BEVELED
    vec3 n = BeveledNormal();
#else
    vec3 n = normalize(vNormal);
#endif
    if (!gl_FrontFacing) n = -n;
    vec3 l = uLightDir;  // normalised by the caller
    float diffuse = max(dot(n, l), 0.0);
    // Sky above, warm ground below; kept low enough that a light top face in full light stays below white.
    vec3 ambient = mix(vec3(0.30, 0.29, 0.33), vec3(0.52, 0.55, 0.62), n.y * 0.5 + 0.5);
    // Powers by multiplication: software rasterisers pay dearly for pow().
    float s2 = max(dot(n, vHalf), 0.0);
    s2 *= s2;
    float s4 = s2 * s2, s16 = s4 * s4 * s4 * s4;
    float highlight = s16 * s16 * s16 * 0.3;  // the 48th power
    float r1 = 1.0 - max(dot(n, vView), 0.0);
    float rim = r1 * r1 * r1 * 0.12;
    vec3 c = base * (ambient + diffuse * vec3(0.56, 0.54, 0.5)) + vec3(highlight) + base * rim;
    fragColor = vec4(c * uColor.a, uColor.a);
#else
    fragColor = vec4(base * uColor.a, uColor.a);
#endif
}
)";

// The version directive must come before everything else, and both bodies open with a line break,
// so the prefix goes first. Both stages need the same flags, because the varyings they declare
// have to match, flat qualifier included. BEVELED is dropped without LIT since the rounding code
// uses the scale s, which is declared in the lit part.
std::string Source(const char* body, bool lit, bool beveled, bool textured) {
    std::string s = "#version 300 es\n";
    s += "#define LIT " + std::to_string(int(lit)) + "\n";
    s += "#define BEVELED " + std::to_string(int(lit && beveled)) + "\n";
    s += "#define TEXTURED " + std::to_string(int(textured)) + "\n";
    s += lit && beveled ? "#define VIEW_VARYING flat\n" : "#define VIEW_VARYING\n";
    return s + body;
}

}  // namespace

MeshProgram::MeshProgram(bool lit, bool beveled, bool textured)
    : program("mesh", Source(kVertex, lit, beveled, textured).c_str(),
              Source(kFragment, lit, beveled, textured).c_str()) {
    // A uniform that the variant does not use gets location -1, which glUniform calls silently
    // ignore, so a caller can set the same uniforms for any variant.
    const GLuint id = program.Id();
    viewProj = glGetUniformLocation(id, "uViewProj");
    color = glGetUniformLocation(id, "uColor");
    bevel = glGetUniformLocation(id, "uBevel");
    texture = glGetUniformLocation(id, "uTexture");
    uvRect = glGetUniformLocation(id, "uUvRect");
    lightDir = glGetUniformLocation(id, "uLightDir");
    cameraPos = glGetUniformLocation(id, "uCameraPos");
}

const MeshProgram& MeshShader::Get(bool lit, bool beveled, bool textured) {
    // Unlit programs have no rounding, so this lets both requests share one program instead of
    // compiling it twice.
    beveled = beveled && lit;
    // One bit per flag: lit and textured without rounding gives 1 + 4 = slot 5.
    auto& slot = _variants[std::size_t(lit) | std::size_t(beveled) << 1 | std::size_t(textured) << 2];
    if (!slot) slot = std::make_unique<MeshProgram>(lit, beveled, textured);
    // Slots are not reset once filled, so the reference stays valid as long as this MeshShader
    // does.
    return *slot;
}

}  // namespace engine::gl
