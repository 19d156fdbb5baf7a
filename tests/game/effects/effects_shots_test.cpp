// Level 1 drawn for real (offscreen when there is no display), each moment twice: once as
// the game plays it and once with the car's effects switched off. The effects only draw, so
// both runs drive the car to the very same pose, and what differs between the two pictures is
// what the effects put on screen: dark strips behind a hard stop, sparks at a crash, confetti
// over the parked car. The brake lamps are checked the same way, lit and unlit on one frame:
// their glow stays on the ground behind the car, off the controls. Each picture is saved
// beside the tests' temporary files for a look by eye.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/effects/crash_burst.h"
#include "game/effects/parking_confetti.h"
#include "game/effects/tyre_marks.h"
#include "game/state/level_controls.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/cameras/level_one_run.h"
#include "tests/platform/ui/screen_capture_test.h"

namespace game {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr const char* kCrashDrive = TIGHT_SPOT_SOURCE_DIR "/tests/game/vehicle/crash_level1.json";
// The winning drive brakes hard at 6.1 s from full speed.
constexpr double kAfterHardStop = 7.0;
constexpr double kBrakesHeld = 6.5;
constexpr double kLatest = 15.0;
constexpr double kSparksRising = 0.1;
// Frames drawn before a picture, so the mirror and the shadow map hold this moment.
constexpr int kFramesDrawnBefore = 3;

bool isDark(platform::Color c) {
  return c.r + c.g + c.b < 0.45f;
}
bool isSpark(platform::Color c) {
  return c.r > 0.9f && c.g > 0.6f && c.b < 0.6f;
}
// Strong colour of a kind the course and the car do not carry: the paper's cyan, pink, blue
// and green.
bool isPaper(platform::Color c) {
  bool cyan = c.b > 0.8f && c.g > 0.6f && c.r < 0.4f;
  bool pink = c.r > 0.8f && c.b > 0.55f && c.g < 0.5f;
  bool blue = c.b > 0.8f && c.r < 0.5f && c.g < 0.55f;
  bool green = c.g > 0.7f && c.r < 0.45f && c.b < 0.45f;
  return cyan || pink || blue || green;
}

int countPixels(const platform::CapturedPixels& frame,
                const std::function<bool(platform::Color)>& test) {
  int found = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      found += test(frame.pixel(x, y)) ? 1 : 0;
    }
  }
  return found;
}

class EffectsShotsTest : public platform::ScreenCaptureTest<kWidth, kHeight> {
 protected:
  void TearDown() override { stop(); }

  void stop() {
    if (attached) {
      capture->detach(run->engine(), noInterface);
      attached = false;
    }
  }

  // A fresh level 1 driven by `inputFile`, the car's effects on or off; nothing is drawn
  // until a picture is asked for.
  void startLevel(const std::string& inputFile, bool effects) {
    stop();
    run = std::make_unique<LevelOneRun>();
    capture->attach(run->engine(), noInterface);
    attached = true;
    ASSERT_EQ(run->start(inputFile, true), "");
    platform::Renderer::current()->setDrawing(false);
    run->frame();
    ASSERT_TRUE(car());
    for (platform::Component* effect :
         {static_cast<platform::Component*>(marks()), static_cast<platform::Component*>(crash()),
          static_cast<platform::Component*>(confetti())}) {
      ASSERT_TRUE(effect) << "the car carries every effect";
      effect->setEnabled(effects);
    }
  }

  CarController* car() {
    LevelControls* level = LevelControls::current.get().get();
    return level ? level->thisCarController.get() : nullptr;
  }
  TyreMarks* marks() { return car()->getComponent<TyreMarks>(); }
  CrashBurst* crash() { return car()->getComponent<CrashBurst>(); }
  ParkingConfetti* confetti() { return car()->getComponent<ParkingConfetti>(); }

  // Runs on undrawn until `done` holds or the level's time runs out; true when it held.
  bool runUntil(const std::function<bool()>& done) {
    while (!done()) {
      if (run->engine().time().unscaledTime > kLatest) {
        return false;
      }
      run->frame();
    }
    return true;
  }

  platform::CapturedPixels shot(const std::string& name) {
    platform::Renderer::current()->setDrawing(true);
    for (int frame = 0; frame < kFramesDrawnBefore; ++frame) {
      run->frame();
    }
    return read(name);
  }
  platform::CapturedPixels read(const std::string& name) { return readAndKeep("effects-" + name); }

  std::unique_ptr<LevelOneRun> run;
  bool attached = false;
};

TEST_F(EffectsShotsTest, AHardStopLeavesTyreMarksAndTheCarStopsWhereItWouldWithout) {
  startLevel(kWinningDrive, false);
  run->runUntil(kAfterHardStop);
  platform::CapturedPixels without = shot("stop-without");
  platform::Vec3 poseWithout = car()->transform().position();

  startLevel(kWinningDrive, true);
  run->runUntil(kAfterHardStop);
  EXPECT_GT(marks()->segmentsShown(), 10u) << "every wheel skids when the brake locks it";
  platform::CapturedPixels with = shot("stop-marks");

  EXPECT_EQ(car()->transform().position(), poseWithout) << "the marks changed the drive";
  int darkWith = countPixels(with, isDark);
  int darkWithout = countPixels(without, isDark);
  EXPECT_GT(darkWith, darkWithout + kWidth * kHeight / 400)
      << darkWith << " against " << darkWithout;
}

