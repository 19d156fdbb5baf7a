/*
 * Checks where rectangles land on the screen for given anchors, pivots, offsets and sizes, and how
 * a canvas picks its scale and its area. Most tests share a canvas at two pixels per unit, so that
 * a mix-up of pixels and canvas units shows as a factor of two. The expected numbers are worked
 * out by hand and compared with the world corners, which are in screen pixels. Corners and scales
 * are read straight after a change, without running a frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

// Compares x and y only; z is ignored. The corner's name appears in the failure message.
void expectNear(Vec3 actual, Vec2 expected, const char* corner) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << corner;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << corner;
}

// Screen 1600 × 1200 over a reference of 800 × 600: two pixels per canvas unit.
class ScaledCanvas : public UiFixture {
 protected:
  ScaledCanvas() : UiFixture(1600, 1200) {
    canvas->setScaleMode(CanvasScaleMode::scaleWithScreenSize);
    canvas->setReferenceResolution({800, 600});
  }
};

// The layout lists the lower anchor, upper anchor, pivot, anchored position and size delta, in
// canvas units. The expected corners are in pixels.
struct CornerCase {
  const char* name;
  RectLayout layout;
  Vec2 screenMin, screenMax;
};

TEST_F(ScaledCanvas, WorldCornersAreScreenPixelsForEveryAnchorAndPivot) {
  // For the top strip, the anchors span the full width at y 600, and the pivot on the top edge
  // sits 5 lower. The strip runs from 495 to 595 units, or 990 to 1190 pixels. Where the anchors
  // are apart, the size is added to their distance: the stretched case is 800 - 20 = 780 units
  // wide, which leaves 10 units, or 20 pixels, on each side.
  const CornerCase cases[] = {
      {"centred",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
       {700, 550},
       {900, 650}},
      {"bottom-left", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {20, 40}, {220, 140}},
      {"top-right", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {1380, 1080}, {1580, 1180}},
      {"stretched with margins",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
       {20, 40},
       {1580, 1160}},
      {"top strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 100}}, {0, 990}, {1600, 1190}},
      {"pivot off centre",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {40, 40}},
       {780, 540},
       {860, 620}},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<Vec3, 4> corners =
        makeRect(c.name, c.layout).getComponent<RectTransform>()->worldCorners();
    // The corners run clockwise from the bottom left, so 0 and 2 are opposite each other.
    expectNear(corners[0], c.screenMin, "bottom-left");
    expectNear(corners[1], {c.screenMin.x, c.screenMax.y}, "top-left");
    expectNear(corners[2], c.screenMax, "top-right");
    expectNear(corners[3], {c.screenMax.x, c.screenMin.y}, "bottom-right");
  }
}

TEST_F(ScaledCanvas, ChildIsPlacedInItsParentsRectangle) {
  SceneObject& parent = makeRect("Panel", at({100, 100}, {200, 200}));
  SceneObject& child = makeRect("Knob", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20}}, &parent);
  std::array<Vec3, 4> corners = child.getComponent<RectTransform>()->worldCorners();
  // The panel's top-right corner is at 300 units, and the 20-unit knob is centred on it: 290 to
  // 310 units, or 580 to 620 pixels.
  expectNear(corners[0], {580, 580}, "bottom-left");
  expectNear(corners[2], {620, 620}, "top-right");
}

TEST_F(ScaledCanvas, ScreenPointsConvertToLocalPointsAndBack) {
  RectTransform& rect = *makeRect("Pad", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, {100, 100}})
                             .getComponent<RectTransform>();
  Vec2 local;
  // Local points are measured from the pivot, which is at canvas (200, 100), or pixel (400, 200).
  // A step of 20 pixels from there is 10 units.
  ASSERT_TRUE(rect.screenPointToLocalPoint({420, 220}, local));
  EXPECT_NEAR(local.x, 10, 1e-3f);
  EXPECT_NEAR(local.y, 10, 1e-3f);
  Vec2 back = rect.localPointToScreenPoint({-50, 50});
  EXPECT_NEAR(back.x, 300, 1e-3f);
  EXPECT_NEAR(back.y, 300, 1e-3f);
  // The pad covers pixels 300 to 500 across and 100 to 300 up. The low edges belong to it and the
  // high ones do not, so two touching rectangles never both claim a point.
  EXPECT_TRUE(rect.containsScreenPoint({300, 100})) << "the bottom-left corner is inside";
  EXPECT_FALSE(rect.containsScreenPoint({500, 300})) << "the top-right corner is the neighbour's";
  EXPECT_FALSE(rect.containsScreenPoint({299, 200}));
}

TEST_F(ScaledCanvas, TurnedRectangleHoldsOnlyPointsInsideItsTurnedOutline) {
  SceneObject& bar = makeRect("Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20}});
  // After the quarter turn the bar is 40 pixels wide and 400 tall, so 150 pixels above the centre
  // is inside and 150 to the right is outside. Without the turn both answers would be reversed.
  bar.transform().setLocalEulerAngles({0, 0, 90});
  RectTransform& rect = *bar.getComponent<RectTransform>();
  EXPECT_TRUE(rect.containsScreenPoint({800, 600 + 150}));
  EXPECT_FALSE(rect.containsScreenPoint({800 + 150, 600}));
  // The midpoint of two opposite corners is the centre, however the rectangle is turned.
  Vec2 centre = RectTransform::worldToScreenPoint(rect.worldCorners()[0] * 0.5f +
                                                  rect.worldCorners()[2] * 0.5f);
  EXPECT_NEAR(centre.x, 800, 1e-3f);
  EXPECT_NEAR(centre.y, 600, 1e-3f);
}

TEST_F(ScaledCanvas, LayoutFollowsTheScreenAndKeepsTheAnchoredPosition) {
  RectTransform& rect = *makeRect("Corner", {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}})
                             .getComponent<RectTransform>();
  InputSystem::current().setScreenSize(800, 600);  // half the size: one pixel per unit
  std::array<Vec3, 4> corners = rect.worldCorners();
  // The corner stays 10 units from the right edge, now at one pixel per unit: 800 - 10 = 790.
  expectNear(corners[3], {790, 10}, "bottom-right");
  EXPECT_EQ(rect.anchoredPosition(), Vec2(-10, 10));
}

TEST_F(ScaledCanvas, MovingTheTransformMovesTheRectangle) {
  RectTransform& rect = *makeRect("Lever", at({0, 0}, {10, 10})).getComponent<RectTransform>();
  // The rectangle's anchor point is the canvas's bottom-left corner: (-400, -300) from its centre.
  rect.transform().setLocalPosition({-370, -246, 0});
  // The offset from the anchor follows the new position: -370 + 400 = 30 and -246 + 300 = 54.
  // Doubled, these are the pixels below.
  EXPECT_EQ(rect.anchoredPosition(), Vec2(30, 54));
  expectNear(rect.worldCorners()[0], {60, 108}, "bottom-left");
}

struct ScaleCase {
  int width, height;
  CanvasScaleMode mode;
  float match;
  float expected;
};

TEST(CanvasScale, MatchesWidthOrHeightAsConfigured) {
  // A width of 1600 over 800 gives 2, and a height of 600 over 600 gives 1. A match of 0 takes the
  // first, 1 the second, and 0.5 their geometric mean, the square root of 2. For 400 by 1200 the
  // ratios are 0.5 and 2, whose mean is 1.
  const ScaleCase cases[] = {
      {1600, 600, CanvasScaleMode::scaleWithScreenSize, 0, 2},
      {1600, 600, CanvasScaleMode::scaleWithScreenSize, 1, 1},
      {1600, 600, CanvasScaleMode::scaleWithScreenSize, 0.5f, std::sqrt(2.0f)},
      {400, 1200, CanvasScaleMode::scaleWithScreenSize, 0.5f, 1},
      {1600, 600, CanvasScaleMode::constantPixelSize, 0, 1.5f},
  };
  for (const ScaleCase& c : cases) {
    Engine engine;
    InputSystem::current().setScreenSize(c.width, c.height);
    Canvas& canvas = engine.createObject("Canvas").addComponent<Canvas>();
    canvas.setScaleMode(c.mode);
    canvas.setReferenceResolution({800, 600});
    canvas.setMatchWidthOrHeight(c.match);
    // Set in every case, but only the constant pixel size mode may use it; the others have to
    // ignore the 1.5.
    canvas.setScaleFactor(1.5f);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f);
    Vec2 size = canvas.size();
    // Whatever the scale, the canvas size times the scale has to give back the screen size.
    EXPECT_NEAR(size.x * c.expected, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(size.y * c.expected, static_cast<float>(c.height), 1e-2f);
  }
}

// A landscape layout on a screen held upright: laid out in the widest 4:3 box across the middle,
// scaled by that box; a screen at 4:3 or wider, or a canvas with no minimum, uses the whole
// screen.
TEST(CanvasScale, AScreenNarrowerThanTheMinimumAspectGetsABoxAcrossItsMiddle) {
  struct Case {
    int width, height;
    float minimumAspect;
    UiRect area;
  };
  // For 720 by 1280, the box is 720 / (4 / 3) = 540 high and starts at (1280 - 540) / 2 = 370. A
  // minimum of 0 turns the box off.
  const Case cases[] = {
      {720, 1280, 4.0f / 3.0f, {0, 370, 720, 540}},
      {1024, 768, 4.0f / 3.0f, {0, 0, 1024, 768}},
      {2520, 1080, 4.0f / 3.0f, {0, 0, 2520, 1080}},
      {720, 1280, 0, {0, 0, 720, 1280}},
  };
  for (const Case& c : cases) {
    Engine engine;
    InputSystem::current().setScreenSize(c.width, c.height);
    Canvas& canvas = engine.createObject("Canvas").addComponent<Canvas>();
    canvas.setScaleMode(CanvasScaleMode::scaleWithScreenSize);
    canvas.setReferenceResolution({1280, 720});
    canvas.setMatchWidthOrHeight(1);
    canvas.setMinimumAspect(c.minimumAspect);
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " at least " << c.minimumAspect);
    UiRect area = canvas.area();
    EXPECT_NEAR(area.y, c.area.y, 1e-3f);
    EXPECT_NEAR(area.width, c.area.width, 1e-3f);
    EXPECT_NEAR(area.height, c.area.height, 1e-3f);
    EXPECT_EQ(canvas.letterboxed(), area.height < static_cast<float>(c.height));
    // With a match of 1 the scale follows the height of the box, not of the screen: 540 / 720 =
    // 0.75 in the first case.
    EXPECT_NEAR(canvas.scaleFactor(), area.height / 720, 1e-4f);
    // A control in the top-left corner sits in the box's corner, not the screen's.
    SceneObject& corner = engine.createObject("Corner", &canvas.transform());
    auto& rect = corner.addComponent<RectTransform>();
    rect.setAnchorMin({0, 1});
    rect.setAnchorMax({0, 1});
    rect.setPivot({0, 1});
    rect.setSizeDelta({100, 100});
    rect.refresh();
    // In the first case the box's top is at 370 + 540 = 910, well below the screen's top at 1280.
    EXPECT_NEAR(rect.worldCorners()[1].y, area.yMax(), 1e-2f);
  }
}

}  // namespace
}  // namespace platform
