#include "platform/render/gl_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_registry.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

constexpr int kShadowMapSize = 2048;
// Depth of the sun's view box on either side of the shadowed area's centre.
constexpr float kShadowDepthRange = 150.0f;
// Share of the shadow distance ahead of the camera where the shadowed area is centred.
constexpr float kShadowCentreAhead = 0.4f;
constexpr float kShadowPolygonFactor = 2.0f;
constexpr float kShadowPolygonUnits = 4.0f;

constexpr GLuint kPositionSlot = 0;
constexpr GLuint kNormalSlot = 1;
constexpr GLuint kUvSlot = 2;
constexpr GLuint kColorSlot = 3;
constexpr GLint kSurfaceTextureUnit = 0;
constexpr GLint kShadowTextureUnit = 1;

// The parts of the surface program a draw needs; each combination is its own program.
constexpr int kSurfaceUnlit = 1;
constexpr int kSurfaceSpecular = 2;
constexpr int kSurfaceShadows = 4;
constexpr int kSurfacePointLights = 8;
constexpr int kSurfaceVariants = 16;
constexpr const char* kSurfaceDefines[] = {"UNLIT", "SPECULAR", "SHADOWS", "POINT_LIGHTS"};

// An unlit surface ignores every light, so it has one variant only.
bool surfaceVariantBuilt(int variant) {
  return (variant & kSurfaceUnlit) == 0 || variant == kSurfaceUnlit;
}

std::string surfaceFragmentSource(int variant) {
  std::string source = "#version 300 es\n";
  for (int bit = 0; bit < 4; ++bit) {
    if (variant & (1 << bit)) {
      source += std::string("#define ") + kSurfaceDefines[bit] + "\n";
    }
  }
  return source + shaders::kSurfaceFragmentBody;
}

void setColor3(GLint location, Color c, float scale = 1.0f) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

void setVec3(GLint location, Vec3 v) {
  glUniform3f(location, v.x, v.y, v.z);
}

// A plane a·x + d = 0 with `normal` pointing into the view volume.
struct Plane {
  Vec3 normal;
  float d = 0;
};

struct Frustum {
  Plane planes[6];

  static Frustum of(const Mat4& viewProj) {
    Frustum f;
    auto row = [&](int r) {
      return std::array<float, 4>{viewProj.at(r, 0), viewProj.at(r, 1), viewProj.at(r, 2),
                                  viewProj.at(r, 3)};
    };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const std::array<float, 4>* rows[3] = {&r0, &r1, &r2};
    for (int axis = 0; axis < 3; ++axis) {
      for (int side = 0; side < 2; ++side) {
        float sign = side == 0 ? 1.0f : -1.0f;
        const auto& r = *rows[axis];
        Vec3 n{r3[0] + sign * r[0], r3[1] + sign * r[1], r3[2] + sign * r[2]};
        float d = r3[3] + sign * r[3];
        float length = n.length();
        if (length > 0) {
          n = n / length;
          d /= length;
        }
        f.planes[axis * 2 + side] = {n, d};
      }
    }
    return f;
  }

  bool touchesSphere(Vec3 centre, float radius) const {
    for (const Plane& p : planes) {
      if (Vec3::dot(p.normal, centre) + p.d < -radius) {
        return false;
      }
    }
    return true;
  }
};

struct GlMesh final : GpuResource {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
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
  std::shared_ptr<bool> contextAlive;
  ~GlTexture() override {
    if (contextAlive && *contextAlive) {
      glDeleteTextures(1, &texture);
      glDeleteFramebuffers(1, &framebuffer);
      glDeleteRenderbuffers(1, &depth);
    }
  }
};

int mipLevelsFor(int width, int height) {
  int levels = 1;
  for (int size = std::max(width, height); size > 1; size /= 2) {
    ++levels;
  }
  return levels;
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
}

int surfaceVariantOf(const Material& material, bool receivesShadows, float shadowStrength,
                     int pointLights) {
  if (material.unlit) {
    return kSurfaceUnlit;
  }
  int variant = 0;
  if (material.specular > 0) {
    variant |= kSurfaceSpecular;
  }
  if (receivesShadows && shadowStrength > 0) {
    variant |= kSurfaceShadows;
  }
  if (pointLights > 0) {
    variant |= kSurfacePointLights;
  }
  return variant;
}