TEST_F(EffectsShotsTest, ACrashThrowsSparksAndShakesThePictureForAMoment) {
  startLevel(kCrashDrive, true);
  ASSERT_TRUE(runUntil([&] { return crash()->sparksFlying() > 0; })) << "no crash";
  // A moment on, the sparks fly clear of the car's body.
  run->runUntil(run->engine().time().unscaledTime + kSparksRising);
  double crashedAt = run->engine().time().unscaledTime;
  EXPECT_GT(crash()->dustFlying(), 0u);
  platform::Camera* camera = run->engine().find("topCamera")->getComponent<platform::Camera>();
  platform::CapturedPixels with = shot("crash-sparks");
  EXPECT_GT(camera->shakeOffset().length(), 0.001f) << "the picture shakes";
  platform::Vec3 poseWith = car()->transform().position();

  startLevel(kCrashDrive, false);
  run->runUntil(crashedAt);
  platform::CapturedPixels without = shot("crash-without");
  EXPECT_EQ(car()->transform().position(), poseWith) << "the burst changed the crash";
  EXPECT_EQ(camera = run->engine().find("topCamera")->getComponent<platform::Camera>(), camera);
  int sparksWith = countPixels(with, isSpark);
  int sparksWithout = countPixels(without, isSpark);
  EXPECT_GT(sparksWith, sparksWithout + 20) << sparksWith << " against " << sparksWithout;

  startLevel(kCrashDrive, true);
  ASSERT_TRUE(runUntil([&] { return crash()->sparksFlying() > 0; }));
  run->runUntil(run->engine().time().unscaledTime + CrashBurst::kShakeSeconds + 0.1);
  camera = run->engine().find("topCamera")->getComponent<platform::Camera>();
  EXPECT_EQ(camera->shakeOffset(), platform::Vec3::zero()) << "the shake settles";
}

TEST_F(EffectsShotsTest, ParkingThrowsConfettiOverTheCar) {
  startLevel(kWinningDrive, true);
  ASSERT_TRUE(runUntil([&] { return confetti()->burst(); })) << "level 1 was not won";
  double parkedAt = run->engine().time().unscaledTime;
  run->runUntil(parkedAt + 0.8);
  EXPECT_EQ(confetti()->piecesFlying(), ParkingConfetti::kPieces);
  platform::CapturedPixels with = shot("confetti");

  startLevel(kWinningDrive, false);
  run->runUntil(parkedAt + 0.8);
  platform::CapturedPixels without = shot("confetti-without");
  int paperWith = countPixels(with, isPaper);
  int paperWithout = countPixels(without, isPaper);
  EXPECT_GT(paperWith, paperWithout + 100) << paperWith << " against " << paperWithout;
}

TEST_F(EffectsShotsTest, TheBrakeLampsLightTheGroundBehindTheCarButNotTheControls) {
  startLevel(kWinningDrive, true);
  run->runUntil(kBrakesHeld);
  ASSERT_TRUE(car()->brakeLight01 && car()->brakeLight01->enabled()) << "the brake is not held";
  // Held still, so both pictures show one moment, the mirror in the lot included (it is
  // drawn after the view and shown in the next frame).
  platform::Time::setTimeScale(0);
  platform::CapturedPixels lit = shot("lamps-lit");
  car()->brakeLight01->setEnabled(false);
  car()->brakeLight02->setEnabled(false);
  platform::CapturedPixels unlit = shot("lamps-unlit");
  platform::Time::setTimeScale(1);

  auto differs = [&](int x, int y) {
    platform::Color a = lit.pixel(x, y), b = unlit.pixel(x, y);
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.03f;
  };
  int glowing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      glowing += differs(x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(glowing, 50) << "the lamps light nothing";
  int controlsChecked = 0;
  for (const char* control :
       {"Controls/Accelerator", "Controls/Brake1", "Controls/Brake2", "Controls/LeftButton",
        "Controls/RightButton", "Controls/SteeringWheelParent", "Controls/ReverseButton"}) {
    platform::SceneObject* object = run->engine().find(control);
    auto* rect = object ? object->getComponent<platform::RectTransform>() : nullptr;
    if (!rect) {
      continue;
    }
    ++controlsChecked;
    auto corners = rect->worldCorners();
    int reached = 0;
    for (int y = std::max(0, static_cast<int>(corners[0].y));
         y < std::min(kHeight, static_cast<int>(corners[2].y)); ++y) {
      for (int x = std::max(0, static_cast<int>(corners[0].x));
           x < std::min(kWidth, static_cast<int>(corners[2].x)); ++x) {
        reached += differs(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(reached, 0) << "the lamps' glow reaches " << control;
  }
  EXPECT_GE(controlsChecked, 3);
}

}  // namespace
}  // namespace game
