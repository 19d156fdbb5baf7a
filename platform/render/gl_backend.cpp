#include "platform/render/gl_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/environment.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_rasteriser.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mip_levels.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_registry.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

// The shadow map is sized to the scene as drawn (the screen times the render scale): the power
// of two nearest its longer side, so a shadow's texel covers about a pixel wherever the map is
// drawn, within these bounds.
constexpr int kSmallestShadowMapSize = 512;
constexpr int kLargestShadowMapSize = 2048;
constexpr float kShadowPolygonFactor = 2.0f;
constexpr float kShadowPolygonUnits = 4.0f;

constexpr GLuint kPositionSlot = 0;
constexpr GLuint kNormalSlot = 1;
constexpr GLuint kUvSlot = 2;
constexpr GLuint kColorSlot = 3;
constexpr GLint kSurfaceTextureUnit = 0;
// How finely the sky's dome is cut: 7.5° a side, where a picture's place taken along a
// triangle's straight edge stays within a fraction of a texel of the true one.
constexpr int kSkyDomeRings = 24;
constexpr int kSkyDomeSegments = 48;
constexpr GLint kShadowTextureUnit = 1;
#if !defined(__EMSCRIPTEN__)
// A frame that takes longer than this to draw is not waited for any further.
constexpr GLuint64 kLongestFrameWaitNanoseconds = 1'000'000'000;
#endif

// By surface_feature bit.
constexpr const char* kSurfaceDefines[] = {"UNLIT",  "SPECULAR", "SHADOWS",   "POINT_LIGHTS",
                                           "CUTOUT", "WATER",    "VERTEX_LIT"};
static_assert(kMaxViewPointLights == shaders::kMaxPointLights);
static_assert(1 << std::size(kSurfaceDefines) == surface_feature::kCombinations);

// An unlit surface ignores every light, so it has one variant only. Water is always shiny and
// cut-out surfaces never are, so only those pairings are built. Light worked out at the
// vertices is the sun's and the sky's alone.
bool surfaceVariantBuilt(int variant) {
  using namespace surface_feature;
  if (variant & kUnlit) {
    return variant == kUnlit;
  }
  if ((variant & kVertexLit) && (variant & (kSpecular | kShadows | kPointLights | kWater))) {
    return false;
  }
  if (variant & kWater) {
    return (variant & kCutout) == 0 && (variant & kSpecular) != 0;
  }
  return (variant & kCutout) == 0 || (variant & kSpecular) == 0;
}

std::string surfaceVertexSource(int variant) {
  std::string source = "#version 300 es\n";
  if (variant & surface_feature::kVertexLit) {
    source += "#define VERTEX_LIT\n";
  }
  return source + shaders::kSurfaceVertexBody;
}

std::string surfaceFragmentSource(int variant) {
  std::string source = "#version 300 es\n";
  // Four shadow lookups in place of one cost a software rasteriser a large share of its frame;
  // there the edges keep the single lookup's two-texel blend.
  if (!glSoftwareRasteriser()) {
    source += "#define SOFT_SHADOW_EDGES\n";
  }
  for (int bit = 0; bit < static_cast<int>(std::size(kSurfaceDefines)); ++bit) {
    if (variant & (1 << bit)) {
      source += std::string("#define ") + kSurfaceDefines[bit] + "\n";
    }
  }
  return source + shaders::kSurfaceFragmentBody;
}

void setColor3(GLint location, Color c, float scale = 1.0f) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

// Lights and colours are given as they look on the screen; lit surfaces add light up in its own
// amounts (see the surface shader), so what they are lit with is turned into those first. An
// intensity scales the colour as seen, so a light of one colour and intensity lights a dark
// surface facing it as it did when surfaces were lit as seen.
// As the surface shader takes it.
constexpr float kScreenGamma = 2.0f;
// All light a lit surface takes, scaled alike: light adding up in its own amounts makes less of
// the sun and the sky together than their sum as seen, so the courses' sunlit ground and paint
// keep their brightness with a little more of both.
constexpr float kExposure = 1.4f;

float linearFromScreen(float value) {
  return std::pow(std::max(value, 0.0f), kScreenGamma);
}

Color linearLight(Color c, float intensity = 1.0f) {
  return {linearFromScreen(c.r * intensity) * kExposure,
          linearFromScreen(c.g * intensity) * kExposure,
          linearFromScreen(c.b * intensity) * kExposure, c.a};
}

Color linearColor(Color c) {
  return {linearFromScreen(c.r), linearFromScreen(c.g), linearFromScreen(c.b), c.a};
}

void setVec3(GLint location, Vec3 v) {
  glUniform3f(location, v.x, v.y, v.z);
}

struct GlMesh final : GpuResource {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  unsigned shapeVersion = 0;
  std::shared_ptr<bool> contextAlive;
  ~GlMesh() override {
    if (contextAlive && *contextAlive) {
      glDeleteVertexArrays(1, &vao);
      glDeleteBuffers(1, &vbo);
      glDeleteBuffers(1, &ibo);
    }
  }
};

struct GlTexture final : GpuResource {
  GLuint texture = 0;
  GLuint framebuffer = 0;
  GLuint depth = 0;
  int levels = 1;
  // The size its pixels were made at.
  int width = 0, height = 0;
  // Drawn into since its smaller levels were last made.
  bool mipsStale = false;
  std::shared_ptr<bool> contextAlive;
  ~GlTexture() override {
    if (contextAlive && *contextAlive) {
      glDeleteTextures(1, &texture);
      glDeleteFramebuffers(1, &framebuffer);
      glDeleteRenderbuffers(1, &depth);
    }
  }
};

bool sameMatrix(const Mat4& a, const Mat4& b) {
  return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

int shadowMapSizeFor(int screenWidth, int screenHeight) {
  const float longer = static_cast<float>(std::max(screenWidth, screenHeight));
  int size = kSmallestShadowMapSize;
  while (size < kLargestShadowMapSize &&
         static_cast<float>(size) * std::numbers::sqrt2_v<float> < longer) {
    size *= 2;
  }
  return size;
}

int mipLevelsFor(int width, int height) {
  int levels = 1;
  for (int size = std::max(width, height); size > 1; size /= 2) {
    ++levels;
  }
  return levels;
}

// GL_EXT_texture_filter_anisotropic's names; the header of GL ES 3.0 does not carry them.
constexpr GLenum kMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;

// The most anisotropic filtering the context allows, 1 where it has none. A software rasteriser
// counts as having none: there each of the extra lookups is paid for by the processor, which
// made anisotropic ground cost a sixth of a frame.
float anisotropyLimit() {
  static const float limit = [] {
    if (glSoftwareRasteriser()) {
      return 1.0f;
    }
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i) {
      const char* name =
          reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
      if (name && std::string_view(name) == "GL_EXT_texture_filter_anisotropic") {
        GLfloat most = 1;
        glGetFloatv(kMaxAnisotropyLimit, &most);
        return std::max(most, 1.0f);
      }
    }
    return 1.0f;
  }();
  return limit;
}