// The normal matrix of a scale-rotate-translate placement: rotation with the scale undone.
void normalMatrixOf(Quat rotation, Vec3 scale, float out[9]) {
  Vec3 axes[3] = {rotation * Vec3::right(), rotation * Vec3::up(), rotation * Vec3::forward()};
  float scales[3] = {scale.x, scale.y, scale.z};
  for (int column = 0; column < 3; ++column) {
    float inverse = std::fabs(scales[column]) > 1e-8f ? 1.0f / scales[column] : 0.0f;
    for (int row = 0; row < 3; ++row) {
      out[column * 3 + row] = axes[column][row] * inverse;
    }
  }
}

}  // namespace

struct GlBackend::Programs {
  struct Surface {
    GLuint id = 0;
    GLint model, normalMatrix, viewProj, lightViewProj, texScaleOffset, texture, shadowMap, color,
        emission, specular, sunDirection, sunColor, shadowStrength, ambientSky, ambientGround,
        cameraPosition, fogColor, fogDensity, pointCount, pointPosition, pointColor, pointRange,
        screenMapping;
  };
  // By variant (kSurface... bits); id 0 where the combination is not built.
  std::array<Surface, kSurfaceVariants> surfaces{};
  struct Shadow {
    GLuint id = 0;
    GLint model, lightViewProj;
  } shadow;
  struct Sky {
    GLuint id = 0;
    GLint cameraRotation, viewTangents, topColor, horizonColor, groundColor, sunDirection, sunColor,
        sunCosine;
  } sky;
  struct Copy {
    GLuint id = 0;
    GLint texture, color;
  } copy;

  ~Programs() {
    for (const Surface& surface : surfaces) {
      glDeleteProgram(surface.id);
    }
    glDeleteProgram(shadow.id);
    glDeleteProgram(sky.id);
    glDeleteProgram(copy.id);
  }
};

// One mesh renderer placed for this frame.
struct Placed {
  const MeshRenderer* renderer;
  const Mesh* mesh;
  const Material* material;
  Mat4 model;
  float normalMatrix[9];
  Vec3 centre;
  float radius;
  float viewDistance;
  // Which surface program draws it for the camera at hand.
  int surfaceVariant;
};

struct GlBackend::Scene {
  std::shared_ptr<bool> contextAlive = std::make_shared<bool>(true);
  GLuint emptyVao = 0;
  GLuint whiteTexture = 0;
  GLuint shadowTexture = 0;
  GLuint shadowFramebuffer = 0;
  // The sun's view the shadow map holds, and whether it was drawn this frame.
  Mat4 shadowViewProj;
  bool shadowDrawnThisFrame = false;
  int screenWidth = 1;
  int screenHeight = 1;
  Material defaultMaterial;
  std::vector<Placed> placed;
  std::vector<const Placed*> opaque;
  std::vector<const Placed*> transparent;
  std::vector<const Light*> pointLights;

  ~Scene() {
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &shadowTexture);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    *contextAlive = false;
  }

  GlMesh* meshBuffers(const Mesh& mesh) {
    GpuSlot& slot = mesh.gpu();
    auto* buffers = static_cast<GlMesh*>(slot.resource.get());
    if (buffers && buffers->contextAlive == contextAlive &&
        slot.uploadedVersion == mesh.version()) {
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
    slot.uploadedVersion = mesh.version();
    return buffers;
  }

  GlTexture* renderTarget(RenderTexture& target) {
    GpuSlot& slot = target.gpu();
    auto* made = static_cast<GlTexture*>(slot.resource.get());
    if (made && made->contextAlive == contextAlive) {
      return made;
    }
    auto texture = std::make_unique<GlTexture>();
    texture->contextAlive = contextAlive;
    texture->levels = target.useMipMap() ? mipLevelsFor(target.width(), target.height()) : 1;
    glGenTextures(1, &texture->texture);
    glBindTexture(GL_TEXTURE_2D, texture->texture);
    glTexStorage2D(GL_TEXTURE_2D, texture->levels, GL_RGBA8, target.width(), target.height());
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
                            target.width(), target.height());
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                texture->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::error("A render texture of " + std::to_string(target.width()) + "x" +
                 std::to_string(target.height()) + " cannot be drawn into on this driver");
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    bool mips = texture->filterMode() != FilterMode::point;
    if (mips) {
      glGenerateMipmap(GL_TEXTURE_2D);
    }
    applySampling(*texture, mips);
    slot.uploadedVersion = texture->version();
    return made->texture;
  }

  // Binds what `camera` draws into; returns its size.
  void bindTarget(const RenderTexture* target, int& width, int& height) {
    if (target) {
      GlTexture* made = renderTarget(const_cast<RenderTexture&>(*target));
      glBindFramebuffer(GL_FRAMEBUFFER, made->framebuffer);
      width = target->width();
      height = target->height();
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      width = screenWidth;
      height = screenHeight;
    }
    glViewport(0, 0, width, height);
  }

  void finishTarget(const RenderTexture* target) {
    if (!target || !target->useMipMap() || !target->autoGenerateMips()) {
      return;
    }
    auto* made = static_cast<GlTexture*>(target->gpu().resource.get());
    if (made && made->levels > 1) {
      glBindTexture(GL_TEXTURE_2D, made->texture);
      glGenerateMipmap(GL_TEXTURE_2D);
    }
  }
};

