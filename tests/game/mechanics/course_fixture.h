#pragma once

// A test course from tests/game/mechanics/fixtures, built with every component the executable
// registers and driven with the real car prefab: frames of exactly one physics step.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/component_catalogue.h"
#include "game/state/general.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/progress.h"

namespace game::testing {

class CourseFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = platform::kFixedStepSeconds;

  platform::Engine engine;
  platform::ComponentRegistry registry;
  platform::SceneLoader loader{registry};
  General* level = nullptr;
  CarController* car = nullptr;

  CourseFixture() {
    platform::Progress::reset();
    platform::Log::clear();
    platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
    app::registerBuiltInAssets();
    app::registerComponents(registry);
    loader.install(engine);
  }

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
  void seconds(double s) { step(static_cast<int>(s / kStep + 0.5)); }
  double gameTime() const { return engine.time().time; }
  // Game seconds until `done` holds, or -1 after `limit`.
  double secondsUntil(const std::function<bool()>& done, double limit = 30) {
    double from = gameTime();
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
