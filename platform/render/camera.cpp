/*
 * Keeps a camera's settings and turns them into the matrices and point conversions used to draw
 * and pick. A camera enters RenderRegistry when it awakes and leaves it when destroyed. The
 * projection and the point conversions share drawnFieldOfView() and aspect(), which follow the
 * current target texture or screen, so results change with the picture's size and nothing is
 * cached.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

namespace platform {
namespace {

// A field of view of 0 or 180 has no picture.
constexpr float kSmallestFieldOfView = 0.01f;
constexpr float kLargestFieldOfView = 179.0f;

}  // namespace

Camera::~Camera() {
  // A camera that never awoke was never added, so there is nothing to remove.
  if (registered_) {
    RenderRegistry::get().remove(this);
  }
}

void Camera::awake() {
  if (!registered_) {
    registered_ = true;
    RenderRegistry::get().add(this);
  }
}

void Camera::describeFields(FieldVisitor& fields) {
  fields("fieldOfView", fieldOfView_);
  fields("nearClipPlane", nearClip_);
  fields("farClipPlane", farClip_);
  // The names stand in the same order as the values of CameraClearFlags; keep the two in step.
  fields("clearFlags", clearFlags_, {"skybox", "solidColor", "depthOnly", "nothing", "horizon"});
  fields("backgroundColor", backgroundColor_);
  fields("depth", depth_);
  fields("cullingMask", cullingMask_);
  fields("minimumAspect", minimumAspect_);
}

void Camera::setFieldOfView(float degrees) {
  fieldOfView_ = mathf::clamp(degrees, kSmallestFieldOfView, kLargestFieldOfView);
}

float Camera::drawnFieldOfView() const {
  float shown = aspect();
  if (minimumAspect_ <= 0 || shown >= minimumAspect_) {
    return fieldOfView_;
  }
  // Widening the tangent, not the angle, keeps the width exact: 60 degrees with a minimum aspect
  // of 1.6 on a picture of 0.8 doubles 0.577 to 1.155, about 98 degrees.
  float halfTangent = std::tan(fieldOfView_ * kDegToRad * 0.5f) * minimumAspect_ / shown;
  return mathf::clamp(2.0f * std::atan(halfTangent) / kDegToRad, kSmallestFieldOfView,
                      kLargestFieldOfView);
}

void Camera::copyFrom(const Camera& other) {
  fieldOfView_ = other.fieldOfView_;
  minimumAspect_ = other.minimumAspect_;
  nearClip_ = other.nearClip_;
  farClip_ = other.farClip_;
  clearFlags_ = other.clearFlags_;
  backgroundColor_ = other.backgroundColor_;
  depth_ = other.depth_;
  cullingMask_ = other.cullingMask_;
  drawsShadows_ = other.drawsShadows_;
  // Both cameras then share one texture. The shake offset is not copied.
  targetTexture_ = other.targetTexture_;
}

void Camera::render() {
  if (Renderer* renderer = Renderer::current()) {
    renderer->renderCamera(*this);
  }
}

int Camera::pixelWidth() const {
  return targetTexture_ ? targetTexture_->width() : Screen::width();
}

int Camera::pixelHeight() const {
  return targetTexture_ ? targetTexture_->height() : Screen::height();
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::projectionMatrix() const {
  return Mat4::perspective(drawnFieldOfView(), aspect(), nearClip_, farClip_);
}

Mat4 Camera::worldToCameraMatrix() const {
  // Leaves the shake offset out, so converted points hold still while the picture shakes;
  // CameraView::gather adds it for drawing.
  return Mat4::view(transform().position(), transform().rotation());
}

Vec3 Camera::worldToViewportPoint(Vec3 worldPoint) const {
  Vec3 inCamera = worldToCameraMatrix().transformPoint(worldPoint);
  Mat4 projection = projectionMatrix();
  Vec3 ndc = projection.transformPoint(inCamera);
  // z is the distance in front of the camera, not the projected depth, which lets
  // screenToWorldPoint undo the conversion.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, inCamera.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 worldPoint) const {
  Vec3 viewport = worldToViewportPoint(worldPoint);
  return {viewport.x * static_cast<float>(pixelWidth()),
          viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screenPoint) const {
  float ndcX = screenPoint.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  float ndcY = screenPoint.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  // Half the view's height at distance 1; it grows in proportion to z. On 800 by 600 at 60
  // degrees, the point (800, 300, 10) lies about 7.7 to the right, 0 up and 10 ahead.
  float halfHeight = std::tan(drawnFieldOfView() * kDegToRad * 0.5f);
  Vec3 inCamera{ndcX * halfHeight * aspect() * screenPoint.z, ndcY * halfHeight * screenPoint.z,
                screenPoint.z};
  return transform().position() + transform().rotation() * inCamera;
}

}  // namespace platform
