// Level 1 drawn for real (offscreen when there is no display) at the moments a player sees each
// camera: driving behind the car after the opening flight, the overhead view after the camera
// button, the victory shot after parking, and the car mirrored in the lot. The checks look for
// the car's red where each view must put it, not for exact pixels. The interface is left out
// so that only the cameras decide what is seen; each picture is also saved beside the tests'
// temporary files for a look by eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/cameras/camera_control.h"
#include "game/cameras/top_down_camera.h"
#include "game/cameras/winning_camera.h"
#include "platform/render/renderer.h"
#include "tests/game/cameras/camera_rig_fixture.h"
#include "tests/game/cameras/level_one_run.h"
#include "tests/platform/ui/screen_capture_test.h"

namespace game {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr double kDriving = 5.5;
constexpr double kCameraButton = 6.5;
constexpr double kOverheadSettled = 8.0;
// The rise takes a little over a second; the shot then circles.
constexpr double kVictoryShotAfterWin = 2.5;
constexpr double kLatestWin = 15.0;
// Rows at the top and bottom of a frame compared for what lies there.
constexpr int kBand = 30;

// The Vantor's paint as the sun and sky light it: strongly red, little green or blue. The
// cones' orange has too much green; the red of the mirrored car is too dark.
bool isCarRed(platform::Color c) {
  return c.r > 0.45f && c.r > 2.2f * c.g && c.r > 2.2f * c.b;
}

// How far the brightness of the pixels in [x0, x1) × [y0, y1) strays from its mean.
float brightnessSpread(const platform::CapturedPixels& frame, int x0, int y0, int x1, int y1) {
  double sum = 0, squares = 0;
  int pixels = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      platform::Color c = frame.pixel(x, y);
      double light = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      sum += light;
      squares += light * light;
      ++pixels;
    }
  }
  double mean = sum / pixels;
  return static_cast<float>(std::sqrt(std::max(squares / pixels - mean * mean, 0.0)));
}

// Where the car's red lies in a frame, as fractions of the frame (y up from the bottom edge):
// the largest patch of red that hangs together, so the cones' shaded sides are left out.
struct RedArea {
  int pixels = 0;
  float centreX = 0, centreY = 0;
  int left = 0, right = 0, bottom = 0, top = 0;  // pixel bounds, inclusive

  float share(const platform::CapturedPixels& frame) const {
    return static_cast<float>(pixels) / static_cast<float>(frame.width * frame.height);
  }
  int width() const { return right - left + 1; }
  int height() const { return top - bottom + 1; }
};

RedArea redPatchFrom(const platform::CapturedPixels& frame, int seed, std::vector<char>& seen) {
  RedArea area{0, 0, 0, frame.width, 0, frame.height, 0};
  double sumX = 0, sumY = 0;
  std::vector<int> open{seed};
  seen[static_cast<std::size_t>(seed)] = 1;
  while (!open.empty()) {
    int at = open.back();
    open.pop_back();
    int x = at % frame.width, y = at / frame.width;
    ++area.pixels;
    sumX += x;
    sumY += y;
    area.left = std::min(area.left, x);
    area.right = std::max(area.right, x);
    area.bottom = std::min(area.bottom, y);
    area.top = std::max(area.top, y);
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : next) {
      int index = ny * frame.width + nx;
      if (nx < 0 || ny < 0 || nx >= frame.width || ny >= frame.height ||
          seen[static_cast<std::size_t>(index)] || !isCarRed(frame.pixel(nx, ny))) {
        continue;
      }
      seen[static_cast<std::size_t>(index)] = 1;
      open.push_back(index);
    }
  }
  area.centreX = static_cast<float>(sumX / area.pixels) / static_cast<float>(frame.width);
  area.centreY = static_cast<float>(sumY / area.pixels) / static_cast<float>(frame.height);
  return area;
}

RedArea carArea(const platform::CapturedPixels& frame) {
  std::vector<char> seen(static_cast<std::size_t>(frame.width * frame.height), 0);
  RedArea largest;
  for (int index = 0; index < frame.width * frame.height; ++index) {
    if (!seen[static_cast<std::size_t>(index)] &&
        isCarRed(frame.pixel(index % frame.width, index / frame.width))) {
      RedArea patch = redPatchFrom(frame, index, seen);
      if (patch.pixels > largest.pixels) {
        largest = patch;
      }
    }
  }
  return largest;
}

class LevelOneShotsTest : public platform::ScreenCaptureTest<kWidth, kHeight> {
 protected:
  void TearDown() override {
    if (attached) {
      capture->detach(run->engine(), noInterface);
      attached = false;
    }
  }

  // A fresh level 1 drawn by the capture window.
  void startLevel(const std::string& inputFile, bool mirror = true) {
    TearDown();
    run = std::make_unique<LevelOneRun>();
    capture->attach(run->engine(), noInterface);
    attached = true;
    std::string problem = run->start(inputFile, mirror);
    ASSERT_EQ(problem, "");
    camera = run->engine().find("topCamera");
    ASSERT_TRUE(camera);
  }

  platform::CapturedPixels shot(const std::string& name) { return readAndKeep("level1-" + name); }

  // The car's camera point, where both the follow rig and the victory shot aim.
  platform::Vec3 aimPoint() { return camera->getComponent<WinningCamera>()->Target->position(); }

  std::string withCameraButton() {
    std::string file = ::testing::TempDir() + "level1-camera-button.json";
    std::ifstream drive(kWinningDrive);
    std::string events((std::istreambuf_iterator<char>(drive)), std::istreambuf_iterator<char>());
    std::size_t last = events.rfind(']');
    events.insert(
        last, ", {\"at\": " + std::to_string(kCameraButton) + ", \"call\": \"ChangeCamera\"}\n");
    std::ofstream(file) << events;
    return file;
  }

