#pragma once

// Cameras. Every enabled camera renders once a frame, in order of `depth` (lower first), into
// its target texture or onto the screen; a disabled camera renders only when `render()` is
// called. After a camera has rendered, the components on its object that implement
// AfterCameraRender are told (a reflection pass, for instance).
//
// Screen points are in pixels with the origin at the bottom left; their z is the distance in
// front of the camera along its view direction.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/matrix.h"
#include "platform/render/texture.h"

namespace platform {

class Camera;

// For components on a camera's object that act right after that camera has drawn.
class AfterCameraRender {
 public:
  virtual ~AfterCameraRender() = default;
  virtual void onPostRender(Camera& camera) = 0;
};

// `horizon`: the colour of the sky at the horizon, the sky itself not drawn (a view that shows
// the sky too faintly for more to be seen).
enum class CameraClearFlags { skybox, solidColor, depthOnly, nothing, horizon };

class Camera final : public Component {
 public:
  static constexpr float kDefaultFieldOfView = 60.0f;
  static constexpr float kDefaultNearClip = 0.3f;
  static constexpr float kDefaultFarClip = 1000.0f;
  static constexpr int kEveryLayer = -1;

  Camera() { updatable_ = false; }
  ~Camera() override;

  void describeFields(FieldVisitor& fields) override;

  // Vertical field of view, degrees.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // On a picture narrower than this aspect (width over height; 0 for none) the camera shows as
  // much across as it would at this aspect, and more above and below: a phone held upright still
  // sees the whole width of the course.
  float minimumAspect() const { return minimumAspect_; }
  void setMinimumAspect(float aspect) { minimumAspect_ = aspect; }
  // The vertical field of view drawn on the current picture, degrees.
  float drawnFieldOfView() const;
  float nearClipPlane() const { return nearClip_; }
  void setNearClipPlane(float distance) { nearClip_ = distance; }
  float farClipPlane() const { return farClip_; }
  void setFarClipPlane(float distance) { farClip_ = distance; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color) { backgroundColor_ = color; }
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  // Bit n set: objects on layer n are drawn.
  int cullingMask() const { return cullingMask_; }
  void setCullingMask(int mask) { cullingMask_ = mask; }

  // Null renders onto the screen.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
  void setTargetTexture(std::shared_ptr<RenderTexture> texture) {
    targetTexture_ = std::move(texture);
  }

  // Whether surfaces this camera draws are shaded with the sun's shadows (on by default). A faint
  // reflection goes without: there they would not be seen, and each costs a lookup per pixel.
  bool drawsShadows() const { return drawsShadows_; }
  void setDrawsShadows(bool draws) { drawsShadows_ = draws; }

  // The picture is drawn from this far off the camera's position (world units) while its
  // transform, and everything that asks where the camera looks, stays put: a shaken view.
  Vec3 shakeOffset() const { return shakeOffset_; }
  void setShakeOffset(Vec3 offset) { shakeOffset_ = offset; }

  // Takes every setting of `other` (field of view, clip planes, clearing, depth, culling mask,
  // shadows, target texture); keeps its own transform and enabled state.
  void copyFrom(const Camera& other);

  // Renders this camera now, enabled or not, then runs its after-render callbacks.
  void render();

  // The size of what the camera draws into: its target texture, else the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Mat4 projectionMatrix() const;
  Mat4 worldToCameraMatrix() const;
  Vec3 worldToScreenPoint(Vec3 worldPoint) const;
  // As a screen point, in 0..1 across the view.
  Vec3 worldToViewportPoint(Vec3 worldPoint) const;
  Vec3 screenToWorldPoint(Vec3 screenPoint) const;

 protected:
  void awake() override;

 private:
  float fieldOfView_ = kDefaultFieldOfView;
  float minimumAspect_ = 0;
  float nearClip_ = kDefaultNearClip;
  float farClip_ = kDefaultFarClip;
  CameraClearFlags clearFlags_ = CameraClearFlags::skybox;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
  float depth_ = 0;
  int cullingMask_ = kEveryLayer;
  bool drawsShadows_ = true;
  std::shared_ptr<RenderTexture> targetTexture_;
  Vec3 shakeOffset_;
  bool registered_ = false;

  friend class Renderer;
  bool rendering_ = false;
};

}  // namespace platform