void applySampling(const Texture& texture, bool hasMips) {
  GLint magnify = texture.filterMode() == FilterMode::point ? GL_NEAREST : GL_LINEAR;
  GLint minify = magnify;
  if (hasMips) {
    switch (texture.filterMode()) {
      case FilterMode::point:
        minify = GL_NEAREST_MIPMAP_NEAREST;
        break;
      case FilterMode::bilinear:
        minify = GL_LINEAR_MIPMAP_NEAREST;
        break;
      case FilterMode::trilinear:
        minify = GL_LINEAR_MIPMAP_LINEAR;
        break;
    }
  }
  GLint wrap = texture.wrapMode() == WrapMode::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Ground seen at a low angle stays sharp into the distance; only where a texture asks.
  if (hasMips && texture.anisoLevel() > 1 && anisotropyLimit() > 1) {
    glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropy,
                    std::min(static_cast<float>(texture.anisoLevel()), anisotropyLimit()));
  }
}

}  // namespace

struct GlBackend::Programs {
  struct Surface {
    GLuint id = 0;
    // Linked when first drawn with; a combination the driver refused is not asked again.
    bool refused = false;
    GLint model, normalMatrix, viewProj, lightViewProj, texScaleOffset, texture, shadowMap,
        shadowTexel, color, emission, specular, sunDirection, sunColor, shadowStrength, ambientSky,
        ambientGround, cameraPosition, fogColor, fogDensity, pointCount, pointPosition, pointColor,
        pointRange, screenMapping;
  };
  // By surface_feature bits; id 0 where the combination is not built.
  std::array<Surface, surface_feature::kCombinations> surfaces{};
  // Each linked the first time it is drawn with (see `linkedWhenFirstUsed`): a scene has either
  // the gradient sky or a panorama, and a program held by a software rasteriser costs close to
  // a megabyte.
  struct Shadow {
    static constexpr const char* kDraws = "shadows";
    GLuint id = 0;
    bool tried = false;
    GLint model, lightViewProj;
    void findUniforms() {
      model = glGetUniformLocation(id, "uModel");
      lightViewProj = glGetUniformLocation(id, "uLightViewProj");
    }
  } shadow;
  struct Sky {
    static constexpr const char* kDraws = "the sky's gradient";
    GLuint id = 0;
    bool tried = false;
    GLint cameraRotation, viewTangents, topColor, horizonColor, groundColor, sunDirection, sunColor,
        sunCosine;
    void findUniforms() {
      cameraRotation = glGetUniformLocation(id, "uCameraRotation");
      viewTangents = glGetUniformLocation(id, "uViewTangents");
      topColor = glGetUniformLocation(id, "uTopColor");
      horizonColor = glGetUniformLocation(id, "uHorizonColor");
      groundColor = glGetUniformLocation(id, "uGroundColor");
      sunDirection = glGetUniformLocation(id, "uSunDirection");
      sunColor = glGetUniformLocation(id, "uSunColor");
      sunCosine = glGetUniformLocation(id, "uSunCosine");
    }
  } sky;
  struct Panorama {
    static constexpr const char* kDraws = "sky panoramas";
    GLuint id = 0;
    bool tried = false;
    GLint viewProj, texture, yaw;
    void findUniforms() {
      viewProj = glGetUniformLocation(id, "uViewProj");
      texture = glGetUniformLocation(id, "uPanorama");
      yaw = glGetUniformLocation(id, "uYaw");
      glUseProgram(id);
      glUniform1i(texture, kSurfaceTextureUnit);
    }
  } panorama;
  struct Copy {
    static constexpr const char* kDraws = "copies and the scene's stretch";
    GLuint id = 0;
    bool tried = false;
    GLint texture, color;
    void findUniforms() {
      texture = glGetUniformLocation(id, "uTexture");
      color = glGetUniformLocation(id, "uColor");
      glUseProgram(id);
      glUniform1i(texture, kSurfaceTextureUnit);
    }
  } copy;
  // Linked the first time a frame is to be smoothed; 0 where the driver would not build it,
  // and the scene then reaches the screen as drawn.
  struct EdgeSmoothing {
    GLuint id = 0;
    GLint texture, texel;
    bool linked = false;
  } smoothing;

  ~Programs() {
    for (const Surface& surface : surfaces) {
      glDeleteProgram(surface.id);
    }
    glDeleteProgram(shadow.id);
    glDeleteProgram(sky.id);
    glDeleteProgram(panorama.id);
    glDeleteProgram(copy.id);
    glDeleteProgram(smoothing.id);
  }
};

