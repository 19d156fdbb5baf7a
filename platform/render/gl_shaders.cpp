/*
 * Constant GLSL sources in matched pairs: a vertex stage's out variables must keep the names and
 * types its fragment stage reads. The surface pair are bodies that get their first lines
 * prepended; the other strings are whole shaders, and their #version stands right after the
 * opening bracket because GLSL ES 3.00 allows not even a newline before it. The shadow pass and
 * the surface vertex stage must be given the same uLightViewProj, or the depths compared will not
 * belong together. VERTEX_LIT leaves n, facing and visible undeclared, so it cannot be combined
 * with SPECULAR or WATER. The point-light arrays and loop spell out 8, which must match
 * kMaxPointLights.
 */
#include "platform/render/gl_shaders.h"

namespace platform::shaders {

// No #version line: the renderer puts it first, then the #defines of the variant it builds.
const char* const kSurfaceVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexScaleOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
#ifdef VERTEX_LIT
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vLight;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTexScaleOffset.xy + uTexScaleOffset.zw;
  vColor = aColor;
  vShadow = uLightViewProj * world;
#ifdef VERTEX_LIT
  // The sky and the sun alone light a face the same all over when its normal is the same at
  // every corner, so the light is worked out at the corners and not again at every pixel.
  vec3 n = normalize(vNormal);
  vLight = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) +
           uSunColor * max(dot(n, uSunDirection), 0.0);
#endif
  gl_Position = uViewProj * world;
}
)";

// No #version line: the renderer puts it first, then the #defines of the variant it builds.
const char* const kSurfaceFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
#ifdef VERTEX_LIT
in vec3 vLight;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec4 uTexScaleOffset;
// x: 1 when the texture is laid over the screen; yz: one over the view's size in pixels.
uniform vec4 uScreenMapping;
uniform vec3 uEmission;
uniform float uSpecular;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uShadowStrength;
// One texel of the shadow map, in its 0..1 coordinates.
uniform float uShadowTexel;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
out vec4 fragColor;

// Colours and pictures are made as they look on the screen, where the steps of brightness
// are even to the eye, not in the light's own amounts. Light adds up in its own amounts, so a
// surface's colour is turned into them, lit, and turned back for the screen. The lights'
// colours come already turned (by the renderer, once a frame). The screen's curve is taken as
// a square, close to the sRGB curve colours and pictures are made in, and cheap both ways: a
// multiply going in and a square root coming out, where a true power costs a software
// rasteriser a sixth of its frame.
const float kScreenGamma = 2.0;
// The highlight's sharpness, 32, sharpened by the screen's gamma: the power of two 2^6 = 64,
// raised by squaring six times. pow() costs a software rasteriser a logarithm and an
// exponential on every shiny pixel, and the squares come out the same.
const int kHighlightSquarings = 6;
// How far the ripples tilt the water's face: lit in the light's own amounts, the sun's play on
// gentle ripples shows less than the same ripples painted as seen.
const float kRippleTilt = 1.0;
vec3 linearFromScreen(vec3 c) {
  return c * c;
}
vec3 screenFromLinear(vec3 c) {
  return sqrt(c);
}
float highlight(float closeness) {
  for (int i = 0; i < kHighlightSquarings; ++i) {
    closeness *= closeness;
  }
  return closeness;
}

// Bright light rolls off softly into white above the shoulder instead of clipping flat, so a
// sunlit roof or a lamp's highlight keeps its shape; everything darker is left as it is. Each
// channel rolls off alone, so the brightest of a lit colour's channels gives way first and a
// sunlit cone's lit side warms towards yellow as it would on film.
const float kShoulder = 0.55;
vec3 toneMapped(vec3 c) {
  vec3 over = max(c - kShoulder, 0.0);
  return min(c, kShoulder) + over / (1.0 + over * (1.0 / (1.0 - kShoulder)));
}

#ifdef SHADOWS
float sunVisibility(float facing) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
    return 1.0;
  }
  // Surfaces at a grazing angle to the sun need more bias to stay free of acne.
  float bias = mix(0.0015, 0.0004, facing);
  float depth = p.z - bias;