GlBackend::GlBackend() = default;

GlBackend::~GlBackend() {
  scene_.reset();
  programs_.reset();
}

std::unique_ptr<GlBackend> GlBackend::create(std::string& error) {
  std::unique_ptr<GlBackend> backend(new GlBackend());
  backend->programs_ = std::make_unique<Programs>();
  Programs& p = *backend->programs_;

  GLuint built = 1;
  for (int variant = 0; variant < kSurfaceVariants && built; ++variant) {
    if (!surfaceVariantBuilt(variant)) {
      continue;
    }
    built = linkProgram(shaders::kSurfaceVertex, surfaceFragmentSource(variant).c_str(), error);
    if (!built) {
      break;
    }
    Programs::Surface& s = p.surfaces[static_cast<std::size_t>(variant)];
    s.id = built;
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
  }
  p.shadow.id = built ? linkProgram(shaders::kShadowVertex, shaders::kShadowFragment, error) : 0;
  p.sky.id = p.shadow.id ? linkProgram(shaders::kSkyVertex, shaders::kSkyFragment, error) : 0;
  p.copy.id = p.sky.id ? linkProgram(shaders::kFullScreenVertex, shaders::kCopyFragment, error) : 0;
  if (!p.copy.id) {
    return nullptr;
  }
  p.shadow.model = glGetUniformLocation(p.shadow.id, "uModel");
  p.shadow.lightViewProj = glGetUniformLocation(p.shadow.id, "uLightViewProj");
  auto skyUniform = [&](const char* name) { return glGetUniformLocation(p.sky.id, name); };
  p.sky.cameraRotation = skyUniform("uCameraRotation");
  p.sky.viewTangents = skyUniform("uViewTangents");
  p.sky.topColor = skyUniform("uTopColor");
  p.sky.horizonColor = skyUniform("uHorizonColor");
  p.sky.groundColor = skyUniform("uGroundColor");
  p.sky.sunDirection = skyUniform("uSunDirection");
  p.sky.sunColor = skyUniform("uSunColor");
  p.sky.sunCosine = skyUniform("uSunCosine");
  p.copy.texture = glGetUniformLocation(p.copy.id, "uTexture");
  p.copy.color = glGetUniformLocation(p.copy.id, "uColor");

  glUseProgram(p.copy.id);
  glUniform1i(p.copy.texture, kSurfaceTextureUnit);
  glUseProgram(0);

  backend->scene_ = std::make_unique<Scene>();
  Scene& scene = *backend->scene_;
  glGenVertexArrays(1, &scene.emptyVao);
  glGenTextures(1, &scene.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, scene.whiteTexture);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &scene.shadowTexture);
  glBindTexture(GL_TEXTURE_2D, scene.shadowTexture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &scene.shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, scene.shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, scene.shadowTexture,
                         0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map cannot be drawn into on this driver";
    return nullptr;
  }
  glClear(GL_DEPTH_BUFFER_BIT);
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

