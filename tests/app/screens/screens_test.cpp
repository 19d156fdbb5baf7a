// What a player sees, taken from the real game: tight-spot drawn through SDL's offscreen
// driver at 1280×720, its screenshot read back and checked by the colours found where the car,
// the parking spot, the controls and the panels must be. The pictures are kept in the build
// folder (tests/app/screens/shots) so a person can look at them.

#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/executable_run.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const std::filesystem::path kInputs = TIGHT_SPOT_SOURCE_DIR "/tests/app/screens";

struct Rgb {
  float r, g, b;
};
using ColourTest = std::function<bool(Rgb)>;

// The colours the scene gives its controls and panels, with room for blending and shading.
bool near(Rgb c, Rgb want, float tolerance = 0.12f) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}
const ColourTest kCarRed = [](Rgb c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
const ColourTest kSpotGreen = [](Rgb c) { return c.g > c.r + 0.1f && c.g > 0.45f; };
const ColourTest kSpotLine = [](Rgb c) { return c.r > 0.75f && c.g > 0.75f && c.b < 0.4f; };
const ColourTest kWhite = [](Rgb c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
// The idle steering wheel is see-through white, a shade lighter than the asphalt under it.
const ColourTest kWheelGrey = [](Rgb c) {
  return c.r > 0.47f && c.r < 0.7f && std::abs(c.r - c.g) < 0.05f && c.b - c.r < 0.08f;
};
const ColourTest kPedalGreen = [](Rgb c) { return near(c, {0.25f, 0.76f, 0.31f}); };
const ColourTest kPedalRed = [](Rgb c) { return near(c, {0.88f, 0.27f, 0.23f}); };
const ColourTest kButtonAmber = [](Rgb c) { return near(c, {0.91f, 0.64f, 0.09f}, 0.08f); };
const ColourTest kButtonGreen = [](Rgb c) { return near(c, {0.24f, 0.66f, 0.29f}, 0.08f); };
const ColourTest kButtonBlue = [](Rgb c) { return near(c, {0.18f, 0.5f, 0.76f}, 0.08f); };
const ColourTest kStarGold = [](Rgb c) { return c.r > 0.85f && c.g > 0.75f && c.b < 0.3f; };

// A screenshot, top row first as the PNG holds it.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  // Pixels passing `test` in the box given in fractions of the screen, from the top left.
  int count(float left, float top, float right, float bottom, const ColourTest& test) const {
    int found = 0;
    for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y) {
      for (int x = static_cast<int>(left * width); x < static_cast<int>(right * width); ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        found += test({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}) ? 1 : 0;
      }
    }
    return found;
  }
  // The same, as a share of the box's pixels.
  float share(float left, float top, float right, float bottom, const ColourTest& test) const {
    float pixels = (right - left) * width * (bottom - top) * height;
    return static_cast<float>(count(left, top, right, bottom, test)) / pixels;
  }
  // The first and the last pixel row of the box holding a pixel that passes `test`; -1 for
  // none.
  int firstRow(float left, float top, float right, float bottom, const ColourTest& test) const {
    for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y) {
      if (rowHolds(y, left, right, test)) {
        return y;
      }
    }
    return -1;
  }
  int lastRow(float left, float top, float right, float bottom, const ColourTest& test) const {
    for (int y = static_cast<int>(bottom * height) - 1; y >= static_cast<int>(top * height); --y) {
      if (rowHolds(y, left, right, test)) {
        return y;
      }
    }
    return -1;
  }
  bool rowHolds(int y, float left, float right, const ColourTest& test) const {
    for (int x = static_cast<int>(left * width); x < static_cast<int>(right * width); ++x) {
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      if (test({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f})) {
        return true;
      }
    }
    return false;
  }
};