namespace {

// Links `program` the first time it is drawn with; false, said once, when the driver refuses it.
template <typename Program>
bool linkedWhenFirstUsed(Program& program, const char* vertexSource, const char* fragmentSource) {
  if (!program.tried) {
    program.tried = true;
    std::string error;
    program.id = linkProgram(vertexSource, fragmentSource, error);
    if (program.id) {
      program.findUniforms();
    } else {
      Log::error(std::string(Program::kDraws) + " are not drawn: " + error);
    }
  }
  return program.id != 0;
}

// Links one surface combination and finds its uniforms; false with the driver's words in
// `error` when it cannot.
bool linkSurface(GlBackend::Programs::Surface& s, int variant, std::string& error) {
  s.id = linkProgram(surfaceVertexSource(variant).c_str(), surfaceFragmentSource(variant).c_str(),
                     error);
  if (!s.id) {
    s.refused = true;
    return false;
  }
  auto surfaceUniform = [&](const char* name) { return glGetUniformLocation(s.id, name); };
  s.model = surfaceUniform("uModel");
  s.normalMatrix = surfaceUniform("uNormalMatrix");
  s.viewProj = surfaceUniform("uViewProj");
  s.lightViewProj = surfaceUniform("uLightViewProj");
  s.texScaleOffset = surfaceUniform("uTexScaleOffset");
  s.screenMapping = surfaceUniform("uScreenMapping");
  s.texture = surfaceUniform("uTexture");
  s.shadowMap = surfaceUniform("uShadowMap");
  s.color = surfaceUniform("uColor");
  s.emission = surfaceUniform("uEmission");
  s.specular = surfaceUniform("uSpecular");
  s.sunDirection = surfaceUniform("uSunDirection");
  s.sunColor = surfaceUniform("uSunColor");
  s.shadowStrength = surfaceUniform("uShadowStrength");
  s.shadowTexel = surfaceUniform("uShadowTexel");
  s.ambientSky = surfaceUniform("uAmbientSky");
  s.ambientGround = surfaceUniform("uAmbientGround");
  s.cameraPosition = surfaceUniform("uCameraPosition");
  s.fogColor = surfaceUniform("uFogColor");
  s.fogDensity = surfaceUniform("uFogDensity");
  s.pointCount = surfaceUniform("uPointCount");
  s.pointPosition = surfaceUniform("uPointPosition");
  s.pointColor = surfaceUniform("uPointColor");
  s.pointRange = surfaceUniform("uPointRange");
  glUseProgram(s.id);
  glUniform1i(s.texture, kSurfaceTextureUnit);
  glUniform1i(s.shadowMap, kShadowTextureUnit);
  return true;
}

// Links the combination `variant` the first time it is drawn with; false, said once, when the
// driver refuses it or it is a pairing never built.
bool linkWhenFirstDrawn(GlBackend::Programs::Surface& s, int variant) {
  if (s.id || s.refused) {
    return s.id != 0;
  }
  std::string error = "not a combination that is built";
  if (!surfaceVariantBuilt(variant) || !linkSurface(s, variant, error)) {
    s.refused = true;
    Log::error("surfaces of shader combination " + std::to_string(variant) +
               " are not drawn: " + error);
    return false;
  }
  return true;
}

}  // namespace

struct GlBackend::Scene {
  std::shared_ptr<bool> contextAlive = std::make_shared<bool>(true);
  GLuint emptyVao = 0;
  GLuint whiteTexture = 0;
  GLuint shadowTexture = 0;
  GLuint shadowFramebuffer = 0;
  // Bound over a texture's own sampling for materials that ask for it filtered.
  GLuint filteredSampler = 0;
  // Takes the scene's picture texel for texel onto a screen of its own size: filtered, the
  // rasteriser's rounding of where a pixel samples would blend each texel with its neighbours.
  GLuint exactSampler = 0;
  // The map's side as made, and as this frame's screen wants it.
  int shadowSize = 0;
  int wantedShadowSize = kSmallestShadowMapSize;
  // What the shadow map holds: the sun's view and each caster as drawn. A map that would be
  // drawn again the same (a standing course, a paused game, a menu) is kept as it is.
  struct DrawnCaster {
    const Mesh* mesh;
    unsigned version;
    std::size_t indices;
    Mat4 model;
  };
  Mat4 shadowViewProj;
  std::vector<DrawnCaster> shadowHolds;
  bool shadowKept = false;
  bool shadowMapIsThisFrames = false;

  bool shadowMapHolds(const CameraView& view) const {
    if (!shadowKept || !sameMatrix(shadowViewProj, view.shadowViewProj) ||
        shadowHolds.size() != view.shadowCasters.size()) {
      return false;
    }
    for (std::size_t i = 0; i < shadowHolds.size(); ++i) {
      const DrawnCaster& held = shadowHolds[i];
      const PlacedRenderer& caster = *view.shadowCasters[i];
      if (held.mesh != caster.mesh || held.version != caster.mesh->version() ||
          held.indices != caster.mesh->indices().size() || !sameMatrix(held.model, caster.model)) {
        return false;
      }
    }
    return true;
  }

  void rememberShadowMap(const CameraView& view) {
    shadowViewProj = view.shadowViewProj;
    shadowHolds.clear();
    for (const PlacedRenderer* caster : view.shadowCasters) {
      shadowHolds.push_back(
          {caster->mesh, caster->mesh->version(), caster->mesh->indices().size(), caster->model});
    }
    shadowKept = true;
  }
  int screenWidth = 1;
  int screenHeight = 1;
  // The share of the screen's resolution the scene is drawn at this frame.
  float sceneScale = 1;
  CameraView view;

  // The cameras drawing onto the screen draw here instead when the scene is drawn at less than
  // the screen's resolution, or has its edges smoothed on the way to the screen. `color` is a
  // texture, for the smoothing to read; the smoothed picture, when it still has to be
  // stretched, goes into `smoothedColor`.
  struct ScaledScreen {
    // The colour is a texture, stretched over the screen; the depth a renderbuffer.
    GLuint framebuffer = 0, color = 0, depth = 0;
    GLuint smoothedFramebuffer = 0, smoothedColor = 0;
    int width = 0, height = 0;
    // This frame's size, whether its edges are smoothed, whether a camera drew into it, and
    // whether it still needs clearing.
    int wantedWidth = 0, wantedHeight = 0;
    bool smoothed = false;
    bool used = false;
    bool clearPending = false;
  } scaled;
  // Samples a pixel of the window's own framebuffer, and its depth bits, asked at the first
  // frame.
  GLint screenSamples = -1;
  GLint screenDepthBits = 0;
  // Where the last frame's drawing ends.
  GLsync lastFrame = nullptr;
  bool softwareRasteriser = glSoftwareRasteriser();