void GlBackend::beginFrame(int screenWidth, int screenHeight, bool clearScreen) {
  Scene& scene = *scene_;
  scene.screenWidth = std::max(screenWidth, 1);
  scene.screenHeight = std::max(screenHeight, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, scene.screenWidth, scene.screenHeight);
  glDepthMask(GL_TRUE);
  scene.shadowDrawnThisFrame = false;
  if (clearScreen) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void GlBackend::drawCamera(const Camera& camera, RenderStats& stats) {
  Scene& scene = *scene_;
  Programs& p = *programs_;
  const RenderRegistry& registry = RenderRegistry::get();

  EnvironmentSettings environment;
  for (const Environment* candidate : registry.environments()) {
    if (!candidate->isDestroyed() && candidate->isActiveAndEnabled()) {
      environment = candidate->settings;
      break;
    }
  }
  const Light* sun = nullptr;
  for (const Light* light : registry.lights()) {
    if (!light->isDestroyed() && light->isActiveAndEnabled() &&
        light->type() == LightType::directional) {
      sun = light;
      break;
    }
  }

  const Vec3 cameraPosition = camera.transform().position();
  const Quat cameraRotation = camera.transform().rotation();
  const Mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Frustum cameraFrustum = Frustum::of(viewProj);

  scene.pointLights.clear();
  for (const Light* light : registry.lights()) {
    if (!light->isDestroyed() && light->isActiveAndEnabled() && light->type() == LightType::point &&
        light->range() > 0 &&
        cameraFrustum.touchesSphere(light->transform().position(), light->range())) {
      scene.pointLights.push_back(light);
    }
  }
  if (scene.pointLights.size() > static_cast<std::size_t>(shaders::kMaxPointLights)) {
    auto nearer = [&](const Light* a, const Light* b) {
      return Vec3::distance(a->transform().position(), cameraPosition) <
             Vec3::distance(b->transform().position(), cameraPosition);
    };
    std::partial_sort(scene.pointLights.begin(),
                      scene.pointLights.begin() + shaders::kMaxPointLights, scene.pointLights.end(),
                      nearer);
    scene.pointLights.resize(shaders::kMaxPointLights);
  }

  // Place every drawable renderer once; the camera and the sun each pick what they see.
  scene.placed.clear();
  for (const MeshRenderer* renderer : registry.meshRenderers()) {
    if (renderer->isDestroyed() || !renderer->isActiveAndEnabled() || !renderer->mesh() ||
        renderer->mesh()->indices().empty()) {
      continue;
    }
    if ((camera.cullingMask() & (1 << renderer->sceneObject().layer())) == 0) {
      continue;
    }
    const Transform& t = renderer->transform();
    Vec3 position = t.position();
    Quat rotation = t.rotation();
    Vec3 scale = t.lossyScale();
    Placed placed{};
    placed.renderer = renderer;
    placed.mesh = renderer->mesh().get();
    placed.material = renderer->material() ? renderer->material().get() : &scene.defaultMaterial;
    placed.model = Mat4::trs(position, rotation, scale);
    normalMatrixOf(rotation, scale, placed.normalMatrix);
    placed.centre = placed.model.transformPoint(placed.mesh->boundsCentre());
    float largestScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    placed.radius = placed.mesh->boundsRadius() * largestScale;
    placed.viewDistance =
        Vec3::dot(placed.centre - cameraPosition, cameraRotation * Vec3::forward());
    scene.placed.push_back(placed);
  }

  const RenderTexture* target = camera.targetTexture().get();

  // The sun's shadow map, fitted around the part of the view nearest the camera. A view drawn
  // into a texture (a mirror, a picture in picture) looks at the same surroundings as the
  // screen's view it serves, so it shades with the map already drawn this frame: a second map
  // would cost a whole extra pass for a difference nobody sees in a reflection.
  Mat4 lightViewProj;
  float shadowStrength = 0;
  bool sunCastsShadows = sun && sun->shadows() && sun->shadowStrength() > 0;
  if (sunCastsShadows && target && scene.shadowDrawnThisFrame) {
    shadowStrength = sun->shadowStrength();
    lightViewProj = scene.shadowViewProj;
  } else if (sunCastsShadows) {
    shadowStrength = sun->shadowStrength();
    Vec3 sunForward = sun->transform().forward();
    Vec3 up = std::fabs(sunForward.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Mat4 lightView = Mat4::view(Vec3::zero(), Quat::lookRotation(sunForward, up));
    float radius = sun->shadowDistance() * (1.0f - kShadowCentreAhead);
    Vec3 centre = cameraPosition +
                  cameraRotation * Vec3::forward() * (sun->shadowDistance() * kShadowCentreAhead);
    Vec3 c = lightView.transformPoint(centre);
    // Whole texels only, so the shadows' edges do not crawl as the camera moves.
    float texel = 2.0f * radius / kShadowMapSize;
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    lightViewProj = Mat4::orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                       c.z - kShadowDepthRange, c.z + kShadowDepthRange) *
                    lightView;
    const Frustum lightFrustum = Frustum::of(lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, scene.shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Only the sides turned away from the sun go into the map: an open ground plane facing
    // it then costs nothing (it could shadow nothing above it), and closed meshes keep their
    // lit faces clear of self-shadowing.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowPolygonFactor, kShadowPolygonUnits);
    glUseProgram(p.shadow.id);
    glUniformMatrix4fv(p.shadow.lightViewProj, 1, GL_FALSE, lightViewProj.m);
    for (const Placed& placed : scene.placed) {
      if (!placed.renderer->castShadows() || placed.material->transparent ||
          !lightFrustum.touchesSphere(placed.centre, placed.radius)) {
        continue;
      }
      GlMesh* buffers = scene.meshBuffers(*placed.mesh);
      glBindVertexArray(buffers->vao);
      glUniformMatrix4fv(p.shadow.model, 1, GL_FALSE, placed.model.m);
      glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats.shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    scene.shadowViewProj = lightViewProj;
    scene.shadowDrawnThisFrame = true;
  }

  int width = 0;
  int height = 0;
  scene.bindTarget(target, width, height);

  glDepthMask(GL_TRUE);
  Color background = camera.backgroundColor();
  switch (camera.clearFlags()) {
    case CameraClearFlags::skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::solidColor:
      glClearColor(background.r, background.g, background.b, background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::depthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::nothing:
      break;
  }

  Vec3 sunDirection = sun ? -sun->transform().forward() : Vec3::up();
  Color sunColor = sun ? sun->color() : Color::black();
  float sunIntensity = sun ? sun->intensity() : 0.0f;

  scene.opaque.clear();
  scene.transparent.clear();
  const int pointCount = static_cast<int>(scene.pointLights.size());
  for (Placed& placed : scene.placed) {
    if (!cameraFrustum.touchesSphere(placed.centre, placed.radius)) {
      continue;
    }
    placed.surfaceVariant = surfaceVariantOf(*placed.material, placed.renderer->receiveShadows(),
                                             shadowStrength, pointCount);
    (placed.material->transparent ? scene.transparent : scene.opaque).push_back(&placed);
  }
  // Grouped by program, then material, then mesh, so each is bound as few times as it can be.
  std::sort(scene.opaque.begin(), scene.opaque.end(), [](const Placed* a, const Placed* b) {
    if (a->surfaceVariant != b->surfaceVariant) {
      return a->surfaceVariant < b->surfaceVariant;
    }
    if (a->material != b->material) {
      return a->material < b->material;
    }
    return a->mesh < b->mesh;
  });
  std::sort(scene.transparent.begin(), scene.transparent.end(),
            [](const Placed* a, const Placed* b) { return a->viewDistance > b->viewDistance; });

  float pointPositions[shaders::kMaxPointLights * 3];
  float pointColors[shaders::kMaxPointLights * 3];
  float pointRanges[shaders::kMaxPointLights];
  for (int i = 0; i < pointCount; ++i) {
    const Light& light = *scene.pointLights[static_cast<std::size_t>(i)];
    Vec3 at = light.transform().position();
    Color c = light.color();
    pointPositions[i * 3] = at.x;
    pointPositions[i * 3 + 1] = at.y;
    pointPositions[i * 3 + 2] = at.z;
    pointColors[i * 3] = c.r * light.intensity();
    pointColors[i * 3 + 1] = c.g * light.intensity();
    pointColors[i * 3 + 2] = c.b * light.intensity();
    pointRanges[i] = light.range();
  }
  // What the whole view shares, given to each surface program the first time it draws here.
  auto prepareSurface = [&](const Programs::Surface& s) {
    glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(s.lightViewProj, 1, GL_FALSE, lightViewProj.m);
    setVec3(s.sunDirection, sunDirection);
    setColor3(s.sunColor, sunColor, sunIntensity);
    glUniform1f(s.shadowStrength, shadowStrength);
    setColor3(s.ambientSky, environment.ambientSkyColor);
    setColor3(s.ambientGround, environment.ambientGroundColor);
    setVec3(s.cameraPosition, cameraPosition);
    setColor3(s.fogColor, environment.skyHorizonColor);
    glUniform1f(s.fogDensity, environment.fogDensity);
    glUniform1i(s.pointCount, pointCount);
    if (pointCount > 0) {
      glUniform3fv(s.pointPosition, pointCount, pointPositions);
      glUniform3fv(s.pointColor, pointCount, pointColors);
      glUniform1fv(s.pointRange, pointCount, pointRanges);
    }
  };
  std::array<bool, kSurfaceVariants> prepared{};
  glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
  glBindTexture(GL_TEXTURE_2D, scene.shadowTexture);
  glActiveTexture(GL_TEXTURE0 + kSurfaceTextureUnit);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  // The sky goes in after the opaque surfaces, only where none was drawn: on a software
  // rasteriser a full-screen pass that is mostly covered again costs a whole frame's fill.
  auto drawSky = [&] {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(p.sky.id);
    float rotation[9];
    normalMatrixOf(cameraRotation, Vec3::one(), rotation);
    glUniformMatrix3fv(p.sky.cameraRotation, 1, GL_FALSE, rotation);
    float tangentY = std::tan(camera.fieldOfView() * kDegToRad * 0.5f);
    glUniform2f(p.sky.viewTangents, tangentY * camera.aspect(), tangentY);
    setColor3(p.sky.topColor, environment.skyTopColor);
    setColor3(p.sky.horizonColor, environment.skyHorizonColor);
    setColor3(p.sky.groundColor, environment.groundColor);
    setVec3(p.sky.sunDirection, sunDirection);
    setColor3(p.sky.sunColor, sunColor, sunIntensity);
    glUniform1f(p.sky.sunCosine,
                environment.sunSize > 0 && sun ? std::cos(environment.sunSize * kDegToRad) : 1.0f);
    glBindVertexArray(scene.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  };

  int boundVariant = -1;
  const Material* boundMaterial = nullptr;
  const Mesh* boundMesh = nullptr;
  GLsizei boundCount = 0;
  auto draw = [&](const Placed& placed) {
    const auto& s = p.surfaces[static_cast<std::size_t>(placed.surfaceVariant)];
    if (placed.surfaceVariant != boundVariant) {
      glUseProgram(s.id);
      if (!prepared[static_cast<std::size_t>(placed.surfaceVariant)]) {
        prepareSurface(s);
        prepared[static_cast<std::size_t>(placed.surfaceVariant)] = true;
      }
      boundVariant = placed.surfaceVariant;
      boundMaterial = nullptr;
    }
    if (placed.material != boundMaterial) {
      const Material& m = *placed.material;
      glUniform4f(s.color, m.color.r, m.color.g, m.color.b, m.color.a);
      setColor3(s.emission, m.emission);
      glUniform4f(s.texScaleOffset, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                  m.textureOffset.y);
      glUniform4f(s.screenMapping, m.screenMapped ? 1.0f : 0.0f,
                  1.0f / static_cast<float>(camera.pixelWidth()),
                  1.0f / static_cast<float>(camera.pixelHeight()), 0.0f);
      glUniform1f(s.specular, m.specular);
      glBindTexture(GL_TEXTURE_2D, scene.textureName(m.mainTexture.get()));
      boundMaterial = placed.material;
    }
    if (placed.mesh != boundMesh) {
      GlMesh* buffers = scene.meshBuffers(*placed.mesh);
      glBindVertexArray(buffers->vao);
      boundMesh = placed.mesh;
      boundCount = buffers->indexCount;
    }
    glUniformMatrix4fv(s.model, 1, GL_FALSE, placed.model.m);
    glUniformMatrix3fv(s.normalMatrix, 1, GL_FALSE, placed.normalMatrix);
    glDrawElements(GL_TRIANGLES, boundCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += boundCount / 3;
  };

  glDisable(GL_BLEND);
  for (const Placed* placed : scene.opaque) {
    draw(*placed);
  }
  if (camera.clearFlags() == CameraClearFlags::skybox) {
    drawSky();
    boundVariant = -1;
    boundMaterial = nullptr;
    boundMesh = nullptr;
  }
  if (!scene.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Placed* placed : scene.transparent) {
      draw(*placed);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  scene.finishTarget(target);
}

void GlBackend::blit(const Texture* source, RenderTexture* destination, const Material* material) {
  Scene& scene = *scene_;
  if (!source || source == destination) {
    return;
  }
  GLuint sourceName = scene.textureName(source);
  int width = 0;
  int height = 0;
  scene.bindTarget(destination, width, height);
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
  int width = 0;
  int height = 0;
  scene.bindTarget(target, width, height);
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return glGetError() == GL_NO_ERROR;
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

}  // namespace platform
