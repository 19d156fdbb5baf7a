#include "platform/render/camera_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"

namespace platform {
namespace {

// Depth of the sun's view box on either side of the shadowed area's centre.
constexpr float kShadowDepthRange = 150.0f;
// Share of the shadow distance ahead of the camera where the shadowed area is centred.
constexpr float kShadowCentreAhead = 0.4f;
// The map closes around what casts into it in steps of this many metres, so its texels keep
// their size while the same things are in view.
constexpr float kShadowFitStep = 2.0f;
// It closes in only where the casters gather in a small part of the area (a car on show, a row
// of parked cars): on a course, where cones and walls come and go at the edges, a map that
// changed its size with them would make every shadow's edge shimmer.
constexpr float kShadowFitShare = 0.3f;
// A caster this wide and this thin is a floor: it shadows only what lies under it, so the map
// need not reach across all of it.
constexpr float kFloorCasterRadius = 10.0f;
constexpr float kFloorCasterHeight = 0.5f;

// What a renderer without a material is drawn with.
const Material& defaultMaterial() {
  static const Material material;
  return material;
}

bool isLive(const Component& component) {
  return !component.isDestroyed() && component.isActiveAndEnabled();
}

int surfaceFeaturesOf(const Material& material, bool receivesShadows, float shadowStrength,
                      int pointLights) {
  using namespace surface_feature;
  if (material.unlit) {
    return kUnlit;
  }
  int features = 0;
  if (material.water) {
    features |= kWater | kSpecular;
  } else if (material.cutout) {
    features |= kCutout;
  } else if (material.specular > 0) {
    features |= kSpecular;
  }
  if (receivesShadows && shadowStrength > 0) {
    features |= kShadows;
  }
  if (pointLights > 0) {
    features |= kPointLights;
  }
  if (material.vertexLit && (features & (kSpecular | kShadows | kPointLights | kWater)) == 0) {
    features |= kVertexLit;
  }
  return features;
}

bool isFloor(const PlacedRenderer& p) {
  if (p.radius < kFloorCasterRadius) {
    return false;
  }
  Vec3 lo = p.mesh->boundsMin();
  Vec3 hi = p.mesh->boundsMax();
  float bottom = 0, top = 0;
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    float y = p.model.transformPoint(local).y;
    bottom = corner == 0 ? y : std::min(bottom, y);
    top = corner == 0 ? y : std::max(top, y);
  }
  return top - bottom < kFloorCasterHeight;
}

}  // namespace