  std::unique_ptr<LevelOneRun> run;
  bool attached = false;
  platform::SceneObject* camera = nullptr;
};

TEST_F(LevelOneShotsTest, DrivingViewShowsTheCarFromBehindInTheLowerMiddle) {
  startLevel(kWinningDrive);
  run->runUntil(kDriving);
  ASSERT_TRUE(camera->getComponent<CameraControl>()->enabled());
  platform::CapturedPixels frame = shot("driving");

  RedArea car = carArea(frame);
  EXPECT_GT(car.share(frame), 0.015f) << "the car fills a good part of a phone screen";
  EXPECT_NEAR(car.centreX, 0.5f, 0.08f);
  EXPECT_GT(car.centreY, 0.1f);
  EXPECT_LT(car.centreY, 0.5f) << "below the middle: the camera looks over the car's roof";
  // Over the car's roof lies the course ahead, up to the town beyond the lot: the top rows of
  // houses, trees and sky are far more varied than the asphalt at the bottom corner.
  EXPECT_GT(brightnessSpread(frame, 0, kHeight - kBand, kWidth, kHeight),
            2 * brightnessSpread(frame, 0, 0, kWidth / 4, kBand));
  // Behind the car, looking the way it drives (+z on level 1).
  platform::Vec3 view = camera->transform().forward();
  EXPECT_GT(view.z, 0.8f);
  EXPECT_LT(camera->transform().position().z, aimPoint().z - 4);
}

TEST_F(LevelOneShotsTest, OverheadViewLooksStraightDownOnTheCarHeadingUpTheScreen) {
  startLevel(withCameraButton());
  run->runUntil(kOverheadSettled);
  ASSERT_TRUE(camera->getComponent<TopDownCamera>()->enabled());
  platform::CapturedPixels frame = shot("overhead");

  expectNear(camera->transform().forward(), platform::Vec3::down(), 0.01f);
  RedArea car = carArea(frame);
  EXPECT_GT(car.share(frame), 0.01f);
  EXPECT_NEAR(car.centreX, 0.5f, 0.06f);
  EXPECT_NEAR(car.centreY, 0.5f, 0.2f);
  // From above the car is longer than it is wide, lying along the screen's height.
  EXPECT_GT(car.height(), 1.3f * car.width());
  // Straight down there is floor at every edge, no sky.
  for (int x : {2, kWidth / 2, kWidth - 3}) {
    platform::Color top = frame.pixel(x, kHeight - 2);
    EXPECT_LT(top.b, 0.75f) << "sky at the top edge, column " << x;
  }
}

TEST_F(LevelOneShotsTest, VictoryShotRisesAboveTheParkedCarAndKeepsItInTheMiddle) {
  startLevel(kWinningDrive);
  auto* victory = camera->getComponent<WinningCamera>();
  while (!victory->enabled() && run->engine().time().unscaledTime < kLatestWin) {
    run->frame();
  }
  ASSERT_TRUE(victory->enabled()) << "level 1 was not won";
  EXPECT_FALSE(camera->getComponent<CameraControl>()->enabled());
  float heightAtWin = camera->transform().position().y;
  run->runUntil(run->engine().time().unscaledTime + kVictoryShotAfterWin);
  platform::CapturedPixels frame = shot("victory");

  EXPECT_GT(camera->transform().position().y, heightAtWin + victory->HeightToMove - 1);
  RedArea car = carArea(frame);
  EXPECT_GT(car.share(frame), 0.01f);
  EXPECT_NEAR(car.centreX, 0.5f, 0.08f) << "the shot keeps looking at the car";
  EXPECT_NEAR(car.centreY, 0.5f, 0.12f);
  // Looking down on it from above.
  EXPECT_LT(camera->transform().forward().y, -0.4f);
}

TEST_F(LevelOneShotsTest, TheLotMirrorsTheCarFaintly) {
  startLevel(kWinningDrive, false);
  run->runUntil(kDriving);
  platform::CapturedPixels plain = shot("driving-unmirrored");
  startLevel(kWinningDrive, true);
  run->runUntil(kDriving);
  platform::CapturedPixels mirrored = shot("driving");

  RedArea car = carArea(mirrored);
  RedArea carUnmirrored = carArea(plain);
  ASSERT_GT(car.pixels, 0);
  // The mirror does not blur the car itself, nor add red paint of its own.
  EXPECT_NEAR(car.pixels, carUnmirrored.pixels, carUnmirrored.pixels / 10);
  // Under the car's dark bumper the lot shows the car's red upside down, faintly: dim red
  // pixels appear there, and no bright paint.
  int band = kHeight / 3;
  auto countBelow = [&](const platform::CapturedPixels& frame, const RedArea& area, auto test) {
    int found = 0;
    for (int y = std::max(0, area.bottom - band); y < area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        found += test(frame.pixel(x, y)) ? 1 : 0;
      }
    }
    return found;
  };
  auto dimRed = [](platform::Color c) {
    return c.r < 0.6f && c.r > c.g + 0.05f && c.r > c.b + 0.05f;
  };
  auto paintRed = [](platform::Color c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
  int bandPixels = band * car.width();
  int withMirror = countBelow(mirrored, car, dimRed);
  int without = countBelow(plain, carUnmirrored, dimRed);
  EXPECT_GT(withMirror, without + bandPixels / 50) << withMirror << " against " << without;
  EXPECT_LT(countBelow(mirrored, car, paintRed), bandPixels / 100)
      << "a faint mirror, not a second car";
}

}  // namespace
}  // namespace game
