#pragma once

// A car stand-in (a plain object with a camera point inside it) and the gameplay camera with
// one camera component, on a fresh engine with a fixed frame time. A disabled level controller
// supplies the gear and the held-button flags the cameras read.

#include <gtest/gtest.h>

#include "game/level/general.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/store/progress.h"

namespace game {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void expectNear(platform::Vec3 actual, platform::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline float yawOf(const platform::Transform& transform) {
  return transform.eulerAngles().y;
}

template <class CameraComponent>
class CameraRigFixture : public ::testing::Test {
 protected:
  platform::Engine engine;
  General* level = nullptr;
  platform::SceneObject* car = nullptr;
  platform::SceneObject* cameraPoint = nullptr;
  platform::SceneObject* cameraObject = nullptr;
  platform::Camera* camera = nullptr;
  CameraComponent* rig = nullptr;

  CameraRigFixture() {
    platform::Progress::reset();
    platform::Log::clear();
    platform::SceneObject& controller = engine.createObject("Controller");
    level = &controller.addComponent<General>();
    level->setEnabled(false);

    car = &engine.createObject("Car");
    car->transform().setPosition({2, 0, 3});
    cameraPoint = &engine.createObject("CameraPoint", &car->transform());
    cameraPoint->transform().setLocalPosition({0, 0.9f, 0});

    cameraObject = &engine.createObject("topCamera");
    cameraObject->transform().setPosition({0, 4, -8});
    camera = &cameraObject->addComponent<platform::Camera>();
    rig = &cameraObject->addComponent<CameraComponent>();
  }

  platform::Transform& cameraTransform() { return cameraObject->transform(); }
  void frame(float seconds = kFrame) { engine.runFrame(seconds); }
};

}  // namespace game
