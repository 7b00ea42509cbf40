/*
 * Holds the GLSL sources for the world, the shadow depth pass and the sky, and builds the defines
 * that pick their variants. The world and sky strings have no version line and do not compile
 * alone: WorldPrograms puts its preamble and presetDefines before the first, and skyPreamble
 * belongs before the second. In the world pair the vertex stage hands over local and world
 * positions, light-space position and distance; the fragment stage takes a colour from material(),
 * scales it by ambient and shadowed sunlight, and blends in fog last. Surface 8 skips material and
 * light and gets fog alone.
 */
#include "frontend/WorldShaders.h"

namespace busrun::shaders {

// Gives the two switches the world sources test with #if. Both are written out as 0 or 1 for each
// preset, because GLSL, unlike C, does not promise to read an undefined name as 0. The text has no
// version line, so it must follow one, and it ends in a line break so that the next define starts
// on its own line.
std::string presetDefines(GraphicsPreset preset) {
    // Plain counts as frugal too, and the world fragment source depends on it. With PLAIN set, the
    // building material (surface 5) is the short version that declares no glassShare, while the
    // per-pixel lighting used when FRUGAL is 0 reads glassShare for that surface. PLAIN 1 with
    // FRUGAL 0 would therefore not compile. A new preset that is neither Full nor Plain gets
    // FRUGAL 1 and PLAIN 0.
    const bool frugal = preset != GraphicsPreset::Full, plain = preset == GraphicsPreset::Plain;
    // The first literal is wrapped in std::string because two bare character pointers cannot be
    // added. Full yields FRUGAL 0 and PLAIN 0, Plain yields 1 and 1.
    return std::string("#define FRUGAL ") + (frugal ? "1" : "0") + "\n#define PLAIN " + (plain ? "1" : "0") + "\n";
}

namespace {

// The plain sky's grid over the viewport: a few large cells, enough for
// the gradient and the glow.
constexpr int kSkyColumns = 8;
// With 8 columns this makes 48 cells, or 96 triangles. skyPreamble passes both numbers to the
// shader and skyCorners derives the vertex count from them, so changing them here keeps the two in
// step.
constexpr int kSkyRows = 6;

}  // namespace

// Starts the sky sources, so nothing but comments or blanks may come before it. Both stages need
// the preamble of the same preset: SKY_GRID decides whether the vertex stage hands over a finished
// colour in vSky or a view ray in vRay, and a pair built with different settings would not link.
std::string skyPreamble(GraphicsPreset preset) {
    // Narrower than the frugal test in presetDefines: a preset that is frugal but not Plain keeps
    // the single triangle, with its clouds and per-pixel colour.
    const bool grid = preset == GraphicsPreset::Plain;
    // The grid size is written even when SKY_GRID is 0; the shader then never reads it. The
    // numbers land in the source as plain decimal integers, as its const int declarations need.
    return std::string("#version 330 core\n#define SKY_GRID ") + (grid ? "1" : "0") + "\n#define SKY_COLUMNS " +
           std::to_string(kSkyColumns) + "\n#define SKY_ROWS " + std::to_string(kSkyRows) + "\n";
}

// The number of vertices to draw for the sky, which must match the preset given to skyPreamble.
// The vertex stage reads no attributes and works each corner out from gl_VertexID. For Plain that
// is 8 * 6 * 6 = 288: the last one, 287, is cell 47 and corner 5, so grid point (7, 6) and clip
// position (0.75, 1). Otherwise vertices 0, 1 and 2 fall on (-1, -1), (3, -1) and (-1, 3), a
// triangle that reaches past the viewport and covers it all.
int skyCorners(GraphicsPreset preset) { return preset == GraphicsPreset::Plain ? kSkyColumns * kSkyRows * 6 : 3; }

// The attribute locations are the ones the meshes set up. iSurface holds
// the material number and the shape's size in metres, so patterns keep
// their scale however large the shape.
// The frugal path lights each corner instead of each pixel: on the flat
// faces the town is built of that is the same light for far less work.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMatrix;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iSurface;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uLight;
uniform vec3 uTowardsSun;
uniform float uAmbient;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vShadow;
out float vDistance;
out float vAmbientLight;  // the frugal path's: ambient share at this corner
out float vSunLight;      // and the sun's, before shadow
flat out vec4 vColor;
flat out vec4 vSurface;
#if SURFACE == 5
// A building's own random number, from its size: the same at every corner,
// so worked out there and not at every pixel.
uniform sampler2D uNoise;
flat out float vBuilding;
#endif
void main() {
#if SURFACE == 5
    vBuilding = textureLod(uNoise, (mod(floor(iSurface.yw * 3.0), 256.0) + 0.5) / 256.0, 0.0).r;
#endif
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec4 eye = uView * world;
    vNormal = iNormalMatrix * aNormal;
#if FRUGAL
    vNormal = normalize(vNormal);
    vAmbientLight = uAmbient * (0.85 + 0.15 * vNormal.y);
    vSunLight = (1.0 - uAmbient) * max(dot(vNormal, uTowardsSun), 0.0);
#else
    vAmbientLight = 0.0;
    vSunLight = 0.0;
#endif
    vWorld = world.xyz;
    vLocal = aPosition * iSurface.yzw;
    vLocalNormal = aNormal;
    vShadow = uLight * world;
    vDistance = length(eye.xyz);
    vColor = iColor;
    vSurface = iSurface;
    gl_Position = uProjection * eye;
}
)";

