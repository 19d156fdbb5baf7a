// Courses drawn for real (offscreen when there is no display) and looked at as a player would:
// the bays painted beside level 1's spot, a town round the lot instead of an empty plain, and the
// water of a plank level rippling while the car stands still. The interface is left out; each
// picture is saved beside the tests' temporary files for a look by eye.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/store/progress.h"
#include "tests/game/shipped_scene.h"
#include "tests/platform/ui/screen_capture_test.h"

namespace game {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The opening flight is over and the camera rests behind the car, which stands at its start.
constexpr double kDriving = 5.5;
// Level 4's camera rests behind the car by then, its parked row in view beyond the lane.
constexpr double kParkedRowInView = 11.0;
// Level 9's flight is longer; then its camera rests too.
constexpr double kPlankDriving = 11.0;
constexpr double kAMomentLater = 11.5;
// Frames drawn before a picture, so whatever settles over frames has settled.
constexpr double kDrawnBefore = 0.25;

// A part of the frame in fractions of its width and height, y up from the bottom edge.
struct Area {
  float left, bottom, right, top;
};

float brightness(platform::Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

template <class Visit>
void eachPixel(const platform::CapturedPixels& frame, Area area, Visit visit) {
  int x0 = static_cast<int>(area.left * static_cast<float>(frame.width));
  int x1 = static_cast<int>(area.right * static_cast<float>(frame.width));
  int y0 = static_cast<int>(area.bottom * static_cast<float>(frame.height));
  int y1 = static_cast<int>(area.top * static_cast<float>(frame.height));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      visit(x, y);
    }
  }
}

int countWhere(const platform::CapturedPixels& frame, Area area,
               const std::function<bool(platform::Color)>& wanted) {
  int found = 0;
  eachPixel(frame, area, [&](int x, int y) { found += wanted(frame.pixel(x, y)) ? 1 : 0; });
  return found;
}

// How far the brightness strays from its mean: an empty plain fading into haze barely does.
float brightnessSpread(const platform::CapturedPixels& frame, Area area) {
  double sum = 0, squares = 0;
  int pixels = 0;
  eachPixel(frame, area, [&](int x, int y) {
    double light = brightness(frame.pixel(x, y));
    sum += light;
    squares += light * light;
    ++pixels;
  });
  double mean = sum / pixels;
  return static_cast<float>(std::sqrt(std::max(squares / pixels - mean * mean, 0.0)));
}

// The mean change of brightness between two frames.
float meanChange(const platform::CapturedPixels& a, const platform::CapturedPixels& b, Area area) {
  double change = 0;
  int pixels = 0;
  eachPixel(a, area, [&](int x, int y) {
    change += std::fabs(brightness(a.pixel(x, y)) - brightness(b.pixel(x, y)));
    ++pixels;
  });
  return static_cast<float>(change / pixels);
}

class CourseLooksTest : public platform::ScreenCaptureTest<kWidth, kHeight> {
 protected:
  void TearDown() override {
    if (scene) {
      capture->detach(scene->engine, noInterface);
    }
    scene.reset();
    platform::Log::clear();
  }

  // Level `level` as the level button starts it for a player who has seen every lesson.
  void startLevel(int level) {
    scene = std::make_unique<ShippedScene>();
    for (std::string_view lesson :
         {keys::kTutorial, keys::kTutorial1, keys::kTutorial2, keys::kFallTutorial}) {
      platform::Progress::setInt(lesson, 1);
    }
    if (level > 1) {
      platform::Progress::setInt(keys::completionKey(level - 1), 1);
    }
    std::string problem;
    ASSERT_TRUE(storeLevelChoice(level, problem)) << problem;
    capture->attach(scene->engine, noInterface);
    ASSERT_TRUE(scene->load(std::string(kGameplayScene)));
    handLevelToRegistry(level);
  }
  // Frames before the last few are run undrawn: the same game, sooner.
  void runUntil(double seconds) {
    platform::Renderer* renderer = platform::Renderer::current();
    while (scene->engine.time().unscaledTime + 1e-9 < seconds) {
      renderer->setDrawing(scene->engine.time().unscaledTime + kDrawnBefore > seconds);
      scene->engine.runFrame(platform::kHeadlessFrameSeconds);
    }
    renderer->setDrawing(true);
  }
  platform::CapturedPixels shot(const std::string& name) { return readAndKeep("course-" + name); }

  std::unique_ptr<ShippedScene> scene;
};

// Behind the car at the start of level 1: white bay lines on the asphalt left and right of the
// yellow spot ahead, and over the far end of the lot houses, trees and a fence, where an empty
// plain would fade evenly into the haze.
TEST_F(CourseLooksTest, LevelOneHasPaintedBaysBesideTheSpotAndATownBeyondTheLot) {
  startLevel(1);
  runUntil(kDriving);
  platform::CapturedPixels frame = shot("level1");

  auto paint = [](platform::Color c) { return c.r > 0.6f && c.g > 0.6f && c.b > 0.58f; };
  EXPECT_GT(countWhere(frame, {0.15f, 0.68f, 0.42f, 0.8f}, paint), 60) << "lines left of the spot";
  EXPECT_GT(countWhere(frame, {0.58f, 0.68f, 0.85f, 0.8f}, paint), 60) << "lines right of it";
  EXPECT_GT(brightnessSpread(frame, {0.0f, 0.85f, 1.0f, 1.0f}), 0.08f)
      << "houses, trees and a fence beyond the lot";
}

// Level 4's parked row seen from the start, past the lane: the orange and the blue car stand
// on dark tyres under their bodies.
TEST_F(CourseLooksTest, TheParkedCarsBeyondTheLaneStandOnTyres) {
  startLevel(4);
  runUntil(kParkedRowInView);
  platform::CapturedPixels frame = shot("level4");

  auto tyre = [](platform::Color c) { return c.r < 0.13f && c.g < 0.13f && c.b < 0.13f; };
  EXPECT_GT(countWhere(frame, {0.19f, 0.82f, 0.39f, 0.86f}, tyre), 40);
}

// The plank level's water, looked at twice half a second apart by a camera at rest: the ripples
// have moved on, the asphalt pad under the car has not.
TEST_F(CourseLooksTest, TheWaterOfAPlankLevelRipplesWhileTheCameraRests) {
  startLevel(9);
  runUntil(kPlankDriving);
  platform::CapturedPixels first = shot("level9-first");
  runUntil(kAMomentLater);
  platform::CapturedPixels later = shot("level9-later");

  const Area water{0.0f, 0.05f, 0.18f, 0.4f};
  const Area pad{0.24f, 0.24f, 0.38f, 0.38f};
  EXPECT_GT(brightnessSpread(first, water), 0.005f) << "ripples, not a flat colour";
  EXPECT_GT(meanChange(first, later, water), 0.004f) << "the ripples drift";
  EXPECT_LT(meanChange(first, later, pad), 0.002f) << "the camera stands still";
}

}  // namespace
}  // namespace game
