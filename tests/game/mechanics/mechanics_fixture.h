#pragma once

// Small courses built in code for the mechanics tests: a fresh engine, store and log, frames of
// exactly one physics step, a floor, and a stand-in for the car: a dynamic box on the car's
// layer, so the tests run through real physics without the car's driving model.

#include <gtest/gtest.h>

#include <string>

#include "game/level/general.h"
#include "game/state/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/progress.h"

namespace game::testing {

inline constexpr float kStep = platform::kFixedStepSeconds;
inline constexpr int kCarLayer = 10;
inline constexpr int kObstacleLayer = 9;

class MechanicsFixture : public ::testing::Test {
 protected:
  platform::Engine engine;

  MechanicsFixture() {
    platform::Progress::reset();
    platform::Log::clear();
  }

  void step(int count = 1) { engine.runFrames(count, kStep); }
  void seconds(double s) { step(static_cast<int>(s / kStep + 0.5)); }
  double gameTime() const { return engine.time().time; }

  platform::SceneObject& object(const std::string& name, platform::Vec3 position = {},
                                platform::Transform* parent = nullptr) {
    platform::SceneObject& made = engine.createObject(name, parent);
    made.transform().setPosition(position);
    return made;
  }
  platform::BoxCollider& box(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                             int layer = 0, bool trigger = false) {
    platform::SceneObject& made = object(name, position);
    made.setLayer(layer);
    auto& collider = made.addComponent<platform::BoxCollider>();
    collider.setSize(size);
    collider.setTrigger(trigger);
    return collider;
  }
  platform::BoxCollider& floor() {
    platform::BoxCollider& ground = box("Floor", {0, -0.5f, 0}, {100, 1, 100});
    ground.sceneObject().setTag("Floor");
    return ground;
  }
  // The car's stand-in: a 2 x 1 x 4 box body on the car's layer.
  platform::RigidBody& standInCar(platform::Vec3 position, platform::Vec3 size = {2, 1, 4}) {
    platform::BoxCollider& shape = box("StandInCar", position, size, kCarLayer);
    auto& body = shape.sceneObject().addComponent<platform::RigidBody>();
    body.setMass(1200);
    return body;
  }
};

}  // namespace game::testing