#ifdef SOFT_SHADOW_EDGES
  // Four comparison lookups half a texel apart, each already blending its four nearest
  // texels: a soft edge three texels wide in place of the map's stair steps.
  vec2 offset = vec2(0.5, -0.5) * uShadowTexel;
  float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + offset.xx, depth)) +
                      texture(uShadowMap, vec3(p.xy + offset.xy, depth)) +
                      texture(uShadowMap, vec3(p.xy + offset.yx, depth)) +
                      texture(uShadowMap, vec3(p.xy + offset.yy, depth)));
#else
  // One lookup: the comparison sampler blends the four nearest texels.
  float lit = texture(uShadowMap, vec3(p.xy, depth));
#endif
  return mix(1.0, lit, uShadowStrength);
}
#endif

void main() {
  vec2 uv = vUv;
  if (uScreenMapping.x > 0.5) {
    uv = gl_FragCoord.xy * uScreenMapping.yz * uTexScaleOffset.xy + uTexScaleOffset.zw;
  }
#ifdef WATER
  // Laid out by the world's metres, so a pond and a lake ripple alike; the ripples twice, the
  // second set turned a quarter and finer, so as both drift the pattern never repeats itself.
  uv = vWorld.xz * uTexScaleOffset.xy + uTexScaleOffset.zw;
  vec2 ripples = texture(uTexture, uv).xy + texture(uTexture, vec2(-uv.y, uv.x) * 1.7).xy - 1.0;
  vec4 base = uColor * vColor;
#else
  vec4 base = uColor * vColor * texture(uTexture, uv);
#endif
#ifdef CUTOUT
  if (base.a < 0.5) {
    discard;
  }
#endif
#ifdef UNLIT
  fragColor = vec4(base.rgb + uEmission, base.a);
#else
#ifdef VERTEX_LIT
  vec3 light = vLight;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) {
    n = -n;
  }
#ifdef WATER
  n = normalize(vec3(ripples.x * kRippleTilt, 1.0, ripples.y * kRippleTilt));
#endif
  float facing = max(dot(n, uSunDirection), 0.0);
#ifdef SHADOWS
  float visible = facing > 0.0 ? sunVisibility(facing) : 1.0;
#else
  float visible = 1.0;
#endif
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  light += uSunColor * facing * visible;
#ifdef POINT_LIGHTS
  for (int i = 0; i < 8; ++i) {
    if (i >= uPointCount) {
      break;
    }
    vec3 toLight = uPointPosition[i] - vWorld;
    float distance = length(toLight);
    float fade = clamp(1.0 - distance / uPointRange[i], 0.0, 1.0);
    light += uPointColor[i] * fade * fade * max(dot(n, toLight / max(distance, 0.0001)), 0.0);
  }
#endif
#endif
  vec3 toCamera = uCameraPosition - vWorld;
  vec3 color = linearFromScreen(base.rgb) * light + uEmission;
  vec3 glint = vec3(0.0);
#ifdef SPECULAR
  if (facing > 0.0) {
    vec3 halfway = normalize(uSunDirection + normalize(toCamera));
    // Sharpened by the screen's gamma, so the highlight spreads as far as it looks to.
    glint = uSunColor * highlight(max(dot(n, halfway), 0.0)) * uSpecular * visible;
  }
#endif
#ifdef WATER
  // Water mirrors the sky's haze, the more so the lower it is seen, and glints where the
  // ripples turn the sun towards the eye. Both are laid over the lit water as seen, so the
  // ripples keep their play of light against the mirrored haze.
  float grazing = 1.0 - max(dot(n, normalize(toCamera)), 0.0);
  grazing *= grazing;
  float fresnel = 0.1 + 0.75 * grazing * grazing;
  vec3 seen = mix(screenFromLinear(toneMapped(color)) + screenFromLinear(glint), uFogColor,
                  fresnel);
#else
  vec3 seen = screenFromLinear(toneMapped(color + glint));
#endif
  // The haze is laid over the picture as seen: it fades far things towards the horizon's
  // colour evenly to the eye, and leaves near dark colours their depth.
  float haze = 1.0 - exp(-uFogDensity * length(toCamera));
  fragColor = vec4(mix(seen, uFogColor, clamp(haze, 0.0, 1.0)), base.a);
#endif
}
)";