class ScreensTest : public executable_run::DataFolderTest<> {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    std::filesystem::create_directories(kShots);
  }

  // Level 1 fed `inputs`, photographed `at` seconds after the start; a returning player's
  // unless `presets` says otherwise, so the first lesson stays away.
  Shot takeLevelOne(const std::string& name, const std::filesystem::path& inputs, double at,
                    const std::string& presets = kLessonSeen) {
    return take(name, inputs, at, presets, "--windowed 1280x720", executable_run::kOffscreen,
                kWidth, kHeight);
  }

  // The same with the window given by `window` (a size or --fullscreen), run behind `prefix`.
  Shot take(const std::string& name, const std::filesystem::path& inputs, double at,
            const std::string& presets, const std::string& window, const std::string& prefix,
            int width, int height) {
    std::filesystem::path file = kShots / (name + ".png");
    std::filesystem::remove(file);
    executable_run::RunResult run = executable_run::run(
        presets + " --level 1 " + window + " --data-dir '" + dataDir.string() + "' --inputs '" +
            inputs.string() + "' --screenshot '" + file.string() + "' --at " + std::to_string(at) +
            " --seconds " + std::to_string(at + 0.2) + " --report -",
        prefix);
    Shot shot;
    if (run.out.find("cannot open a window") != std::string::npos) {
      skipReason = run.out;
      return shot;
    }
    EXPECT_EQ(run.status, 0) << run.out;
    report = run.out;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 3);
    EXPECT_TRUE(pixels) << file << " was not written: " << run.out;
    if (pixels) {
      shot.rgb.assign(pixels, pixels + static_cast<std::size_t>(shot.width) * shot.height * 3);
      stbi_image_free(pixels);
    }
    EXPECT_EQ(shot.width, width);
    EXPECT_EQ(shot.height, height);
    return shot;
  }

  static inline const std::string kLessonSeen = "--set Tutorial=1";
  const std::filesystem::path kShots = SCREENS_OUTPUT_DIR;
  std::string skipReason;
  std::string report;
};

TEST_F(ScreensTest, LevelOneAfterItsOpeningFlightShowsTheCarTheSpotAndTheControls) {
  Shot shot = takeLevelOne("level1_driving", kInputs / "start_level1.json", 6.0);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  // The red car in the middle of the lower half, the spot's green bay and its painted yellow
  // edge ahead of it.
  EXPECT_GT(shot.share(0.40f, 0.40f, 0.60f, 0.80f, kCarRed), 0.25f);
  EXPECT_GT(shot.count(0.42f, 0.18f, 0.58f, 0.30f, kSpotGreen), 800);
  EXPECT_GT(shot.count(0.42f, 0.18f, 0.58f, 0.30f, kSpotLine), 150);
  // Pause (white) top left, the steering wheel bottom left, the accelerator and the brake
  // bottom right, the stars on top.
  EXPECT_GT(shot.count(0.0f, 0.0f, 0.1f, 0.17f, kWhite), 1000);
  EXPECT_GT(shot.count(0.02f, 0.55f, 0.26f, 0.96f, kWheelGrey), 8000);
  EXPECT_GT(shot.count(0.86f, 0.60f, 0.98f, 0.96f, kPedalGreen), 3000);
  EXPECT_GT(shot.count(0.74f, 0.76f, 0.86f, 0.96f, kPedalRed), 2000);
  EXPECT_GT(shot.count(0.40f, 0.03f, 0.60f, 0.13f, kStarGold), 2000);
  // Nothing of the controls in the middle of the screen but the car and the course.
  EXPECT_EQ(shot.count(0.35f, 0.35f, 0.65f, 0.75f, kPedalGreen), 0);
}

// The first look at the course says where to park: an arrow over the spot, above a pale column
// of light standing on it.
TEST_F(ScreensTest, LevelOneOpensWithABeaconOverTheSpot) {
  Shot shot = takeLevelOne("level1_beacon", kInputs / "start_level1.json", 2.0);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  const ColourTest arrowYellow = [](Rgb c) { return near(c, {1.0f, 0.82f, 0.1f}, 0.1f); };
  // The spot's green bay from row 0.39 to 0.44; the arrow above it, clear of the stars.
  EXPECT_GT(shot.count(0.46f, 0.39f, 0.54f, 0.44f, kSpotGreen), 800);
  EXPECT_GT(shot.count(0.47f, 0.19f, 0.53f, 0.3f, arrowYellow), 150) << "the arrow";
  EXPECT_GT(shot.count(0.48f, 0.3f, 0.52f, 0.39f, kSpotGreen), 200) << "the column";
  // On the lot beside it, below the grass and trees beyond the lot's far kerb.
  EXPECT_EQ(shot.count(0.3f, 0.34f, 0.42f, 0.39f, kSpotGreen), 0) << "nothing green beside it";
}

