#pragma once

// A car from its shipped prefab on a flat floor, with a level controller to hold the pedals and
// a registry to count failed attempts. Fresh engine, store and log for each test; frames of
// exactly one physics step.

#include <gtest/gtest.h>

#include <string>

#include "game/level/general.h"
#include "game/state/game_manager.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/prefab.h"
#include "tests/game/shipped_scene.h"

namespace game::testing {

inline constexpr float kStep = platform::kFixedStepSeconds;

class CarFixture : public ::testing::Test, protected ShippedScene {
 protected:
  General* level = nullptr;
  GameManager* manager = nullptr;
  CarController* car = nullptr;
  platform::BoxCollider* floor = nullptr;

  CarFixture() {
    platform::Log::clear();
    manager = &engine.createObject("GameManager").addComponent<GameManager>();
    level = &engine.createObject("General").addComponent<General>();
    platform::SceneObject& ground = engine.createObject("Floor");
    ground.setTag("Floor");
    ground.transform().setPosition({0, -0.5f, 0});
    floor = &ground.addComponent<platform::BoxCollider>();
    floor->setSize({200, 1, 200});
  }

  // Places the car and lets it settle on its springs.
  void spawn(const std::string& name, platform::Vec3 at = {0, 0, 0}, float settleSeconds = 1.0f) {
    auto prefab = platform::AssetLibrary::load<platform::Prefab>(name);
    ASSERT_TRUE(prefab) << name;
    platform::SceneObject* object =
        platform::instantiate(*prefab, nullptr, at, platform::Quat::identity());
    ASSERT_TRUE(object);
    car = object->getComponent<CarController>();
    ASSERT_TRUE(car);
    seconds(settleSeconds);
  }

  void step(int count = 1) { engine.runFrames(count, kStep); }
  void seconds(float s) { step(static_cast<int>(s / kStep + 0.5f)); }

  platform::WheelCollider& wheel(int index) {
    platform::Ref<platform::WheelCollider> wheels[] = {car->frontWheel, car->frontWheel2,
                                                       car->rearWheel, car->rearWheel2};
    return *wheels[index];
  }
  float speed() { return car->thisrb->velocity().length(); }
};

}  // namespace game::testing