// Places a vertex by the same model and light matrices, in the same order, as vShadow in the
// surface vertex stage, so a surface's stored depth and the depth it is later tested with agree up
// to rounding and the map's resolution, which the bias in sunVisibility takes up. The bracket
// makes it two matrix-by-vector products, 32 multiplications, where multiplying the matrices first
// would take 80 a vertex. Position stays at location 0 as in the surface stage, so one vertex
// layout serves both. No texture coordinates are passed on, so a cutout mesh drawn with this casts
// the shadow of its whole triangles.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// The body is empty because the rasteriser writes the depth by itself, yet a GL ES program does
// not link without a fragment stage. It declares no output, so the pass needs a target with depth
// alone, or colour writes switched off: what would land in a colour buffer is undefined. Adding a
// discard or writing gl_FragDepth here would make the GPU run this stage before it can settle a
// pixel's depth, and lose the cheapness of the pass.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {
}
)";

// One triangle made from gl_VertexID alone, so a draw needs three vertices counted from 0 and no
// vertex buffer. Vertex 0 gives (-1, -1), vertex 1 gives (4 - 1, -1) = (3, -1) and vertex 2 gives
// (-1, 3). That triangle holds the whole -1..1 square and the rest is clipped, with no diagonal
// seam where two triangles would meet. Depth comes out as exactly 1, which GL_LESS rejects against
// a buffer cleared to 1, so a draw with the depth test on needs GL_LEQUAL.
const char* const kFullScreenVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vNdc = corner;
  // On the far plane, so the sky shows only where nothing nearer was drawn.
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Uses the same three corners as kFullScreenVertex and hands on a world-space view ray for each.
// uViewTangents holds the tangents of half the view's angles across and up: with a vertical view
// of 90 degrees the tangent is 1, so the top middle of the screen gets (0, 1, 1), 45 degrees above
// forward, before the camera's turn. The ray must not be normalised here, since unit rays at the
// corners would not blend to the right direction between them; the fragment stage does it. Only
// the camera's rotation enters, so moving the camera leaves the sky where it is.
const char* const kSkyVertex = R"(#version 300 es
uniform mat3 uCameraRotation;
uniform vec2 uViewTangents;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  // The view ray is linear across the screen, so the corners' rays interpolate exactly.
  vDirection = uCameraRotation * vec3(corner * uViewTangents, 1.0);
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The square root lets the horizon's colour give way quickly: at height 0.25, about 14 degrees up,
// the mix is already half the top colour. Below the horizon the ground colour is reached in full
// at height -1/3. uSunCosine is the cosine of the disk's angular radius, and 1 or more draws no
// sun, which also keeps smoothstep from getting two equal edges. At 0.99 the disk's edge ramps
// from 0.99 to 0.993. The test 0.05 below it only skips work, as smoothstep is zero there anyway,
// and step() cuts the disk off at the horizon.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vDirection;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunCosine;
out vec4 fragColor;
void main() {
  vec3 direction = normalize(vDirection);
  float height = direction.y;
  vec3 color = height >= 0.0 ? mix(uHorizonColor, uTopColor, sqrt(height))
                             : mix(uHorizonColor, uGroundColor, clamp(-height * 3.0, 0.0, 1.0));
  if (uSunCosine < 1.0) {
    float towardSun = dot(direction, uSunDirection);
    if (towardSun > uSunCosine - 0.05) {
      float disk = smoothstep(uSunCosine, mix(uSunCosine, 1.0, 0.3), towardSun);
      color += uSunColor * disk * step(0.0, height);
    }
  }
  fragColor = vec4(color, 1.0);
}
)";

// The panorama is laid on a dome of directions round the camera whose corners carry their
// place in the picture, so a pixel costs one lookup; working the place out from the view ray
// on every pixel takes an arc tangent and an arc sine, which a software rasteriser pays for on
// the processor over most of the mirror and the top of the screen.
const char* const kSkyDomeVertex = R"(#version 300 es
layout(location = 0) in vec3 aDirection;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
  vUv = aUv;
  // A direction, not a point (w 0): the dome is round the camera wherever it stands, and
  // on the far plane, so it shows only where nothing nearer was drawn.
  gl_Position = (uViewProj * vec4(aDirection, 0.0)).xyww;
}
)";