// A first-time player: the lesson's panel over the top of the course, its pedal pictures and
// its close button, and the controls dimmed beneath it.
TEST_F(ScreensTest, LevelOneShowsAFirstTimePlayerTheLessonOverDimmedControls) {
  Shot shot = takeLevelOne("level1_lesson", kInputs / "start_level1.json", 6.0, "");
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  const ColourTest panelDark = [](Rgb c) { return c.r < 0.16f && c.g < 0.17f && c.b < 0.2f; };
  // The panel top right: the pedal pictures before its title, its words, "Got it" at its
  // bottom right; the spot ahead of the car is left in view.
  EXPECT_GT(shot.share(0.61f, 0.18f, 0.98f, 0.44f, panelDark), 0.4f);
  EXPECT_GT(shot.count(0.615f, 0.19f, 0.645f, 0.25f, kPedalGreen), 150);
  EXPECT_GT(shot.count(0.645f, 0.19f, 0.68f, 0.25f, kPedalRed), 300);
  EXPECT_GT(shot.count(0.61f, 0.25f, 0.98f, 0.35f, kWhite), 1500) << "its words";
  EXPECT_GT(shot.share(0.86f, 0.365f, 0.96f, 0.42f, kButtonAmber), 0.5f);
  EXPECT_GT(shot.count(0.42f, 0.18f, 0.58f, 0.30f, kSpotGreen), 800);
  // The pedals below are dimmed, no longer their full green.
  EXPECT_EQ(shot.count(0.86f, 0.60f, 0.98f, 0.96f, kPedalGreen), 0);
}

TEST_F(ScreensTest, PausedLevelShowsThePausePanelOverTheDimmedCourse) {
  // The pause shows an advertisement first; it is closed once its close control appears.
  Shot shot = takeLevelOne("level1_paused", kInputs / "pause_level1.json", 10.8);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  // Four amber buttons down the middle, the white title above them, and the course dimmed
  // behind: no bright car red anywhere and no controls in the corners.
  for (float top : {0.34f, 0.50f, 0.66f, 0.82f}) {
    EXPECT_GT(shot.share(0.36f, top, 0.64f, top + 0.1f, kButtonAmber), 0.5f) << top;
  }
  EXPECT_GT(shot.count(0.3f, 0.15f, 0.7f, 0.3f, kWhite), 2000);
  EXPECT_EQ(shot.count(0.3f, 0.17f, 0.7f, 0.2f, kWhite), 0)
      << "the title keeps below the level's name";
  EXPECT_EQ(shot.count(0, 0, 1, 1, kCarRed), 0);
  EXPECT_EQ(shot.count(0.86f, 0.60f, 0.98f, 0.96f, kPedalGreen), 0);
  EXPECT_NE(report.find("\"outcome\": \"running\""), std::string::npos) << report;
}

// The ribbon that says the car is parked sits high, under the stars, and the parked car stays
// in view below it.
TEST_F(ScreensTest, ParkingLevelOneShowsTheRibbonAboveTheParkedCar) {
  Shot shot = takeLevelOne("level1_parked", kInputs / "complete_level1.json", 9.0);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  const ColourTest ribbonGreen = [](Rgb c) { return near(c, {0.18f, 0.62f, 0.24f}, 0.06f); };
  EXPECT_GT(shot.share(0.32f, 0.21f, 0.68f, 0.34f, ribbonGreen), 0.5f) << "the ribbon";
  EXPECT_EQ(shot.count(0.2f, 0.4f, 0.8f, 1.0f, ribbonGreen), 0) << "nothing of it below";
  EXPECT_GT(shot.count(0.38f, 0.38f, 0.62f, 0.75f, kCarRed), 12000) << "the parked car";
}

