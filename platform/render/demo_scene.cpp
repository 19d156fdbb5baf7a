/*
 * Builds a fixed scene from built-in meshes and materials, sending each drawn shape through one
 * helper that creates the object, sets its transform and gives it a MeshRenderer. The bay
 * constants lay out the row, centred on x = 0 between z = 5 and z = 10. The camera comes last,
 * with a component that moves it at every update.
 */
#include "platform/render/demo_scene.h"

#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace platform {
namespace {

constexpr float kOrbitDegreesPerSecond = 8.0f;
constexpr float kOrbitRadius = 16.0f;
constexpr float kOrbitHeight = 7.0f;
constexpr int kBayCount = 7;
constexpr float kBayWidth = 2.6f;
constexpr float kBayLength = 5.0f;
constexpr float kLineWidth = 0.15f;
// The ground reaches far enough to melt into the haze at the horizon.
constexpr float kGroundScale = 40.0f;
// Height of flat paint above the ground at y = 0; at the same height the two would compete for the
// same depth and flicker.
constexpr float kPaintLift = 0.005f;

// Circles the camera round the middle of the car park, looking at it.
class DemoOrbit final : public Component {
 protected:
  // Turns one fixed offset about the vertical, so at 8 degrees a second a full round takes 45
  // seconds. The circle is centred on the origin while the look target sits at z = 2, so the
  // horizontal distance to it swings between 14 and 18.
  void update() override {
    angle_ += kOrbitDegreesPerSecond * Time::deltaTime();
    Vec3 offset = Quat::euler(0, angle_, 0) * Vec3{0, kOrbitHeight, -kOrbitRadius};
    transform().setPosition(offset);
    transform().lookAt(Vec3{0, 0.5f, 2});
  }

 private:
  float angle_ = 0;
};

std::shared_ptr<Mesh> mesh(std::string_view name) {
  return AssetLibrary::load<Mesh>(name);
}

std::shared_ptr<Material> material(std::string_view name) {
  return AssetLibrary::load<Material>(name);
}

SceneObject& place(Engine& engine, std::string name, std::shared_ptr<Mesh> shape,
                   std::shared_ptr<Material> look, Vec3 position, Vec3 scale,
                   Vec3 euler = Vec3::zero()) {
  SceneObject& object = engine.createObject(std::move(name));
  object.transform().setPosition(position);
  object.transform().setLocalScale(scale);
  object.transform().setEulerAngles(euler);
  object.addComponent<MeshRenderer>(std::move(shape), std::move(look));
  return object;
}

}  // namespace

Camera& buildDemoScene(Engine& engine) {
  // Must stay ahead of the loads below, which ask for these assets by name.
  registerBuiltInRenderAssets();
  using namespace built_in;

  engine.createObject("Environment").addComponent<Environment>();
  SceneObject& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({50, -35, 0});
  sun.addComponent<Light>(LightType::directional).setIntensity(1.05f);

  // The tiling is changed on a copy, so the library's asphalt keeps its own. The texture scale
  // grows by the same factor as the plane, which keeps each tile's size on the ground.
  auto asphalt = std::make_shared<Material>(*material(kAsphaltMaterial));
  asphalt->textureScale = asphalt->textureScale * kGroundScale;
  place(engine, "Ground", mesh(kPlaneMesh), asphalt, Vec3::zero(), {kGroundScale, 1, kGroundScale});

  const float firstLine = -kBayWidth * kBayCount * 0.5f;
  // Seven bays need eight lines, so the loop includes kBayCount; they run from x = -9.1 to 9.1.
  // Tipped 90 degrees about x, the quad lies flat and its y scale becomes the length along z.
  for (int i = 0; i <= kBayCount; ++i) {
    float x = firstLine + kBayWidth * static_cast<float>(i);
    place(engine, "Bay line " + std::to_string(i), mesh(kQuadMesh), material(kPaintedLineMaterial),
          {x, kPaintLift, 5 + kBayLength * 0.5f}, {kLineWidth, kBayLength, 1}, {90, 0, 0});
  }
  // 3.5 bay widths from the first line is the middle of the fourth bay, x = 0.
  place(engine, "Spot", mesh(kQuadMesh), material(kParkingSpotMaterial),
        {firstLine + kBayWidth * 3.5f, kPaintLift * 2, 5 + kBayLength * 0.5f},
        {kBayWidth - 0.3f, kBayLength - 0.3f, 1}, {90, 0, 0});

  auto red = std::make_shared<Material>(Color{0.85f, 0.12f, 0.1f});
  auto blue = std::make_shared<Material>(Color{0.15f, 0.3f, 0.8f});
  auto orange = std::make_shared<Material>(Color{0.95f, 0.45f, 0.08f});
  auto concrete = std::make_shared<Material>(Color{0.7f, 0.69f, 0.66f});
  auto white = material(kDefaultMaterial);

  // A parked "car" of blocks in two of the bays.
  for (int bay : {1, 5}) {
    // Bays count from 0 and the half reaches the centre: bay 1 gives -9.1 + 2.6 * 1.5 = -5.2, bay
    // 5 gives 5.2.
    float x = firstLine + kBayWidth * (static_cast<float>(bay) + 0.5f);
    auto look = bay == 1 ? red : blue;
    place(engine, "Car body", mesh(kRoundedBoxMesh), look, {x, 0.75f, 7.5f}, {1.8f, 0.8f, 4.2f});
    place(engine, "Car cabin", mesh(kRoundedBoxMesh), look, {x, 1.45f, 7.3f}, {1.6f, 0.65f, 2.2f});
    for (float side : {-1.0f, 1.0f}) {
      for (float end : {-1.0f, 1.0f}) {
        place(engine, "Wheel", mesh(kWheelMesh), white,
              {x + side * 0.85f, 0.36f, 7.5f + end * 1.35f}, {0.72f, 0.72f, 0.72f});
      }
    }
  }
  for (int i = 0; i < 6; ++i) {
    place(engine, "Cone", mesh(kConeMesh), orange,
          {-6.0f + 2.4f * static_cast<float>(i), 0.35f, 1.0f}, {0.4f, 0.7f, 0.4f});
  }
  place(engine, "Barrier", mesh(kBoxMesh), concrete, {0, 0.45f, -2.5f}, {8, 0.9f, 0.5f});
  place(engine, "Pillar", mesh(kCylinderMesh), concrete, {-8, 2, 4}, {0.8f, 4, 0.8f});
  place(engine, "Pillar", mesh(kCylinderMesh), concrete, {8, 2, 4}, {0.8f, 4, 0.8f});

  SceneObject& cameraObject = engine.createObject("Demo Camera");
  // The orbit's pose at angle 0, so its first update carries on from here without a jump.
  cameraObject.transform().setPosition({0, kOrbitHeight, -kOrbitRadius});
  cameraObject.transform().lookAt(Vec3{0, 0.5f, 2});
  Camera& camera = cameraObject.addComponent<Camera>();
  cameraObject.addComponent<DemoOrbit>();
  return camera;
}

}  // namespace platform