// Compiled once per material, with SURFACE defined to its number, so a
// pixel runs its own material's code only. uNoise is a square of random
// values; sampled with linear filtering it is smooth value noise.
const char* const kWorldFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vShadow;
in float vDistance;
in float vAmbientLight;
in float vSunLight;
flat in vec4 vColor;
flat in vec4 vSurface;
#if SURFACE == 5
flat in float vBuilding;
#endif
uniform vec3 uTowardsSun;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uNoise;
uniform float uShadowTexel;  // 0 without shadows
out vec4 fragColor;

const float kNoiseSize = 256.0;
float noise(vec2 p) { return texture(uNoise, p / kNoiseSize).r; }
float hash(vec2 cell) { return texture(uNoise, (cell + 0.5) / kNoiseSize).r; }
// Distance to the nearest joint of a grid of cells this size, in cells.
float joint(vec2 p) { vec2 f = abs(fract(p) - 0.5); return 0.5 - max(f.x, f.y); }

#if PLAIN && SURFACE == 5
// The walls' grid of windows, shop windows at the foot, without the
// painted details: no lookups, a handful of comparisons.
vec3 material(vec3 base, vec3 n) {
    vec3 ln = vLocalNormal;
    if (abs(ln.y) > 0.5) return base * 0.85;
    vec3 size = vSurface.yzw;
    bool across = abs(ln.x) > 0.5;
    float along = across ? vLocal.z : vLocal.x;
    float margin = (across ? size.z : size.x) * 0.5 - 0.5 - abs(along);
    float up = vLocal.y + size.y * 0.5;
    vec2 cell = up < 4.0 ? vec2(fract(along / 4.5), up / 4.0) : vec2(fract(along / 3.0), fract((up - 4.0) / 3.0));
    vec2 low = up < 4.0 ? vec2(0.08, 0.09) : vec2(0.22, 0.28);
    vec2 high = up < 4.0 ? vec2(0.92, 0.72) : vec2(0.78, 0.82);
    bool pane = all(greaterThan(cell, low)) && all(lessThan(cell, high)) && margin > 0.0 && size.y - up > 0.8;
    return pane ? vec3(0.3, 0.4, 0.52) : base;
}
#elif PLAIN
vec3 material(vec3 base, vec3 n) { return base; }
#elif SURFACE == 1 && FRUGAL
vec3 material(vec3 base, vec3 n) { return base * (0.8 + 0.32 * noise(vWorld.xz * 3.0)); }
#elif SURFACE == 1
vec3 material(vec3 base, vec3 n) {
    float grain = noise(vWorld.xz * 7.0) * 0.6 + noise(vWorld.xz * 0.35) * 0.4;
    float speck = step(0.9, hash(floor(vWorld.xz * 35.0)));
    float patch = smoothstep(0.6, 0.7, noise(vWorld.xz * 0.08 + 3.1)) * 0.08;
    return base * (0.8 + 0.32 * grain - patch) + vec3(speck * 0.05);
}
#elif SURFACE == 2 && FRUGAL
vec3 material(vec3 base, vec3 n) {
    return mix(base, vec3(0.3, 0.3, 0.32), smoothstep(0.45, 0.85, noise(vWorld.xz * 2.3)) * 0.6);
}
#elif SURFACE == 2
vec3 material(vec3 base, vec3 n) {
    float wear = smoothstep(0.45, 0.85, noise(vWorld.xz * 2.3)) * 0.55 + step(0.8, hash(floor(vWorld.xz * 18.0))) * 0.2;
    return mix(base, vec3(0.3, 0.3, 0.32), wear);
}
#elif SURFACE == 3
vec3 material(vec3 base, vec3 n) {
    if (n.y > 0.5) {
        vec2 cell = vWorld.xz / 0.9;
        float tint = 0.9 + 0.14 * hash(floor(cell));
        return base * tint * mix(0.72, 1.0, smoothstep(0.0, 0.04, joint(cell)));
    }
    // The kerb: paler stones a metre long.
    float along = abs(n.x) > 0.5 ? vWorld.z : vWorld.x;
    float stone = smoothstep(0.0, 0.03, 0.5 - abs(fract(along) - 0.5));
    return base * 1.12 * mix(0.75, 1.0, stone) * (0.95 + 0.1 * hash(vec2(floor(along), 7.0)));
}
#elif SURFACE == 4 && FRUGAL
vec3 material(vec3 base, vec3 n) {
    float broad = noise(vWorld.xz * 0.5);
    vec3 dry = vec3(base.r * 1.35 + 0.06, base.g * 1.05, base.b * 0.7);
    return mix(base, dry, smoothstep(0.5, 0.8, broad) * 0.6) * (0.85 + 0.25 * broad);
}
#elif SURFACE == 4
vec3 material(vec3 base, vec3 n) {
    float broad = noise(vWorld.xz * 0.06), fine = noise(vWorld.xz * 2.5);
    vec3 dry = vec3(base.r * 1.35 + 0.06, base.g * 1.05, base.b * 0.7);
    return mix(base, dry, smoothstep(0.5, 0.8, broad) * 0.6) * (0.85 + 0.25 * fine);
}
#elif SURFACE == 5
float glassShare = 0.0;
// Walls with a grid of floors three metres high, shops at the foot with
// wide windows under an awning, and a flat roof behind a parapet.
vec3 material(vec3 base, vec3 n) {
    vec3 ln = vLocalNormal;
    vec3 size = vSurface.yzw;
    if (ln.y > 0.5) {
        vec2 edge = size.xz * 0.5 - abs(vLocal.xz);
        float parapet = 1.0 - step(0.45, min(edge.x, edge.y));
#if FRUGAL
        vec3 roof = vec3(0.33, 0.32, 0.31);
#else
        vec3 roof = vec3(0.33, 0.32, 0.31) * (0.85 + 0.3 * noise(vWorld.xz * 1.7));
#endif
        return mix(roof, base * 0.85, parapet);
    }
    if (ln.y < -0.5) return base;
    float along = abs(ln.x) > 0.5 ? vLocal.z : vLocal.x;
    float wallWidth = abs(ln.x) > 0.5 ? size.z : size.x;
    float up = vLocal.y + size.y * 0.5;
    if (abs(along) > wallWidth * 0.5 - 0.5 || size.y - up < 0.8) return base;
    float building = vBuilding;
    vec3 pane = mix(vec3(0.16, 0.22, 0.3), vec3(0.45, 0.58, 0.7), 0.3 + 0.5 * clamp(n.y + 0.3, 0.0, 1.0));
    if (up < 4.0) {
        float bay = floor(along / 4.5);
        float inBay = fract(along / 4.5);
        if (up > 3.1 && up < 3.7) {
            vec3 awning = vec3(hash(vec2(bay, building * 97.0)), hash(vec2(building * 61.0, bay + 3.0)), 0.35);
            float stripe = step(0.5, fract(along * 1.5));
            return mix(awning * 0.9 + 0.1, vec3(0.92), stripe * 0.6);
        }
        if (up > 0.35 && up < 2.9 && inBay > 0.08 && inBay < 0.92) {
            glassShare = 1.0;
            return mix(pane, vec3(0.75, 0.65, 0.45), 0.25 * hash(vec2(bay, building * 13.0)));
        }
        return base * 0.8;
    }
    float storey = floor((up - 4.0) / 3.0);
    vec2 cell = vec2(fract(along / 3.0), fract((up - 4.0) / 3.0));
    if (cell.x > 0.22 && cell.x < 0.78 && cell.y > 0.28 && cell.y < 0.82) {
        glassShare = 1.0;
        float lit = step(0.82, hash(vec2(floor(along / 3.0) + 40.0, storey + building * 170.0)));
        return mix(pane, vec3(0.85, 0.78, 0.55), lit * 0.6);
    }
    return base * (1.0 - 0.15 * step(cell.y, 0.06));
}
#else
vec3 material(vec3 base, vec3 n) { return base; }
#endif