TEST_F(ScreensTest, ParkingLevelOneShowsTheCompletePanelWithThreeStars) {
  // Level 1's winning drive; the advertisement after the win is closed.
  Shot shot = takeLevelOne("level1_complete", kInputs / "complete_level1.json", 14.8);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  EXPECT_NE(report.find("\"outcome\": \"won\", \"stars\": 3"), std::string::npos) << report;
  // The title naming the level, the star row under it with each star lit, Next as the large
  // green main action, and Replay and Main Menu side by side under it.
  EXPECT_GT(shot.count(0.3f, 0.08f, 0.7f, 0.2f, kWhite), 2000);
  for (float centre : {556.0f / kWidth, 640.0f / kWidth, 724.0f / kWidth}) {
    EXPECT_GT(shot.count(centre - 0.025f, 0.215f, centre + 0.025f, 0.305f, kStarGold), 600)
        << centre;
  }
  EXPECT_GT(shot.share(0.33f, 0.36f, 0.6f, 0.49f, kButtonGreen), 0.5f) << "Next";
  for (float left : {0.33f, 0.51f}) {
    EXPECT_GT(shot.share(left, 0.58f, left + 0.15f, 0.66f, kButtonBlue), 0.5f) << left;
  }
  // The star row has room of its own: clear of the title above and the first button below.
  constexpr int kRoomPixels = 16;
  int starsTop = shot.firstRow(0.4f, 0.0f, 0.6f, 0.5f, kStarGold);
  int starsBottom = shot.lastRow(0.4f, 0.0f, 0.6f, 0.5f, kStarGold);
  ASSERT_GE(starsTop, 0);
  int titleBottom = shot.lastRow(0.28f, 0.0f, 0.72f, float(starsTop) / kHeight, kWhite);
  int buttonTop = shot.firstRow(0.36f, float(starsBottom) / kHeight, 0.64f, 1.0f, kButtonGreen);
  EXPECT_GE(starsTop - titleBottom, kRoomPixels)
      << "title down to row " << titleBottom << ", stars from row " << starsTop;
  EXPECT_GE(buttonTop - starsBottom, kRoomPixels)
      << "stars down to row " << starsBottom << ", first button from row " << buttonTop;
  EXPECT_EQ(shot.count(0.86f, 0.60f, 0.98f, 0.96f, kPedalGreen), 0);
}

// A phone held upright: level 1 in a landscape box across the middle, black above and below,
// with the car, the spot and every control inside the box.
TEST_F(ScreensTest, APortraitScreenShowsTheLevelInALandscapeBox) {
  constexpr int kPortraitWidth = 720;
  constexpr int kPortraitHeight = 1280;
  Shot shot =
      take("level1_portrait", kInputs / "start_level1.json", 6.0, kLessonSeen,
           "--windowed 720x1280", executable_run::kOffscreen, kPortraitWidth, kPortraitHeight);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  // The 720 x 540 box runs from row 370 to row 910.
  const ColourTest black = [](Rgb c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; };
  EXPECT_GT(shot.share(0, 0, 1, 0.28f, black), 0.99f) << "the bar above";
  EXPECT_GT(shot.share(0, 0.72f, 1, 1, black), 0.99f) << "the bar below";
  EXPECT_GT(shot.share(0.40f, 0.45f, 0.60f, 0.6f, kCarRed), 0.25f);
  EXPECT_GT(shot.count(0.42f, 0.36f, 0.58f, 0.42f, kSpotGreen), 300);
  EXPECT_GT(shot.count(0.0f, 0.29f, 0.1f, 0.37f, kWhite), 400) << "pause, top left of the box";
  EXPECT_GT(shot.count(0.84f, 0.55f, 0.96f, 0.71f, kPedalGreen), 1500) << "the accelerator";
  EXPECT_GT(shot.count(0.02f, 0.52f, 0.33f, 0.71f, kWheelGrey), 4000) << "the wheel";
}

// Full screen on a bare X server with no window manager to grow the window: the game still takes
// the whole desktop and lays its controls out by it.
TEST_F(ScreensTest, FullScreenFillsTheDesktopWithTheControlsInItsCorners) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no xvfb-run here";
  }
  constexpr int kDesktopWidth = 1920;
  constexpr int kDesktopHeight = 1080;
  Shot shot =
      take("level1_fullscreen", kInputs / "start_level1.json", 6.0, kLessonSeen, "--fullscreen",
           "xvfb-run -a -s '-screen 0 1920x1080x24' ", kDesktopWidth, kDesktopHeight);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no GL under the X server here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  EXPECT_GT(shot.share(0.40f, 0.40f, 0.60f, 0.80f, kCarRed), 0.25f);
  EXPECT_GT(shot.count(0.0f, 0.0f, 0.1f, 0.17f, kWhite), 2000) << "pause, top left";
  EXPECT_GT(shot.count(0.86f, 0.60f, 0.98f, 0.96f, kPedalGreen), 6000) << "accelerator";
  EXPECT_GT(shot.count(0.40f, 0.03f, 0.60f, 0.13f, kStarGold), 4000) << "the stars on top";
}

}  // namespace