Frustum Frustum::of(const Mat4& viewProj) {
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

bool Frustum::touchesSphere(Vec3 centre, float radius) const {
  for (const Plane& p : planes) {
    if (Vec3::dot(p.normal, centre) + p.d < -radius) {
      return false;
    }
  }
  return true;
}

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

void CameraView::gather(const Camera& camera, int shadowMapSize) {
  cameraPosition = camera.transform().position();
  cameraRotation = camera.transform().rotation();
  viewProj =
      camera.projectionMatrix() * Mat4::view(cameraPosition + camera.shakeOffset(), cameraRotation);
  frustum = Frustum::of(viewProj);
  gatherLights();
  placeRenderers(camera);
  fitShadows(camera.drawsShadows() ? shadowMapSize : 0);
  sortVisible();
}

void CameraView::gatherLights() {
  const RenderRegistry& registry = RenderRegistry::get();
  environment = Environment::active();
  sun = nullptr;
  for (const Light* light : registry.lights()) {
    if (isLive(*light) && light->type() == LightType::directional) {
      sun = light;
      break;
    }
  }
  sunDirection = sun ? -sun->transform().forward() : Vec3::up();
  sunColor = sun ? sun->color() : Color::black();
  sunIntensity = sun ? sun->intensity() : 0.0f;

  pointLights.clear();
  for (const Light* light : registry.lights()) {
    if (isLive(*light) && light->type() == LightType::point && light->range() > 0 &&
        frustum.touchesSphere(light->transform().position(), light->range())) {
      pointLights.push_back(light);
    }
  }
  if (pointLights.size() > static_cast<std::size_t>(kMaxViewPointLights)) {
    auto nearer = [&](const Light* a, const Light* b) {
      return Vec3::distance(a->transform().position(), cameraPosition) <
             Vec3::distance(b->transform().position(), cameraPosition);
    };
    std::partial_sort(pointLights.begin(), pointLights.begin() + kMaxViewPointLights,
                      pointLights.end(), nearer);
    pointLights.resize(kMaxViewPointLights);
  }
}

// Every drawable renderer is placed once; the camera and the sun each pick what they see.
void CameraView::placeRenderers(const Camera& camera) {
  placed.clear();
  const Vec3 viewForward = cameraRotation * Vec3::forward();
  const Texture* drawnInto = camera.targetTexture().get();
  for (const MeshRenderer* renderer : RenderRegistry::get().meshRenderers()) {
    if (!isLive(*renderer) || !renderer->mesh() || renderer->mesh()->indices().empty()) {
      continue;
    }
    if ((camera.cullingMask() & (1 << renderer->sceneObject().layer())) == 0) {
      continue;
    }
    const Transform& t = renderer->transform();
    Vec3 position = t.position();
    Quat rotation = t.rotation();
    Vec3 scale = t.lossyScale();
    PlacedRenderer p{};
    p.renderer = renderer;
    p.mesh = renderer->mesh().get();
    p.material = renderer->material() ? renderer->material().get() : &defaultMaterial();
    // A surface showing the very picture this view draws (a mirror floor seen by its own
    // mirror's camera) is left out: reading a texture while drawing into it is undefined in GL
    // and refused by WebGL, and a mirror does not show itself.
    if (drawnInto && p.material->mainTexture.get() == drawnInto) {
      continue;
    }
    p.model = Mat4::trs(position, rotation, scale);
    normalMatrixOf(rotation, scale, p.normalMatrix);
    p.centre = p.model.transformPoint(p.mesh->boundsCentre());
    float largestScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    p.radius = p.mesh->boundsRadius() * largestScale;
    p.viewDistance = Vec3::dot(p.centre - cameraPosition, viewForward);
    p.floor = isFloor(p);
    placed.push_back(p);
  }
}

// The sun's shadow map covers the part of the view nearest the camera; a map of no texels
// (a camera drawing no shadows) casts none.
void CameraView::fitShadows(int shadowMapSize) {
  shadowCasters.clear();
  shadowStrength = 0;
  if (shadowMapSize <= 0 || !sun || !sun->shadows() || sun->shadowStrength() <= 0) {
    return;
  }
  shadowStrength = sun->shadowStrength();
  Vec3 sunForward = sun->transform().forward();
  Vec3 up = std::fabs(sunForward.y) > 0.99f ? Vec3::forward() : Vec3::up();
  Mat4 lightView = Mat4::view(Vec3::zero(), Quat::lookRotation(sunForward, up));
  float radius = sun->shadowDistance() * (1.0f - kShadowCentreAhead);
  Vec3 centre = cameraPosition +
                cameraRotation * Vec3::forward() * (sun->shadowDistance() * kShadowCentreAhead);
  Vec3 c = lightView.transformPoint(centre);
  const Frustum viewBox =
      Frustum::of(Mat4::orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                     c.z - kShadowDepthRange, c.z + kShadowDepthRange) *
                  lightView);
  // What casts inside the area, and how far across the sun's view it reaches.
  Vec2 lo{c.x + radius, c.y + radius};
  Vec2 hi{c.x - radius, c.y - radius};
  for (const PlacedRenderer& p : placed) {
    if (!p.renderer->castShadows() || p.material->transparent ||
        !viewBox.touchesSphere(p.centre, p.radius)) {
      continue;
    }
    shadowCasters.push_back(&p);
    if (!p.floor) {
      Vec3 at = lightView.transformPoint(p.centre);
      lo = {std::min(lo.x, at.x - p.radius), std::min(lo.y, at.y - p.radius)};
      hi = {std::max(hi.x, at.x + p.radius), std::max(hi.y, at.y + p.radius)};
    }
  }
  // A car in a showroom gets all of the map's texels.
  float half = radius;
  if (hi.x > lo.x) {
    lo = {std::max(lo.x, c.x - radius), std::max(lo.y, c.y - radius)};
    hi = {std::min(hi.x, c.x + radius), std::min(hi.y, c.y + radius)};
    float reach = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f;
    if (reach < radius * kShadowFitShare) {
      half = std::ceil(reach / kShadowFitStep) * kShadowFitStep;
      c.x = (lo.x + hi.x) * 0.5f;
      c.y = (lo.y + hi.y) * 0.5f;
    }
  }
  // Whole texels only, so the shadows' edges do not crawl as the camera moves.
  float texel = 2.0f * half / static_cast<float>(shadowMapSize);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  shadowViewProj = Mat4::orthographic(c.x - half, c.x + half, c.y - half, c.y + half,
                                      c.z - kShadowDepthRange, c.z + kShadowDepthRange) *
                   lightView;
}

void CameraView::sortVisible() {
  opaque.clear();
  transparent.clear();
  const int pointCount = static_cast<int>(pointLights.size());
  for (PlacedRenderer& p : placed) {
    if (!frustum.touchesSphere(p.centre, p.radius)) {
      continue;
    }
    p.surfaceFeatures =
        surfaceFeaturesOf(*p.material, p.renderer->receiveShadows(), shadowStrength, pointCount);
    (p.material->transparent ? transparent : opaque).push_back(&p);
  }
  // A floor drawn after what stands on it has the pixels hidden under the car, the houses and
  // the trees turned away by the depth test before they are shaded, which a software
  // rasteriser would otherwise light, shadow and haze for nothing.
  std::sort(opaque.begin(), opaque.end(), [](const PlacedRenderer* a, const PlacedRenderer* b) {
    if (a->floor != b->floor) {
      return b->floor;
    }
    if (a->surfaceFeatures != b->surfaceFeatures) {
      return a->surfaceFeatures < b->surfaceFeatures;
    }
    if (a->material != b->material) {
      return a->material < b->material;
    }
    return a->mesh < b->mesh;
  });
  std::sort(transparent.begin(), transparent.end(),
            [](const PlacedRenderer* a, const PlacedRenderer* b) {
              return a->viewDistance > b->viewDistance;
            });
}

}  // namespace platform
