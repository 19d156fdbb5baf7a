#pragma once

// A mirror floor. Placed on a camera object, it renders the view of `MainCamera` mirrored in
// the plane of `PlaneSurface` into a half-size render texture (drawn at half the scene's own
// resolution when the scene is drawn at less than the screen's) right after that camera has
// drawn, then copies it through `Mat`. The mirrored view is cleared to the horizon's colour, not
// the sky, and drawn without shadows: the mirror is too faint to show either. The mirror is the
// plane through the world origin with the surface's orientation (its local y axis is the normal):
// floors at height 0 mirror right.
//
// A scene may supply the destination of the copy; where it does not, a see-through layer laid
// over the floor shows the mirrored view itself, tinted as the copy through `Mat` would be, so
// each pixel of the floor shows faintly what the mirror shows there while the floor keeps its
// own look. The
// mirror is kept faint so the car's outline stays the clearest thing on a small screen, and
// nothing is copied over the screen, which would hide the game behind the mirrored view.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace game {

class ReflectionManager final : public platform::Component, public platform::AfterCameraRender {
 public:
  static constexpr float kTextureScale = 0.5f;
  static constexpr int kDepthBits = 24;
  static constexpr int kAnisoLevel = 0;
  static constexpr const char* kReflectionCameraName = "ReflectionCamera";
  // The mirrored camera is turned by looking, not by a mirroring matrix, so its picture is the
  // mirror image flipped left to right: the floor reads it flipped back.
  static constexpr platform::Vec2 kFloorTextureScale{-1, 1};
  static constexpr platform::Vec2 kFloorTextureOffset{1, 0};
  // How strongly the floor shows the mirrored scene: a polished car-park floor, not a lake.
  static constexpr float kMirrorOpacity = 0.15f;
  static constexpr const char* kFloorMirrorName = "FloorMirror";
  // What stands on this layer is left out of the mirror: the town round a course, which the
  // faint mirror would show at the cost of drawing it all a second time.
  static constexpr int kUnmirroredLayer = 13;

  struct TextureSize {
    int width = 0;
    int height = 0;
  };
  // Half the screen, each side truncated to whole pixels.
  static TextureSize textureSizeFor(int screenWidth, int screenHeight);

  struct Pose {
    platform::Vec3 position;
    platform::Vec3 forward;
    platform::Vec3 up;
  };
  // The camera pose mirrored in the plane of `plane` through the world origin.
  static Pose mirrored(const platform::Transform& plane, const Pose& pose);

  platform::Ref<platform::Camera> MainCamera;
  platform::Ref<platform::SceneObject> PlaneSurface;
  std::shared_ptr<platform::Material> Mat;

  void describeFields(platform::FieldVisitor& fields) override;

  void RenderReflection();
  void onPostRender(platform::Camera& camera) override;

  platform::SceneObject* reflectionCamera() const { return ReflectionCamera.get(); }
  const std::shared_ptr<platform::RenderTexture>& renderTexture() const { return m_rendertexture; }
  // Where the floor shows the reflection when the scene supplies no destination.
  const std::shared_ptr<platform::RenderTexture>& floorTexture() const { return floorTexture_; }
  // The layer over the floor that shows it; null when the surface has no mesh to lay it on.
  platform::SceneObject* floorMirror() const { return floorMirror_.get(); }

 protected:
  void start() override;

 private:
  std::shared_ptr<platform::RenderTexture> makeTexture() const;
  void showOnFloor();
  void tintFloorLook();

  platform::Ref<platform::SceneObject> ReflectionCamera;
  std::shared_ptr<platform::RenderTexture> m_rendertexture;
  std::shared_ptr<platform::RenderTexture> Final;
  std::shared_ptr<platform::RenderTexture> floorTexture_;
  platform::Ref<platform::SceneObject> floorMirror_;
  std::shared_ptr<platform::Material> floorLook_;
};

}  // namespace game