  ~Scene() {
    releaseScaledScreen();
    glDeleteVertexArrays(1, &dome.vao);
    glDeleteBuffers(1, &dome.vbo);
    glDeleteBuffers(1, &dome.ibo);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &shadowTexture);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteSamplers(1, &filteredSampler);
    glDeleteSamplers(1, &exactSampler);
    glDeleteSync(lastFrame);
    *contextAlive = false;
  }

  // Directions round the viewer, each with its place in an equirectangular panorama; made the
  // first time a panorama is drawn.
  struct SkyDome {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  } dome;

  const SkyDome& skyDome() {
    if (dome.vao) {
      return dome;
    }
    std::vector<float> vertices;
    vertices.reserve(static_cast<std::size_t>((kSkyDomeRings + 1) * (kSkyDomeSegments + 1) * 5));
    for (int ring = 0; ring <= kSkyDomeRings; ++ring) {
      float v = static_cast<float>(ring) / kSkyDomeRings;
      float latitude = (v - 0.5f) * std::numbers::pi_v<float>;
      for (int segment = 0; segment <= kSkyDomeSegments; ++segment) {
        // The seam's column is there twice, at 0 and at 1, so no triangle spans the wrap.
        float u = static_cast<float>(segment) / kSkyDomeSegments;
        float longitude = (u - 0.5f) * 2.0f * std::numbers::pi_v<float>;
        vertices.insert(vertices.end(),
                        {std::cos(latitude) * std::sin(longitude), std::sin(latitude),
                         std::cos(latitude) * std::cos(longitude), u, v});
      }
    }
    std::vector<std::uint16_t> indices;
    const int row = kSkyDomeSegments + 1;
    for (int ring = 0; ring < kSkyDomeRings; ++ring) {
      for (int segment = 0; segment < kSkyDomeSegments; ++segment) {
        auto a = static_cast<std::uint16_t>(ring * row + segment);
        auto b = static_cast<std::uint16_t>(a + 1);
        auto c = static_cast<std::uint16_t>(a + row);
        auto d = static_cast<std::uint16_t>(c + 1);
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    }
    glGenVertexArrays(1, &dome.vao);
    glGenBuffers(1, &dome.vbo);
    glGenBuffers(1, &dome.ibo);
    glBindVertexArray(dome.vao);
    glBindBuffer(GL_ARRAY_BUFFER, dome.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dome.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei kStride = 5 * sizeof(float);
    glEnableVertexAttribArray(kPositionSlot);
    glVertexAttribPointer(kPositionSlot, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(kUvSlot);
    glVertexAttribPointer(kUvSlot, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    dome.indexCount = static_cast<GLsizei>(indices.size());
    return dome;
  }

  // (Re)makes the shadow map at `size`² texels; false when the driver cannot draw into it.
  bool makeShadowMap(int size) {
    glDeleteTextures(1, &shadowTexture);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    shadowSize = size;
    shadowKept = false;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
  }

  GlMesh* meshBuffers(const Mesh& mesh) {
    GpuSlot& slot = mesh.gpu();
    auto* buffers = static_cast<GlMesh*>(slot.resource.get());
    if (buffers && buffers->contextAlive == contextAlive &&
        slot.uploadedVersion == mesh.version()) {
      return buffers;
    }
    if (buffers && buffers->contextAlive == contextAlive &&
        buffers->shapeVersion == mesh.shapeVersion()) {
      // Only the vertices moved: they are written over the buffer they already have.
      glBindBuffer(GL_ARRAY_BUFFER, buffers->vbo);
      glBufferSubData(GL_ARRAY_BUFFER, 0,
                      static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                      mesh.vertices().data());
      slot.uploadedVersion = mesh.version();
      return buffers;
    }
    if (!buffers || buffers->contextAlive != contextAlive) {
      auto made = std::make_unique<GlMesh>();
      made->contextAlive = contextAlive;
      glGenVertexArrays(1, &made->vao);
      glGenBuffers(1, &made->vbo);
      glGenBuffers(1, &made->ibo);
      buffers = made.get();
      slot.resource = std::move(made);
    }
    glBindVertexArray(buffers->vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint slotIndex, GLint size, std::size_t offset) {
      glEnableVertexAttribArray(slotIndex);
      glVertexAttribPointer(slotIndex, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(offset));
    };
    attribute(kPositionSlot, 3, offsetof(Vertex, position));
    attribute(kNormalSlot, 3, offsetof(Vertex, normal));
    attribute(kUvSlot, 2, offsetof(Vertex, uv));
    attribute(kColorSlot, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
    buffers->indexCount = static_cast<GLsizei>(mesh.indices().size());
    buffers->shapeVersion = mesh.shapeVersion();
    slot.uploadedVersion = mesh.version();
    return buffers;
  }

  // The size `target`'s pixels are drawn at this frame.
  void drawnSize(const RenderTexture& target, int& width, int& height) const {
    width = target.width();
    height = target.height();
    if (target.followsRenderScale() && sceneScale < 1.0f) {
      width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * sceneScale)));
      height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * sceneScale)));
    }
  }

  // `forDrawing`: the texture is about to be drawn into, so it is remade at this frame's size
  // if the render scale moved; a draw sampling it shows what it last held, at whatever size.
  GlTexture* renderTarget(RenderTexture& target, bool forDrawing = false) {
    GpuSlot& slot = target.gpu();
    auto* made = static_cast<GlTexture*>(slot.resource.get());
    int width = 0;
    int height = 0;
    drawnSize(target, width, height);
    if (made && made->contextAlive == contextAlive &&
        (!forDrawing || (made->width == width && made->height == height))) {
      return made;
    }
    // A texture first met as a draw's input is made in the middle of drawing something else,
    // which must go on into its own target.
    GLint drawingInto = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawingInto);
    auto texture = std::make_unique<GlTexture>();
    texture->contextAlive = contextAlive;
    texture->levels = target.useMipMap() ? mipLevelsFor(width, height) : 1;
    texture->width = width;
    texture->height = height;
    glGenTextures(1, &texture->texture);
    glBindTexture(GL_TEXTURE_2D, texture->texture);
    glTexStorage2D(GL_TEXTURE_2D, texture->levels, GL_RGBA8, width, height);
    applySampling(target, texture->levels > 1);
    glGenFramebuffers(1, &texture->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, texture->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->texture,
                           0);
    if (target.depthBits() > 0) {
      glGenRenderbuffers(1, &texture->depth);
      glBindRenderbuffer(GL_RENDERBUFFER, texture->depth);
      glRenderbufferStorage(GL_RENDERBUFFER,
                            target.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                            width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                texture->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::error("A render texture of " + std::to_string(width) + "x" + std::to_string(height) +
                 " cannot be drawn into on this driver");
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawingInto));
    made = texture.get();
    slot.resource = std::move(texture);
    slot.uploadedVersion = target.version();
    return made;
  }

  GLuint textureName(const Texture* texture) {
    if (!texture) {
      return whiteTexture;
    }
    if (texture->isRenderTexture()) {
      // Settings of a render texture are fixed, so the const cast only creates it.
      return renderTarget(const_cast<RenderTexture&>(static_cast<const RenderTexture&>(*texture)))
          ->texture;
    }
    GpuSlot& slot = texture->gpu();
    auto* made = static_cast<GlTexture*>(slot.resource.get());
    if (made && made->contextAlive == contextAlive && slot.uploadedVersion == texture->version()) {
      return made->texture;
    }
    if (!made || made->contextAlive != contextAlive) {
      auto fresh = std::make_unique<GlTexture>();
      fresh->contextAlive = contextAlive;
      glGenTextures(1, &fresh->texture);
      made = fresh.get();
      slot.resource = std::move(fresh);
    }
    glBindTexture(GL_TEXTURE_2D, made->texture);
    bool mips = texture->filterMode() != FilterMode::point;
    if (mips) {
      uploadRgbaWithMipLevels(texture->width(), texture->height(), texture->pixels().data());
    } else {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texture->pixels().data());
    }
    applySampling(*texture, mips);
    slot.uploadedVersion = texture->version();
    texture->releasePaintedPixels();
    return made->texture;
  }

  // Binds what `camera` draws into; returns its size.
  void bindTarget(const RenderTexture* target, int& width, int& height) {
    if (target) {
      GlTexture* made = renderTarget(const_cast<RenderTexture&>(*target), true);
      glBindFramebuffer(GL_FRAMEBUFFER, made->framebuffer);
      width = made->width;
      height = made->height;
    } else if (scaled.wantedWidth > 0) {
      bindScaledScreen();
      width = scaled.width;
      height = scaled.height;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      width = screenWidth;
      height = screenHeight;
    }
    glViewport(0, 0, width, height);
  }

  // A picture of the scene to be drawn over the screen, filtered as it is stretched.
  static GLuint stretchableTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
  }

  void bindScaledScreen() {
    if (scaled.width != scaled.wantedWidth || scaled.height != scaled.wantedHeight) {
      releaseScaledScreen();
      scaled.width = scaled.wantedWidth;
      scaled.height = scaled.wantedHeight;
      scaled.color = stretchableTexture(scaled.width, scaled.height);
      glGenRenderbuffers(1, &scaled.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, scaled.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, scaled.width, scaled.height);
      glGenFramebuffers(1, &scaled.framebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, scaled.framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaled.color, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaled.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaled.framebuffer);
    scaled.used = true;
    if (scaled.clearPending) {
      scaled.clearPending = false;
      glViewport(0, 0, scaled.width, scaled.height);
      glDepthMask(GL_TRUE);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }

  // Where the smoothed scene goes before it is stretched over the screen; made at first need.
  void bindSmoothedScreen() {
    if (!scaled.smoothedFramebuffer) {
      scaled.smoothedColor = stretchableTexture(scaled.width, scaled.height);
      glGenFramebuffers(1, &scaled.smoothedFramebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, scaled.smoothedFramebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                             scaled.smoothedColor, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaled.smoothedFramebuffer);
  }

  void releaseScaledScreen() {
    glDeleteFramebuffers(1, &scaled.framebuffer);
    glDeleteTextures(1, &scaled.color);
    glDeleteRenderbuffers(1, &scaled.depth);
    glDeleteFramebuffers(1, &scaled.smoothedFramebuffer);
    glDeleteTextures(1, &scaled.smoothedColor);
    scaled.framebuffer = scaled.color = scaled.depth = 0;
    scaled.smoothedFramebuffer = scaled.smoothedColor = 0;
    scaled.width = scaled.height = 0;
  }

  // The smaller levels of a render texture are made when a draw may read them, not each time
  // it is drawn into: a mirror or a picture shown at its own size or larger never reads them.
  void finishTarget(const RenderTexture* target) {
    if (!target || !target->useMipMap() || !target->autoGenerateMips()) {
      return;
    }
    auto* made = static_cast<GlTexture*>(target->gpu().resource.get());
    if (made && made->levels > 1) {
      made->mipsStale = true;
    }
  }

  // `mayShrink`: the draw may show the texture smaller than it is, reading its smaller levels.
  GLuint sampledTexture(const Texture* texture, bool mayShrink) {
    GLuint name = textureName(texture);
    if (mayShrink && texture && texture->isRenderTexture()) {
      auto* made = static_cast<GlTexture*>(texture->gpu().resource.get());
      if (made->mipsStale) {
        glBindTexture(GL_TEXTURE_2D, made->texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        made->mipsStale = false;
      }
    }
    return name;
  }
};

namespace {

// Draws a view's surfaces, binding each program, material and mesh only when it changes.
class SurfaceDraws {
 public:
  // `targetWidth` and `targetHeight`: the size of the picture drawn into.
  SurfaceDraws(GlBackend::Programs& programs, GlBackend::Scene& scene, int targetWidth,
               int targetHeight, const CameraView& view, RenderStats& stats)
      : programs_(programs),
        scene_(scene),
        targetWidth_(targetWidth),
        targetHeight_(targetHeight),
        view_(view),
        stats_(stats) {
    pointCount_ = static_cast<int>(view.pointLights.size());
    for (int i = 0; i < pointCount_; ++i) {
      const Light& light = *view.pointLights[static_cast<std::size_t>(i)];
      Vec3 at = light.transform().position();
      Color c = linearLight(light.color(), light.intensity());
      pointPositions_[i * 3] = at.x;
      pointPositions_[i * 3 + 1] = at.y;
      pointPositions_[i * 3 + 2] = at.z;
      pointColors_[i * 3] = c.r;
      pointColors_[i * 3 + 1] = c.g;
      pointColors_[i * 3 + 2] = c.b;
      pointRanges_[i] = light.range();
    }
  }

  void draw(const PlacedRenderer& placed) {
    const auto variant = static_cast<std::size_t>(placed.surfaceFeatures);
    GlBackend::Programs::Surface& s = programs_.surfaces[variant];
    if (placed.surfaceFeatures != boundVariant_) {
      if (!linkWhenFirstDrawn(s, placed.surfaceFeatures)) {
        return;
      }
      glUseProgram(s.id);
      if (!prepared_[variant]) {
        prepare(s);
        prepared_[variant] = true;
      }
      boundVariant_ = placed.surfaceFeatures;
      boundMaterial_ = nullptr;
    }
    if (placed.material != boundMaterial_) {
      bindMaterial(s, *placed.material);
      boundMaterial_ = placed.material;
    }
    if (placed.mesh != boundMesh_) {
      GlMesh* buffers = scene_.meshBuffers(*placed.mesh);
      glBindVertexArray(buffers->vao);
      boundMesh_ = placed.mesh;
      boundCount_ = buffers->indexCount;
    }
    glUniformMatrix4fv(s.model, 1, GL_FALSE, placed.model.m);
    glUniformMatrix3fv(s.normalMatrix, 1, GL_FALSE, placed.normalMatrix);
    glDrawElements(GL_TRIANGLES, boundCount_, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += boundCount_ / 3;
  }

  // After another program has drawn (the sky), everything is bound afresh.
  void forgetBindings() {
    boundVariant_ = -1;
    boundMaterial_ = nullptr;
    boundMesh_ = nullptr;
  }

 private:
  // What the whole view shares, given to each surface program the first time it draws here.
  void prepare(const GlBackend::Programs::Surface& s) {
    const EnvironmentSettings& environment = view_.environment;
    glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, view_.viewProj.m);
    glUniformMatrix4fv(s.lightViewProj, 1, GL_FALSE, view_.shadowViewProj.m);
    setVec3(s.sunDirection, view_.sunDirection);
    setColor3(s.sunColor, linearLight(view_.sunColor, view_.sunIntensity));
    glUniform1f(s.shadowStrength, view_.shadowStrength);
    glUniform1f(s.shadowTexel, 1.0f / static_cast<float>(std::max(scene_.shadowSize, 1)));
    setColor3(s.ambientSky, linearLight(environment.ambientSkyColor));
    setColor3(s.ambientGround, linearLight(environment.ambientGroundColor));
    setVec3(s.cameraPosition, view_.cameraPosition);
    setColor3(s.fogColor, environment.skyHorizonColor);
    glUniform1f(s.fogDensity, environment.fogDensity);
    glUniform1i(s.pointCount, pointCount_);
    if (pointCount_ > 0) {
      glUniform3fv(s.pointPosition, pointCount_, pointPositions_);
      glUniform3fv(s.pointColor, pointCount_, pointColors_);
      glUniform1fv(s.pointRange, pointCount_, pointRanges_);
    }
  }

  void bindMaterial(const GlBackend::Programs::Surface& s, const Material& m) {
    glUniform4f(s.color, m.color.r, m.color.g, m.color.b, m.color.a);
    // An unlit surface shows its colour as it is; a lit one adds its glow to the light's amounts.
    setColor3(s.emission,
              boundVariant_ == surface_feature::kUnlit ? m.emission : linearColor(m.emission));
    const auto moved = static_cast<float>(Time::time());
    glUniform4f(s.texScaleOffset, m.textureScale.x, m.textureScale.y,
                m.textureOffset.x + m.textureScroll.x * moved,
                m.textureOffset.y + m.textureScroll.y * moved);
    glUniform4f(s.screenMapping, m.screenMapped ? 1.0f : 0.0f,
                1.0f / static_cast<float>(targetWidth_), 1.0f / static_cast<float>(targetHeight_),
                0.0f);
    // A highlight's strength is given as seen on a dark surface, like the lights'.
    glUniform1f(s.specular, linearFromScreen(m.specular));
    glBindTexture(GL_TEXTURE_2D, scene_.sampledTexture(m.mainTexture.get(), mayShrink(m)));
    glBindSampler(kSurfaceTextureUnit, m.filtered ? scene_.filteredSampler : 0);
  }

  // Whether the draw may read the texture's smaller levels, which a render texture then has
  // made for it. The filtered sampler reads the largest level only, and a texture laid over the
  // screen no larger than the view, at the size it is drawn at this frame, shows each texel on
  // a pixel or more: a floor mirror, which is both, had its levels made every frame for nothing.
  bool mayShrink(const Material& m) const {
    const Texture* texture = m.mainTexture.get();
    if (m.filtered) {
      return false;
    }
    if (!texture || !m.screenMapped) {
      return true;
    }
    int width = texture->width();
    int height = texture->height();
    if (texture->isRenderTexture()) {
      scene_.drawnSize(static_cast<const RenderTexture&>(*texture), width, height);
    }
    return static_cast<float>(width) * std::fabs(m.textureScale.x) >
               static_cast<float>(targetWidth_) ||
           static_cast<float>(height) * std::fabs(m.textureScale.y) >
               static_cast<float>(targetHeight_);
  }

  GlBackend::Programs& programs_;
  GlBackend::Scene& scene_;
  int targetWidth_;
  int targetHeight_;
  const CameraView& view_;
  RenderStats& stats_;
  int pointCount_ = 0;
  float pointPositions_[kMaxViewPointLights * 3];
  float pointColors_[kMaxViewPointLights * 3];
  float pointRanges_[kMaxViewPointLights];
  std::array<bool, surface_feature::kCombinations> prepared_{};
  int boundVariant_ = -1;
  const Material* boundMaterial_ = nullptr;
  const Mesh* boundMesh_ = nullptr;
  GLsizei boundCount_ = 0;
};

}  // namespace

GlBackend::GlBackend() = default;

GlBackend::~GlBackend() {
  scene_.reset();
  programs_.reset();
}

std::unique_ptr<GlBackend> GlBackend::create(std::string& error) {
  std::unique_ptr<GlBackend> backend(new GlBackend());
  backend->programs_ = std::make_unique<Programs>();

  // No program is linked here. Each is linked when something is first drawn with it, so a
  // scene holds only what it draws: linking every surface combination up front held a tenth of
  // a second of the start and tens of megabytes a scene never used, and the plainest surface,
  // once linked here only to try the driver, is one many scenes never draw. An OpenGL ES 3.0
  // context takes its shading language; a program a driver still refuses is named in the log
  // when first wanted, and what it draws is left out.
  backend->scene_ = std::make_unique<Scene>();
  Scene& scene = *backend->scene_;
  glGenVertexArrays(1, &scene.emptyVao);
  glGenTextures(1, &scene.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, scene.whiteTexture);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenSamplers(1, &scene.filteredSampler);
  glSamplerParameteri(scene.filteredSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(scene.filteredSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(scene.filteredSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(scene.filteredSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenSamplers(1, &scene.exactSampler);
  glSamplerParameteri(scene.exactSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(scene.exactSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(scene.exactSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(scene.exactSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  if (!scene.makeShadowMap(kSmallestShadowMapSize)) {
    error = "the shadow map cannot be drawn into on this driver";
    return nullptr;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFrontFace(GL_CW);
  return backend;
}

std::string GlBackend::description() const {
  auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

void GlBackend::beginFrame(int screenWidth, int screenHeight, bool clearScreen, float scale,
                           bool roomToSmooth) {
  Scene& scene = *scene_;
  waitForLastFrame();
  scene.screenWidth = std::max(screenWidth, 1);
  scene.screenHeight = std::max(screenHeight, 1);
  if (scene.screenSamples < 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &scene.screenSamples);
    glGetIntegerv(GL_DEPTH_BITS, &scene.screenDepthBits);
  }
  // A multisampled screen cannot be the target of a stretching copy (GL ES 3 refuses it), so
  // it is always drawn at its full resolution, and its samples already smooth the edges. On
  // any other screen the edges are smoothed on the way to it: always where a GPU draws, where
  // the pass costs next to nothing, and on a software rasteriser, which pays a fifth of a frame
  // and more for it, only while frames have room for it.
  const bool multisampled = scene.screenSamples > 1;
  const bool scaled = scale < 1.0f && !multisampled;
  scene.scaled.smoothed =
      !multisampled && (!scene.softwareRasteriser || roomToSmooth) && edgeSmoothingLinked();
  const float drawnScale = scaled ? scale : 1.0f;
  // A screen without a depth buffer of its own is given the scene drawn aside even at full
  // resolution.
  const bool aside = scaled || scene.scaled.smoothed || scene.screenDepthBits == 0;
  scene.scaled.wantedWidth =
      aside ? std::max(1, static_cast<int>(std::lround(scene.screenWidth * drawnScale))) : 0;
  scene.scaled.wantedHeight =
      aside ? std::max(1, static_cast<int>(std::lround(scene.screenHeight * drawnScale))) : 0;
  scene.sceneScale = drawnScale;
  scene.scaled.used = false;
  scene.scaled.clearPending = clearScreen;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, scene.screenWidth, scene.screenHeight);
  glDepthMask(GL_TRUE);
  scene.wantedShadowSize =
      scaled ? shadowMapSizeFor(scene.scaled.wantedWidth, scene.scaled.wantedHeight)
             : shadowMapSizeFor(scene.screenWidth, scene.screenHeight);
  scene.shadowMapIsThisFrames = false;
  if (clearScreen) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void GlBackend::drawCamera(const Camera& camera, RenderStats& stats) {
  Scene& scene = *scene_;
  CameraView& view = scene.view;
  view.gather(camera, scene.wantedShadowSize);
  // A view drawn into a texture (a mirror, a picture in picture) looks at the same
  // surroundings as the screen's view it serves, so it shades with the map already made this
  // frame: a second map would cost a whole extra pass for a difference nobody sees in a
  // reflection.
  if (view.shadowStrength > 0) {
    if (camera.targetTexture() && scene.shadowMapIsThisFrames) {
      view.shadowViewProj = scene.shadowViewProj;
    } else {
      drawShadowMap(view, stats);
    }
  }
  drawSurfaces(camera, view, stats);
}

void GlBackend::drawShadowMap(const CameraView& view, RenderStats& stats) {
  Scene& scene = *scene_;
  const Programs::Shadow& shadow = programs_->shadow;
  if (!linkedWhenFirstUsed(programs_->shadow, shaders::kShadowVertex, shaders::kShadowFragment)) {
    return;
  }
  if (scene.shadowSize != scene.wantedShadowSize && !scene.makeShadowMap(scene.wantedShadowSize)) {
    Log::error("A shadow map of " + std::to_string(scene.wantedShadowSize) +
               " texels a side cannot be drawn into on this driver");
  }
  scene.shadowMapIsThisFrames = true;
  if (scene.shadowMapHolds(view)) {
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scene.shadowFramebuffer);
  glViewport(0, 0, scene.shadowSize, scene.shadowSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Only the sides turned away from the sun go into the map: an open ground plane facing it
  // then costs nothing (it could shadow nothing above it), and closed meshes keep their lit
  // faces clear of self-shadowing.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kShadowPolygonFactor, kShadowPolygonUnits);
  glUseProgram(shadow.id);
  glUniformMatrix4fv(shadow.lightViewProj, 1, GL_FALSE, view.shadowViewProj.m);
  for (const PlacedRenderer* caster : view.shadowCasters) {
    GlMesh* buffers = scene.meshBuffers(*caster->mesh);
    glBindVertexArray(buffers->vao);
    glUniformMatrix4fv(shadow.model, 1, GL_FALSE, caster->model.m);
    glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.shadowCasters;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  scene.rememberShadowMap(view);
}

void GlBackend::drawSurfaces(const Camera& camera, const CameraView& view, RenderStats& stats) {
  Scene& scene = *scene_;
  const RenderTexture* target = camera.targetTexture().get();
  int width = 0;
  int height = 0;
  scene.bindTarget(target, width, height);
  clearFor(camera, view);

  glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
  glBindTexture(GL_TEXTURE_2D, scene.shadowTexture);
  glActiveTexture(GL_TEXTURE0 + kSurfaceTextureUnit);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  SurfaceDraws draws(*programs_, scene, width, height, view, stats);
  glDisable(GL_BLEND);
  for (const PlacedRenderer* placed : view.opaque) {
    draws.draw(*placed);
  }
  // The sky goes in after the opaque surfaces, only where none was drawn: on a software
  // rasteriser a full-screen pass that is mostly covered again costs a whole frame's fill.
  if (camera.clearFlags() == CameraClearFlags::skybox) {
    drawSky(camera, view);
    draws.forgetBindings();
  }
  if (!view.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const PlacedRenderer* placed : view.transparent) {
      draws.draw(*placed);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glBindSampler(kSurfaceTextureUnit, 0);
  scene.finishTarget(target);
}

void GlBackend::clearFor(const Camera& camera, const CameraView& view) {
  glDepthMask(GL_TRUE);
  Color background = camera.clearFlags() == CameraClearFlags::horizon
                         ? view.environment.skyHorizonColor
                         : camera.backgroundColor();
  switch (camera.clearFlags()) {
    case CameraClearFlags::skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::solidColor:
    case CameraClearFlags::horizon:
      glClearColor(background.r, background.g, background.b, background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::depthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::nothing:
      break;
  }
}

void GlBackend::drawSky(const Camera& camera, const CameraView& view) {
  const Programs::Sky& sky = programs_->sky;
  const EnvironmentSettings& environment = view.environment;
  const bool linked =
      environment.skyTexture
          ? linkedWhenFirstUsed(programs_->panorama, shaders::kSkyDomeVertex,
                                shaders::kSkyPanoramaFragment)
          : linkedWhenFirstUsed(programs_->sky, shaders::kSkyVertex, shaders::kSkyFragment);
  if (!linked) {
    return;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  if (environment.skyTexture) {
    drawPanorama(*environment.skyTexture, environment.skyYaw, view.viewProj);
    return;
  }
  float rotation[9];
  normalMatrixOf(view.cameraRotation, Vec3::one(), rotation);
  glBindSampler(kSurfaceTextureUnit, 0);
  float tangentY = std::tan(camera.drawnFieldOfView() * kDegToRad * 0.5f);
  glUseProgram(sky.id);
  glUniformMatrix3fv(sky.cameraRotation, 1, GL_FALSE, rotation);
  glUniform2f(sky.viewTangents, tangentY * camera.aspect(), tangentY);
  setColor3(sky.topColor, environment.skyTopColor);
  setColor3(sky.horizonColor, environment.skyHorizonColor);
  setColor3(sky.groundColor, environment.groundColor);
  setVec3(sky.sunDirection, view.sunDirection);
  setColor3(sky.sunColor, view.sunColor, view.sunIntensity);
  glUniform1f(sky.sunCosine, environment.sunSize > 0 && view.sun
                                 ? std::cos(environment.sunSize * kDegToRad)
                                 : 1.0f);
  glBindVertexArray(scene_->emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlBackend::drawPanorama(const Texture& panorama, float yawDegrees, const Mat4& viewProj) {
  const Programs::Panorama& sky = programs_->panorama;
  glUseProgram(sky.id);
  glUniformMatrix4fv(sky.viewProj, 1, GL_FALSE, viewProj.m);
  glUniform1f(sky.yaw, yawDegrees / 360.0f);
  glActiveTexture(GL_TEXTURE0 + kSurfaceTextureUnit);
  glBindTexture(GL_TEXTURE_2D, scene_->textureName(&panorama));
  const Scene::SkyDome& dome = scene_->skyDome();
  glBindVertexArray(dome.vao);
  glDrawElements(GL_TRIANGLES, dome.indexCount, GL_UNSIGNED_SHORT, nullptr);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlBackend::blit(const Texture* source, RenderTexture* destination, const Material* material) {
  Scene& scene = *scene_;
  if (!source || source == destination || !copyLinked()) {
    return;
  }
  int width = 0;
  int height = 0;
  scene.textureName(source);
  scene.bindTarget(destination, width, height);
  GLuint sourceName =
      scene.sampledTexture(source, source->width() > width || source->height() > height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glUseProgram(programs_->copy.id);
  Color tint = material ? material->color : Color::white();
  glUniform4f(programs_->copy.color, tint.r, tint.g, tint.b, tint.a);
  glActiveTexture(GL_TEXTURE0 + kSurfaceTextureUnit);
  glBindTexture(GL_TEXTURE_2D, sourceName);
  glBindVertexArray(scene.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  scene.finishTarget(destination);
}

bool GlBackend::readPixels(const RenderTexture* target, PixelImage& image) {
  Scene& scene = *scene_;
  int width = scene.screenWidth;
  int height = scene.screenHeight;
  // The screen is read as shown, interface and all, whatever the scene was drawn at.
  if (target) {
    scene.bindTarget(target, width, height);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return glGetError() == GL_NO_ERROR;
}

// Puts the scene drawn aside onto the screen, stretched when it was drawn at a lower resolution.
void GlBackend::endScene() {
  Scene& scene = *scene_;
  // From here on the screen itself is drawn on.
  scene.scaled.wantedWidth = 0;
  scene.scaled.wantedHeight = 0;
  if (!scene.scaled.used) {
    return;
  }
  scene.scaled.used = false;
  const bool stretched =
      scene.scaled.width != scene.screenWidth || scene.scaled.height != scene.screenHeight;
  GLuint stretchedFrom = scene.scaled.color;
  if (scene.scaled.smoothed) {
    // The stretch after the smoothing, where there is one, is the plain copy it always was.
    if (stretched) {
      scene.bindSmoothedScreen();
      stretchedFrom = scene.scaled.smoothedColor;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    smoothEdges(scene.scaled.color, scene.scaled.width, scene.scaled.height);
    if (!stretched) {
      return;
    }
  }
  // Stretched by drawing it as a texture: a software rasteriser's framebuffer blit compiles
  // shaders of its own for the first frame, and a multisampled window cannot be blitted into.
  if (!copyLinked()) {
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, scene.screenWidth, scene.screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glUseProgram(programs_->copy.id);
  glUniform4f(programs_->copy.color, 1, 1, 1, 1);
  glActiveTexture(GL_TEXTURE0 + kSurfaceTextureUnit);
  glBindTexture(GL_TEXTURE_2D, stretchedFrom);
  glBindSampler(kSurfaceTextureUnit, stretched ? 0 : scene.exactSampler);
  glBindVertexArray(scene.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindSampler(kSurfaceTextureUnit, 0);
  glDepthMask(GL_TRUE);
}

bool GlBackend::copyLinked() {
  return linkedWhenFirstUsed(programs_->copy, shaders::kFullScreenVertex, shaders::kCopyFragment);
}

bool GlBackend::edgeSmoothingLinked() {
  Programs::EdgeSmoothing& smoothing = programs_->smoothing;
  if (smoothing.linked) {
    return smoothing.id != 0;
  }
  smoothing.linked = true;
  std::string error;
  smoothing.id = linkProgram(shaders::kFullScreenVertex, shaders::kEdgeSmoothingFragment, error);
  if (!smoothing.id) {
    Log::warning("The scene goes to the screen without edge smoothing: " + error);
    return false;
  }
  smoothing.texture = glGetUniformLocation(smoothing.id, "uTexture");
  smoothing.texel = glGetUniformLocation(smoothing.id, "uTexel");
  glUseProgram(smoothing.id);
  glUniform1i(smoothing.texture, kSurfaceTextureUnit);
  glUseProgram(0);
  return true;
}

void GlBackend::smoothEdges(unsigned picture, int width, int height) {
  const Programs::EdgeSmoothing& smoothing = programs_->smoothing;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glUseProgram(smoothing.id);
  glUniform2f(smoothing.texel, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0 + kSurfaceTextureUnit);
  glBindSampler(kSurfaceTextureUnit, 0);
  glBindTexture(GL_TEXTURE_2D, picture);
  glBindVertexArray(scene_->emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void GlBackend::beginOverlay() {
  Scene& scene = *scene_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, scene.screenWidth, scene.screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlBackend::finish() {
  glFinish();
}

void GlBackend::endFrame() {
  Scene& scene = *scene_;
  glDeleteSync(scene.lastFrame);
  scene.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// At most one frame is drawn behind the one being built. A software rasteriser otherwise
// takes frame after frame while it is still drawing the ones before, and holds every one it
// has taken, about 10 MiB more at 1280×720; a phone's screen keeps its own frames in step the
// same way. A browser may not be waited on, and keeps its page's frames in step itself.
void GlBackend::waitForLastFrame() {
  Scene& scene = *scene_;
  if (!scene.lastFrame) {
    return;
  }
#if !defined(__EMSCRIPTEN__)
  glClientWaitSync(scene.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestFrameWaitNanoseconds);
#endif
  glDeleteSync(scene.lastFrame);
  scene.lastFrame = nullptr;
}

}  // namespace platform
