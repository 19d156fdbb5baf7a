// The cameras as the gameplay scene wires them: the chosen car's camera point reaches both
// cameras, the rig follows from behind once the opening flight ends, the touchpad swings it,
// the camera button gives the overhead view, and level 1's lot carries the mirror.

#include <gtest/gtest.h>

#include "game/cameras/camera_control.h"
#include "game/cameras/reflection_manager.h"
#include "game/cameras/top_down_camera.h"
#include "game/cameras/winning_camera.h"
#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/progress.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

using platform::Vec3;

class Scene01CamerasTest : public ::testing::Test, protected ShippedScene {
 protected:
  CameraControl* rig = nullptr;
  platform::SceneObject* camera = nullptr;
  platform::SceneObject* car = nullptr;

  Scene01CamerasTest() {
    // A returning player: level 1's first lesson would hide the touchpad.
    platform::Progress::setInt(keys::kTutorial, 1);
    platform::InputSystem::current().setScreenSize(1280, 720);
  }

  void SetUp() override {
    ASSERT_TRUE(load("Scene01"));
    camera = engine.find("topCamera");
    car = engine.find("CarManager/Vantor");
    rig = camera->getComponent<CameraControl>();
    engine.runFor(4.5);  // the first level's opening: controls after 4 s
  }

  // Looked up through the level controller: the scene finds only active objects by path.
  bool resetButtonShown() { return General::Instance->CameraResetButton->activeSelf(); }
  Vec3 carLocal(Vec3 world) { return car->transform().inverseTransformPoint(world); }
};

TEST_F(Scene01CamerasTest, TheRigFollowsTheCarFromBehindAfterTheOpening) {
  ASSERT_TRUE(rig->enabled());
  platform::Transform* point = car->transform().find("CameraPoint");
  EXPECT_EQ(rig->target.get(), point);
  EXPECT_EQ(rig->cameraPoint.get(), point);
  EXPECT_EQ(camera->getComponent<WinningCamera>()->Target.get(), point);
  EXPECT_EQ(rig->DriveableCar.get(), &car->transform());
  engine.runFor(3);
  Vec3 seen = carLocal(camera->transform().position());
  EXPECT_LT(seen.z, -4) << "behind the car";
  EXPECT_NEAR(seen.x, 0, 0.5f);
  EXPECT_GT(seen.y, 2) << "above it";
  EXPECT_FALSE(resetButtonShown()) << "home view";
}

TEST_F(Scene01CamerasTest, ADragOnTheTouchpadSwingsTheViewAndShowsTheResetButton) {
  auto* pad = engine.find("Controls/Touchpad0")->getComponent<platform::RectTransform>();
  auto corners = pad->worldCorners();
  platform::Vec2 finger{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  auto& feed = platform::InputSystem::current().feed();
  feed.touchDown(0, finger);
  engine.runFrame();
  EXPECT_TRUE(rig->rotatingCamera);
  for (int i = 0; i < 10; ++i) {
    finger.x += 30;
    feed.touchMove(0, finger);
    engine.runFrame();
  }
  feed.touchUp(0, finger);
  engine.runFrame();
  EXPECT_FALSE(rig->rotatingCamera);
  EXPECT_LT(rig->rotVal, -20) << "a third of the width turns it a good way";
  engine.runFor(3);
  EXPECT_TRUE(resetButtonShown());
  Vec3 seen = carLocal(camera->transform().position());
  EXPECT_GT(std::abs(seen.x), 1) << "swung to the side";

  rig->ResetCam();
  engine.runFor(3);
  EXPECT_FALSE(resetButtonShown());
  EXPECT_NEAR(carLocal(camera->transform().position()).x, 0, 0.5f);
}

TEST_F(Scene01CamerasTest, TheCameraButtonGivesTheOverheadViewAndBack) {
  General* level = General::Instance.get().get();
  level->ChangeCamera();
  auto* overhead = camera->getComponent<TopDownCamera>();
  EXPECT_TRUE(overhead->enabled());
  EXPECT_FALSE(rig->enabled());
  engine.runFor(3);
  Vec3 seen = carLocal(camera->transform().position());
  EXPECT_NEAR(seen.x, 0, 0.1f);
  EXPECT_GT(seen.y, 10);
  EXPECT_LT(camera->transform().forward().y, -0.99f) << "straight down";
  level->ChangeCamera();
  EXPECT_TRUE(rig->enabled());
  engine.runFor(3);
  EXPECT_LT(carLocal(camera->transform().position()).z, -4);
}

TEST_F(Scene01CamerasTest, TheLotOfLevelOneCarriesTheMirror) {
  auto* mirror = camera->getComponent<ReflectionManager>();
  ASSERT_TRUE(mirror);
  ASSERT_TRUE(mirror->reflectionCamera());
  EXPECT_FALSE(mirror->reflectionCamera()->getComponent<platform::Camera>()->enabled());
  // The lot covers the car-park ground on level 1, so the mirror must be on the lot to show.
  platform::SceneObject* lot = engine.find("LevelManager/Level1/LotSurface");
  ASSERT_TRUE(lot);
  ASSERT_TRUE(mirror->floorMirror());
  EXPECT_EQ(mirror->floorMirror()->transform().parent(), &lot->transform());
  EXPECT_TRUE(mirror->floorMirror()->activeInHierarchy());
  auto* layer = mirror->floorMirror()->getComponent<platform::MeshRenderer>();
  EXPECT_EQ(layer->material()->mainTexture, mirror->floorTexture());
  EXPECT_TRUE(layer->material()->screenMapped);
  EXPECT_EQ(mirror->renderTexture()->width(), 640);
}

}  // namespace
}  // namespace game