// Adding uYaw can push the coordinate past 1, so the texture must repeat across: with a yaw of
// 0.25, a place at 0.9 becomes 1.15 and reads 0.15. Without repeat the picture would smear at its
// edge. Level 0 is named outright, so no mip level is worked out from neighbouring pixels and a
// texture without mipmaps will do. highp matters for the coordinate: mediump may keep only about
// ten bits, too coarse to tell texels apart in a picture thousands of texels wide.
const char* const kSkyPanoramaFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uPanorama;
// Turns of the panorama about the vertical, so its sun stands where the scene's does.
uniform float uYaw;
out vec4 fragColor;
void main() {
  fragColor = vec4(textureLod(uPanorama, vec2(vUv.x + uYaw, vUv.y), 0.0).rgb, 1.0);
}
)";

// Runs behind kFullScreenVertex, whose vNdc goes from -1..1 to the picture's 0..1: the left edge
// -1 becomes 0 and the middle 0 becomes 0.5. The triangle's far corners would give 2, but they lie
// outside the view and are clipped, so nothing beyond the picture's edge is asked for. Rows are
// not flipped: the first row of the texture lands at the bottom. uColor multiplies alpha too, so
// white copies unchanged, and a lower alpha fades the copy only where blending is on.
const char* const kCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 vNdc;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = uColor * texture(uTexture, vNdc * 0.5 + 0.5);
}
)";

// Edge smoothing by the picture alone, run over the scene at the resolution it was drawn at,
// where an outline's stair steps are a texel each. A pixel whose brightness and its four
// neighbours' stay close for how bright the spot is (flat colour, or a texture's grain) is kept
// as drawn. Across an outline the pixel is blended along the edge, the brightness slope turned
// a quarter, so the steps become a ramp; the blend reaching furthest is refused when it leaves
// the neighbours' brightness (it ran into something else), and the nearer one is taken.
const char* const kEdgeSmoothingFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
// One texel of the scene's picture, in its 0..1 coordinates.
uniform vec2 uTexel;
out vec4 fragColor;
const float kFlatContrast = 0.05;
const float kFlatShare = 0.125;
// Keep the step along a faint or diagonal edge from growing without end.
const float kReduceShare = 1.0 / 8.0;
const float kLeastReduce = 1.0 / 128.0;
// Texels.
const float kLongestReach = 4.0;
float brightness(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = ivec2(1.0 / uTexel + 0.5) - 1;
  vec3 middle = texelFetch(uTexture, p, 0).rgb;
  float m = brightness(middle);
  float n = brightness(texelFetch(uTexture, min(p + ivec2(0, 1), last), 0).rgb);
  float s = brightness(texelFetch(uTexture, max(p - ivec2(0, 1), ivec2(0)), 0).rgb);
  float e = brightness(texelFetch(uTexture, min(p + ivec2(1, 0), last), 0).rgb);
  float w = brightness(texelFetch(uTexture, max(p - ivec2(1, 0), ivec2(0)), 0).rgb);
  float least = min(m, min(min(n, s), min(e, w)));
  float most = max(m, max(max(n, s), max(e, w)));
  if (most - least < max(kFlatContrast, most * kFlatShare)) {
    fragColor = vec4(middle, 1.0);
    return;
  }
  vec2 uv = (vec2(p) + 0.5) * uTexel;
  vec2 along = vec2(n - s, w - e);
  float reduce = max((n + s + e + w) * 0.25 * kReduceShare, kLeastReduce);
  along *= 1.0 / (min(abs(along.x), abs(along.y)) + reduce);
  along = clamp(along, -kLongestReach, kLongestReach) * uTexel;
  vec3 near = 0.5 * (texture(uTexture, uv - along * (1.0 / 6.0)).rgb +
                     texture(uTexture, uv + along * (1.0 / 6.0)).rgb);
  vec3 far = 0.5 * near + 0.25 * (texture(uTexture, uv - along * 0.5).rgb +
                                  texture(uTexture, uv + along * 0.5).rgb);
  float b = brightness(far);
  fragColor = vec4(b < least || b > most ? near : far, 1.0);
}
)";

}  // namespace platform::shaders
