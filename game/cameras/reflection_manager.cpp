#include "game/cameras/reflection_manager.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

namespace game {

void ReflectionManager::describeFields(platform::FieldVisitor& fields) {
  fields("MainCamera", MainCamera);
  fields("PlaneSurface", PlaneSurface);
  fields("Mat", Mat);
}

ReflectionManager::TextureSize ReflectionManager::textureSizeFor(int screenWidth,
                                                                 int screenHeight) {
  return {static_cast<int>(static_cast<float>(screenWidth) * kTextureScale),
          static_cast<int>(static_cast<float>(screenHeight) * kTextureScale)};
}

// The camera position is mirrored as a vector from the world origin, not from the plane's own
// position, so the mirror always passes through the origin.
ReflectionManager::Pose ReflectionManager::mirrored(const platform::Transform& plane,
                                                    const Pose& pose) {
  auto flip = [&plane](platform::Vec3 world) {
    platform::Vec3 local = plane.inverseTransformVector(world);
    local.y = -local.y;
    return plane.transformVector(local);
  };
  return {flip(pose.position), flip(pose.forward), flip(pose.up)};
}

void ReflectionManager::start() {
  platform::SceneObject& object = engine().createObject(kReflectionCameraName);
  object.addComponent<platform::Camera>().setEnabled(false);
  ReflectionCamera = &object;
  m_rendertexture = makeTexture();
  if (!Final) {
    showOnFloor();
  }
}

std::shared_ptr<platform::RenderTexture> ReflectionManager::makeTexture() const {
  TextureSize size = textureSizeFor(platform::Screen::width(), platform::Screen::height());
  auto texture = std::make_shared<platform::RenderTexture>(size.width, size.height, kDepthBits);
  texture->setAnisoLevel(kAnisoLevel);
  texture->setFilterMode(platform::FilterMode::point);
  texture->setUseMipMap(true);
  texture->setAutoGenerateMips(true);
  // Half of what the scene is drawn at, however far the render scale has lowered it.
  texture->setFollowsRenderScale(true);
  return texture;
}

// The layer is a copy of the floor's mesh at the floor's own place: drawn after every opaque
// surface and at the same depth, it blends the mirror over the floor, its grain, lines and
// shadows, without changing the floor's material, which other surfaces may share.
void ReflectionManager::showOnFloor() {
  platform::MeshRenderer* floor =
      PlaneSurface ? PlaneSurface->getComponent<platform::MeshRenderer>() : nullptr;
  if (!floor || !floor->mesh()) {
    return;
  }
  // The layer shows the mirrored view itself: a copy of it would cost a pass over every pixel of
  // it for the same picture.
  floorTexture_ = m_rendertexture;
  auto look = std::make_shared<platform::Material>();
  look->mainTexture = floorTexture_;
  look->screenMapped = true;
  // The half-sized picture is magnified across the floor: filtered, it is a soft reflection
  // in place of a mosaic, while the texture itself keeps its point sampling.
  look->filtered = true;
  look->textureScale = kFloorTextureScale;
  look->textureOffset = kFloorTextureOffset;
  look->unlit = true;  // the mirrored scene was lit when it was drawn
  look->transparent = true;
  look->specular = 0;
  platform::SceneObject& layer =
      engine().createObject(kFloorMirrorName, &PlaneSurface->transform());
  auto& renderer = layer.addComponent<platform::MeshRenderer>(floor->mesh(), look);
  renderer.setCastShadows(false);
  renderer.setReceiveShadows(false);
  floorMirror_ = &layer;
  floorLook_ = look;
  tintFloorLook();
}

// What the copy through `Mat` would have tinted, the layer tints itself.
void ReflectionManager::tintFloorLook() {
  platform::Color tint = Mat ? Mat->color : platform::Color::white();
  floorLook_->color = {tint.r, tint.g, tint.b, tint.a * kMirrorOpacity};
}

void ReflectionManager::onPostRender(platform::Camera&) {
  RenderReflection();
}

void ReflectionManager::RenderReflection() {
  // A floor that is switched off (a level layout not being played) shows no mirror, so the
  // second pass over the scene would be drawn for nothing.
  if (!MainCamera || !PlaneSurface || !ReflectionCamera || !PlaneSurface->activeInHierarchy()) {
    return;
  }
  auto* camera = ReflectionCamera->getComponent<platform::Camera>();
  if (!camera) {
    return;
  }
  camera->copyFrom(*MainCamera);
  camera->setCullingMask(camera->cullingMask() & ~(1 << kUnmirroredLayer));
  // Seen this faintly, the sky in the floor is its horizon's haze and the shadows in it are lost,
  // so neither is drawn a second time.
  camera->setClearFlags(platform::CameraClearFlags::horizon);
  camera->setDrawsShadows(false);
  const platform::Transform& view = MainCamera->transform();
  Pose pose = mirrored(PlaneSurface->transform(), {view.position(), view.forward(), view.up()});
  platform::Transform& mirror = ReflectionCamera->transform();
  mirror.setPosition(pose.position);
  mirror.lookAt(pose.position + pose.forward, pose.up);

  camera->setTargetTexture(m_rendertexture);
  camera->render();

  if (Final) {
    platform::Graphics::blit(m_rendertexture.get(), Final.get(), Mat.get());
    platform::Graphics::blit(Final.get(), nullptr);
  } else if (floorLook_) {
    tintFloorLook();
  }
}

}  // namespace game
