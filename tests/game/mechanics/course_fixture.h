/*
 * Loads a course scene into the engine, finds the level and the car in it, and lets a test drive
 * by setting the level's control flags and running frames. load() has to come first, because it
 * fills the level and car pointers that the driving and reading helpers dereference. A test then
 * alternates between setting a control and waiting on a condition.
 */
#pragma once

// A test course from tests/game/mechanics/fixtures, built with every component the executable
// registers and driven with the real car prefab: frames of exactly one physics step.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/level/general.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "tests/game/shipped_scene.h"

namespace game::testing {

class CourseFixture : public ::testing::Test, protected ShippedScene {
 protected:
  static constexpr float kStep = platform::kFixedStepSeconds;

  General* level = nullptr;
  CarController* car = nullptr;

  CourseFixture() { platform::Log::clear(); }

  // A failed ASSERT leaves only this function, not the test that called it.
  void load(const std::string& course) {
    ASSERT_TRUE(loader.loadFile(
        engine, std::string(TIGHT_SPOT_SOURCE_DIR "/tests/game/mechanics/fixtures/") + course))
        << (platform::Log::lines().empty() ? "" : platform::Log::lines().back().text);
    step();
    level = General::Instance.get().get();
    car = engine.findObjectOfType<CarController>();
    ASSERT_TRUE(level && car);
  }

  void step(int count = 1) { engine.runFrames(count, kStep); }
  // Adding 0.5 before the cast rounds to the nearest whole frame instead of cutting down.
  void seconds(double s) { step(static_cast<int>(s / kStep + 0.5)); }
  double gameTime() const { return engine.time().time; }
  // Game seconds until `done` holds, or -1 after `limit`.
  double secondsUntil(const std::function<bool()>& done, double limit = 30) {
    double from = gameTime();
    // The condition is tested before the first frame, so one that already holds returns 0. Callers
    // that assert a result above 0 therefore also demand that it did not hold at the start.
    while (!done()) {
      if (gameTime() - from > limit) {
        return -1;
      }
      step();
    }
    return gameTime() - from;
  }
  platform::Vec3 carAt() const { return car->transform().position(); }
  float carSpeed() const { return car->thisrb->velocity().length(); }
  template <class T>
  T& the(const std::string& path) {
    platform::SceneObject* object = engine.find(path);
    EXPECT_TRUE(object) << path;
    T* found = object ? object->getComponent<T>() : nullptr;
    EXPECT_TRUE(found) << path;
    return *found;
  }
  void accelerate(bool on) { level->Accelerate = on; }
  void brake(bool on) { level->Brake = on; }
};

}  // namespace game::testing