// Two lookups of the compared map, each itself a blend of four
// comparisons: a soft edge. The frugal path makes do with one.
float sunShadow() {
#if !SHADOWS
    return 1.0;
#else
    if (uShadowTexel <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if FRUGAL
    return texture(uShadowMap, p);
#else
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.6, -0.3) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.6, 0.3) * uShadowTexel, p.z));
    return s * 0.5;
#endif
#endif
}

void main() {
    float fog = clamp((vDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
#if FRUGAL && SURFACE != 8
    vec3 albedo = material(vColor.rgb, vNormal);
    float shade = vSunLight > 0.0 ? sunShadow() : 1.0;
    fragColor = vec4(mix(albedo * (vAmbientLight + vSunLight * shade), uFogColor, fog), vColor.a);
#elif SURFACE == 8
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
#else
    vec3 n = normalize(vNormal);
    vec3 albedo = material(vColor.rgb, n);
    float lambert = max(dot(n, uTowardsSun), 0.0);
    float shade = lambert > 0.0 ? sunShadow() : 1.0;
    vec3 lit = albedo * (uAmbient * (0.85 + 0.15 * n.y) + (1.0 - uAmbient) * lambert * shade);
#if SURFACE == 5
    float gloss = glassShare * 0.6;
#elif SURFACE == 6
    float gloss = 0.9;
#elif SURFACE == 7
    float gloss = 0.45;
#elif SURFACE == 9
    float gloss = 0.7;
#else
    float gloss = 0.0;
#endif
#if SURFACE >= 5
    vec3 toEye = normalize(uEye - vWorld);
    float spec = pow(max(dot(n, normalize(toEye + uTowardsSun)), 0.0), 48.0) * shade;
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    lit += gloss * (spec * vec3(1.0, 0.97, 0.9) + fresnel * 0.35 * uFogColor);
#endif
    fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
#endif
}
)";

// Complete with its own version line, so it takes no preamble. Locations 0 and 2 are those of
// kWorldVertex, which lets the same vertex arrays feed both passes; the matrix fills locations 2
// to 5. The position must be worked out just as vShadow is in the world source, with the same
// uLight, or the lit pass would compare depths of different points. The brackets make it two
// matrix-by-vector products instead of a costlier matrix-by-matrix one.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uLight;
void main() { gl_Position = uLight * (iModel * vec4(aPosition, 1.0)); }
)";

