#pragma once

// Private to the renderer: what one camera sees this frame, gathered from the scene without
// touching GL. The back end draws a gathered view in two passes: the sun's shadow map from
// `shadowCasters`, then the surfaces from `opaque` and `transparent`.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/environment.h"
#include "platform/render/matrix.h"

namespace platform {

class Camera;
class Light;
class Material;
class Mesh;
class MeshRenderer;

inline constexpr int kMaxViewPointLights = 8;

// Which parts of the surface program a draw needs; each combination is its own program.
namespace surface_feature {
inline constexpr int kUnlit = 1;
inline constexpr int kSpecular = 2;
inline constexpr int kShadows = 4;
inline constexpr int kPointLights = 8;
// Leaves and wire mesh; never with water, never shiny.
inline constexpr int kCutout = 16;
// Rippled water; always shiny.
inline constexpr int kWater = 32;
// Sun and sky light worked out at the vertices: only without specular, shadows, point lights
// or water, and only for materials that ask for it (meshes of flat faces).
inline constexpr int kVertexLit = 64;
inline constexpr int kCombinations = 128;
}  // namespace surface_feature

// A plane n·x + d = 0 with `normal` pointing into the volume it bounds.
struct Plane {
  Vec3 normal;
  float d = 0;
};

struct Frustum {
  Plane planes[6];

  static Frustum of(const Mat4& viewProj);
  bool touchesSphere(Vec3 centre, float radius) const;
};

// One mesh renderer placed for this frame.
struct PlacedRenderer {
  const MeshRenderer* renderer;
  const Mesh* mesh;
  const Material* material;
  Mat4 model;
  float normalMatrix[9];
  Vec3 centre;
  float radius;
  float viewDistance;
  // Wide and thin: it shadows only what lies under it, and what stands on it hides part of it.
  bool floor;
  // surface_feature bits: which surface program draws it for this camera.
  int surfaceFeatures;
};

struct CameraView {
  EnvironmentSettings environment;
  // Null when the scene has no enabled directional light.
  const Light* sun = nullptr;
  Vec3 sunDirection = Vec3::up();
  Color sunColor = Color::black();
  float sunIntensity = 0;

  Vec3 cameraPosition;
  Quat cameraRotation;
  Mat4 viewProj;
  Frustum frustum;

  // Enabled point lights reaching into the view, nearest first when there are too many.
  std::vector<const Light*> pointLights;

  // 0 when the sun casts no shadow. The sun's view box fitted around the near part of the
  // view, and what inside it casts into the map.
  float shadowStrength = 0;
  Mat4 shadowViewProj;
  std::vector<const PlacedRenderer*> shadowCasters;

  // Every drawable renderer on a layer the camera draws, seen or not.
  std::vector<PlacedRenderer> placed;
  // What the camera sees: opaque grouped by program, material, then mesh so each is bound as
  // few times as it can be, floors after everything else; transparent from far to near.
  std::vector<const PlacedRenderer*> opaque;
  std::vector<const PlacedRenderer*> transparent;

  // Gathers `camera`'s view of the scene into this, reusing its storage.
  void gather(const Camera& camera, int shadowMapSize);

 private:
  void gatherLights();
  void placeRenderers(const Camera& camera);
  void fitShadows(int shadowMapSize);
  void sortVisible();
};

// The normal matrix of a scale-rotate-translate placement: rotation with the scale undone.
void normalMatrixOf(Quat rotation, Vec3 scale, float out[9]);

}  // namespace platform