// Empty because the depth of each pixel is stored without the shader's help, and ShadowMap's
// framebuffer has no colour to write to. The stage is still needed here, since ShaderProgram
// compiles and links two sources.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky as a function of the direction seen. Its usual form is one
// triangle over the whole viewport whose corners carry their view rays, and
// works the colour out per pixel. The plain preset's lays a coarse grid of
// cells over the viewport and works the gradient and the sun's glow out at
// the grid's corners only, without clouds: a pixel just blends what its
// corners found. (A fine grid of small triangles costs a software renderer
// on many cores more than the pixels it saves.)
const char* const kSkyVertex = R"(
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uTowardsSun;
uniform vec3 uHorizon;
uniform vec3 uZenith;
#if SKY_GRID
const int kColumns = SKY_COLUMNS;
const int kRows = SKY_ROWS;
out vec3 vSky;
#else
noperspective out vec3 vRay;
#endif
vec3 rayThrough(vec2 corner) {
    mat4 inverseViewProjection = inverse(uProjection * uView);
    vec4 nearPoint = inverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = inverseViewProjection * vec4(corner, 1.0, 1.0);
    return farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
}
void main() {
#if SKY_GRID
    // Six corners a cell, two triangles; cells row by row.
    const int kCornerX[6] = int[6](0, 1, 1, 0, 1, 0);
    const int kCornerY[6] = int[6](0, 0, 1, 0, 1, 1);
    int cell = gl_VertexID / 6, k = gl_VertexID % 6;
    vec2 grid = vec2(float(cell % kColumns + kCornerX[k]), float(cell / kColumns + kCornerY[k]));
    vec2 corner = grid / vec2(float(kColumns), float(kRows)) * 2.0 - 1.0;
    vec3 d = normalize(rayThrough(corner));
    float rise = sqrt(max(d.y, 0.0));
    rise *= sqrt(sqrt(rise));  // up to the power 0.625, without pow
    float s = max(dot(d, uTowardsSun), 0.0);
    float s4 = s * s; s4 *= s4;
    vSky = mix(uHorizon, uZenith, rise) + vec3(1.0, 0.9, 0.7) * (s4 * s4 * s4 * 0.18);
#else
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = rayThrough(corner);
#endif
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
uniform vec3 uTowardsSun;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform sampler2D uClouds;
uniform float uCloudPeriod;
out vec4 fragColor;
#if SKY_GRID
in vec3 vSky;
void main() { fragColor = vec4(vSky, 1.0); }
#else
noperspective in vec3 vRay;
void main() {
    vec3 d = normalize(vRay);
    float up = max(d.y, 0.0);
    float rise = sqrt(up);
    rise *= sqrt(sqrt(rise));  // up to the power 0.625, without pow
    vec3 sky = mix(uHorizon, uZenith, rise);
    // The sun's disc and glow, its 600th and 12th powers by squaring: far
    // cheaper than pow where every pixel is shaded on the processor.
    float s = max(dot(d, uTowardsSun), 0.0);
    float s4 = s * s; s4 *= s4;
    float s8 = s4 * s4, s16 = s8 * s8;
    float s64 = s16 * s16; s64 *= s64;
    float s512 = s64 * s64; s512 *= s512; s512 *= s512;
    sky += vec3(1.0, 0.9, 0.7) * (s512 * s64 * s16 * s8 * 2.0 + s8 * s4 * 0.18);
    if (d.y > 0.01) {
        vec2 uv = d.xz / (d.y + 0.08) * 1.6;
        float c = texture(uClouds, uv / uCloudPeriod).r;
        float cover = smoothstep(0.52, 0.78, c) * smoothstep(0.01, 0.2, d.y);
        vec3 cloud = mix(vec3(0.78, 0.8, 0.84), vec3(1.0), smoothstep(0.55, 0.9, c));
        sky = mix(sky, cloud, cover * 0.85);
    }
    fragColor = vec4(sky, 1.0);
}
#endif
)";

}  // namespace busrun::shaders
