// The interface drawn for real with OpenGL ES (offscreen when there is no display), checked by
// the colours where things must be and must not be.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icon_sprites.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "tests/platform/render/allocation_counter.h"
#include "tests/platform/ui/screen_capture.h"

namespace platform {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Where a test rectangle goes. One anchor serves as both minimum and maximum, so `size` is the
// real size and not an addition to a stretched one. With the defaults, `position` is the
// bottom-left corner counted from the screen's bottom-left, which matches the bottom-first rows of
// the captured picture.
struct Layout {
  Vec2 anchor{0, 0};
  Vec2 pivot{0, 0};
  Vec2 position;
  Vec2 size{100, 100};
};

// Shares one capture window across the suite and gives each test its own engine, interface
// renderer and canvas. Tests place graphics with `rect` and `image`, run a frame with `draw` and
// then count colours in `pixels`.
class DrawingTest : public ::testing::Test {
 protected:
  // The raw pointer owns the window until `TearDownTestSuite` deletes it. It stays null when the
  // window can't be opened, and `SetUp` then skips each test with the stored reason.
  static void SetUpTestSuite() { capture = ScreenCapture::open(kWidth, kHeight, error).release(); }
  static void TearDownTestSuite() {
    delete capture;
    capture = nullptr;
  }

  void SetUp() override {
    if (!capture) {
      GTEST_SKIP() << "No OpenGL ES 3.0 context can be made here: " << error;
    }
    engine = std::make_unique<Engine>();
    ui = std::make_unique<UiRenderer>();
    capture->attach(*engine, *ui);
    registerUiAssets();
    canvas = &engine->createObject("Canvas").addComponent<Canvas>();
  }
  void TearDown() override {
    // This also runs after a skipped `SetUp`, when there is no engine and nothing was attached.
    if (engine) {
      // The capture outlives the test, so it has to let go of the engine and the overlay before
      // they are destroyed.
      capture->detach(*engine, *ui);
    }
    ui.reset();
    engine.reset();
  }

  SceneObject& rect(const std::string& name, const Layout& layout) {
    SceneObject& object = engine->createObject(name, &canvas->transform());
    RectTransform& r = object.addComponent<RectTransform>();
    r.setAnchorMin(layout.anchor);
    r.setAnchorMax(layout.anchor);
    r.setPivot(layout.pivot);
    r.setSizeDelta(layout.size);
    r.setAnchoredPosition(layout.position);
    return object;
  }
  Image& image(const std::string& name, const Layout& layout, Color color = kRed) {
    Image& made = rect(name, layout).addComponent<Image>();
    made.setColor(color);
    return made;
  }
  // Runs one whole frame and reads it back. The returned reference is to `pixels`, which the next
  // call overwrites, so a value needed for comparison must be copied first.
  const CapturedPixels& draw() {
    engine->runFrame();
    EXPECT_TRUE(capture->read(pixels));
    return pixels;
  }
  // Tests a single pixel by counting in a region of one by one. Alpha is not compared.
  bool is(Color expected, int x, int y, float tolerance = 0.1f) const {
    return pixels.count(x, y, x + 1, y + 1, expected, tolerance) == 1;
  }

  static inline ScreenCapture* capture = nullptr;
  static inline std::string error;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiRenderer> ui;
  Canvas* canvas = nullptr;
  CapturedPixels pixels;
};

TEST_F(DrawingTest, AnImageFillsItsRectangleWithItsColourAndNothingElse) {
  image("Red", {{0, 0}, {0, 0}, {100, 60}, {80, 40}});
  draw();
  EXPECT_EQ(pixels.count(100, 60, 180, 100, kRed), 80 * 40);
  // The same count over the rectangle and over the whole picture proves that no red lies
  // elsewhere; the tests of text use the same method.
  EXPECT_EQ(pixels.count(0, 0, kWidth, kHeight, kRed), 80 * 40) << "no red outside";
  EXPECT_EQ(ui->stats().graphics, 1);
}

TEST_F(DrawingTest, HorizontalAndVerticalFillsShowTheirShare) {
  Image& left = image("Left", {{0, 0}, {0, 0}, {0, 0}, {100, 50}});
  left.setType(ImageType::filled);
  left.setFillMethod(FillMethod::horizontal);
  // Half of 100 shows columns 0 to 49 and leaves 50 to 99 black.
  left.setFillAmount(0.5f);
  // Drawn between cut ones, with the same picture: shown whole, and the next one cut again.
  image("Whole", {{0, 0}, {0, 0}, {250, 150}, {50, 50}});
  Image& right = image("Right", {{0, 0}, {0, 0}, {0, 100}, {100, 50}});
  right.setType(ImageType::filled);
  right.setFillMethod(FillMethod::horizontal);
  // Origin 1 fills from the right, so here columns 50 to 99 are shown.
  right.setFillOrigin(1);
  right.setFillAmount(0.5f);
  Image& up = image("Up", {{0, 0}, {0, 0}, {200, 0}, {50, 100}});
  up.setType(ImageType::filled);
  up.setFillMethod(FillMethod::vertical);
  // A quarter of the height of 100 gives the lowest 25 rows.
  up.setFillAmount(0.25f);
  draw();
  EXPECT_EQ(pixels.count(0, 0, 50, 50, kRed), 50 * 50);
  EXPECT_EQ(pixels.count(50, 0, 100, 50, kRed), 0);
  EXPECT_EQ(pixels.count(0, 100, 50, 150, kRed), 0) << "filled from the right";
  EXPECT_EQ(pixels.count(50, 100, 100, 150, kRed), 50 * 50);
  EXPECT_EQ(pixels.count(200, 0, 250, 25, kRed), 50 * 25);
  EXPECT_EQ(pixels.count(200, 25, 250, 100, kRed), 0);
  EXPECT_EQ(pixels.count(250, 150, 300, 200, kRed), 50 * 50);
}

TEST_F(DrawingTest, ARadialFillSweepsClockwiseFromItsOrigin) {
  Image& dial = image("Dial", {{0, 0}, {0, 0}, {100, 60}, {120, 120}});
  dial.setType(ImageType::filled);
  dial.setFillMethod(FillMethod::radial360);
  dial.setFillAmount(0.25f);  // from the bottom, clockwise: the bottom-left quarter
  draw();
  // The dial spans 100 to 220 by 60 to 180, so its centre is (160, 120). The four samples lie on
  // the diagonals, well away from the quarter's straight edges.
  const int centreX = 160, centreY = 120, off = 30;
  EXPECT_TRUE(is(kRed, centreX - off, centreY - off)) << "bottom-left";
  EXPECT_TRUE(is(kBlack, centreX - off, centreY + off)) << "top-left";
  EXPECT_TRUE(is(kBlack, centreX + off, centreY + off)) << "top-right";
  EXPECT_TRUE(is(kBlack, centreX + off, centreY - off)) << "bottom-right";

  // 0.625 of a turn is 225 degrees from the bottom: left at 90, top at 180, then 45 more. The
  // sample 10 right and 30 up of the centre is about 18 degrees past the top, so it is filled; its
  // mirror image below, at about 342 degrees, is not.
  dial.setFillAmount(0.625f);  // on past the left and the top, and an eighth more
  draw();
  EXPECT_TRUE(is(kRed, centreX + off / 3, centreY + off));
  EXPECT_TRUE(is(kBlack, centreX + off / 3, centreY - off));
}

TEST_F(DrawingTest, TextIsDrawnInsideItsRectangleOnly) {
  SceneObject& box = rect("Label", {{0, 0}, {0, 0}, {60, 80}, {200, 80}});
  Text& text = box.addComponent<Text>();
  text.setText("PARK 42");
  text.setFontSize(40);
  text.setBold(true);
  text.setAlignment(TextAnchor::middleCenter);
  text.setColor(kWhite);
  draw();
  // The loose tolerance takes in nearly white pixels at the letters' smoothed edges.
  int inside = pixels.count(60, 80, 260, 160, kWhite, 0.2f);
  EXPECT_GT(inside, 600) << "bold letters of 40 pixels";
  EXPECT_EQ(pixels.count(0, 0, kWidth, kHeight, kWhite, 0.2f), inside);
  // The two words stay on one line in the middle: nothing white in the top and bottom strips.
  EXPECT_EQ(pixels.count(60, 80, 260, 95, kWhite, 0.5f), 0);
  // Rows count from the bottom, so this is the top strip. Two lines of 40 pixels would need the
  // full height of 80 and reach into both strips.
  EXPECT_EQ(pixels.count(60, 150, 260, 160, kWhite, 0.5f), 0);
}

TEST_F(DrawingTest, LongTextWrapsAtSpacesToStayInItsRectangle) {
  SceneObject& box = rect("Label", {{0, 0}, {0, 0}, {20, 20}, {120, 200}});
  Text& text = box.addComponent<Text>();
  text.setText("LEVEL COMPLETE WELL DONE");
  text.setFontSize(24);
  text.setColor(kWhite);
  draw();
  // The text is too long for one line of 120 pixels, so an unwrapped line would put white outside
  // and make the two counts differ.
  int inside = pixels.count(20, 20, 140, 220, kWhite, 0.3f);
  EXPECT_GT(inside, 300);
  EXPECT_EQ(pixels.count(0, 0, kWidth, kHeight, kWhite, 0.3f), inside);
}

TEST_F(DrawingTest, APressedButtonIsDarkerAndADisabledOneFainter) {
  Image& face = image("Button", {{0, 0}, {0, 0}, {100, 100}, {60, 40}}, kWhite);
  Button& button = face.sceneObject().addComponent<Button>();
  // (130, 120) is the centre of the button, used both for the touch and for the colour sample.
  float normal = draw().pixel(130, 120).r;
  InputSystem::current().feed().touchDown(0, {130, 120});
  float pressed = draw().pixel(130, 120).r;
  EXPECT_NEAR(pressed, normal * Button::kPressedColor.r, 0.02f);
  InputSystem::current().feed().touchUp(0, {130, 120});
  // A frame with the finger up ends the press before the button is disabled.
  draw();
  button.setInteractable(false);
  float disabled = draw().pixel(130, 120).r;
  // White times the disabled tint is blended over black, so what remains is the tint's red times
  // its alpha.
  EXPECT_NEAR(disabled, Button::kDisabledColor.r * Button::kDisabledColor.a, 0.02f)
      << "half transparent over black";
}

TEST_F(DrawingTest, AnIconHasASharpEdgeAtAnySize) {
  auto circle = AssetLibrary::load<Sprite>(icon::kCircle);
  ASSERT_TRUE(circle);
  for (float size : {40.0f, 220.0f}) {
    Image& icon = image("Icon", {{0, 0}, {0, 0}, {10, 10}, {size, size}}, kWhite);
    icon.setSprite(circle);
    draw();
    // Along the row through the centre, from outside the disc to its middle: how many pixels
    // are neither background nor icon?
    const int centreY = 10 + static_cast<int>(size / 2);
    int blended = 0;
    for (int x = 10; x < 10 + static_cast<int>(size / 2); ++x) {
      float r = pixels.pixel(x, centreY).r;
      if (r > 0.05f && r < 0.95f) {
        ++blended;
      }
    }
    // The limit is the same for both sizes, so an edge that blurs as the icon grows fails at 220.
    EXPECT_LE(blended, 2) << size << " pixels";
    // For size 40 the edge falls at 10 + 20 - 17.2 = 12.8, so x 10 must be black and x 14 white.
    // For size 220 it falls at 25.4, and the samples are at 23 and 27.
    float edge = 10 + size / 2 - 0.86f * size / 2;  // the disc's radius in its picture
    EXPECT_LT(pixels.pixel(static_cast<int>(edge) - 2, centreY).r, 0.05f) << size;
    EXPECT_GT(pixels.pixel(static_cast<int>(edge) + 2, centreY).r, 0.95f) << size;
    // The icon is removed and a frame run before the next size, so that each picture holds a
    // single icon.
    engine->destroy(icon.sceneObject());
    engine->runFrame();
  }
}

TEST_F(DrawingTest, ASlicedPanelKeepsRoundCornersWhenStretched) {
  Image& panel = image("Panel", {{0, 0}, {0, 0}, {20, 20}, {280, 200}}, kWhite);
  panel.setSprite(AssetLibrary::load<Sprite>(icon::kPanel));
  panel.setType(ImageType::sliced);
  draw();
  // The panel spans 20 to 300 by 20 to 220. This sample is one pixel in from its corner, the one
  // at (160, 24) is four above the bottom edge, and the one at (40, 40) is 20 in from both sides,
  // where a corner stretched with the panel could still cut in.
  EXPECT_TRUE(is(kBlack, 21, 21)) << "the corner is cut round";
  EXPECT_TRUE(is(kWhite, 160, 120)) << "the middle";
  EXPECT_TRUE(is(kWhite, 160, 24)) << "the bottom edge is a straight line near the rectangle";
  EXPECT_TRUE(is(kWhite, 40, 40)) << "the corner's radius does not grow with the panel";
}

TEST_F(DrawingTest, HigherSortingOrdersAndLaterChildrenAreDrawnOnTop) {
  constexpr Color kGreen{0, 1, 0, 1};
  constexpr Color kBlue{0, 0, 1, 1};
  Canvas& front = engine->createObject("Front").addComponent<Canvas>();
  front.setSortingOrder(1);
  engine->createObject("Cover", &front.transform()).addComponent<Image>().setColor(kGreen);
  // The first canvas was enabled earlier but sorts lower: its images lie under the cover.
  Image& parent = image("Parent", {{0, 0}, {0, 0}, {100, 100}, {120, 40}}, kRed);
  Image& child = image("Child", {{0, 0}, {0, 0}, {10, 10}, {20, 20}}, kBlue);
  // Passing false keeps the local placement, so the child's (10, 10) now counts from the parent's
  // corner and it covers 110 to 130 both ways.
  child.sceneObject().transform().setParent(&parent.sceneObject().transform(), false);
  draw();
  EXPECT_TRUE(is(kGreen, 160, 120)) << "the canvas of order 1 covers the middle";
  EXPECT_TRUE(is(kRed, 105, 105));
  // Disabling the front canvas takes its cover away, so the images below can be sampled where it
  // lay.
  front.setEnabled(false);
  draw();
  EXPECT_TRUE(is(kBlue, 110, 110)) << "a child covers its parent";
  EXPECT_TRUE(is(kRed, 150, 120));
}

TEST_F(DrawingTest, ATurnedImageIsDrawnTurned) {
  Image& bar = image("Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 20}});
  bar.sceneObject().transform().setLocalEulerAngles({0, 0, 90});
  draw();
  // Turned by 90 degrees about its centre, the bar spans x 150 to 170 and y 40 to 200. The point
  // (220, 120) would be red only if it still lay flat.
  EXPECT_TRUE(is(kRed, 160, 190)) << "standing up through the middle";
  EXPECT_TRUE(is(kBlack, 220, 120));
  // A turn keeps the area of 3200; the 80 allows for pixels along the edges.
  EXPECT_NEAR(pixels.count(0, 0, kWidth, kHeight, kRed), 160 * 20, 80);
}

TEST_F(DrawingTest, DrawingAFrameAllocatesNothingOnceWarm) {
  image("Red", {{0, 0}, {0, 0}, {10, 10}, {50, 50}});
  Image& wheel = image("Wheel", {{0, 0}, {0, 0}, {100, 10}, {80, 80}}, kWhite);
  wheel.setSprite(AssetLibrary::load<Sprite>(icon::kSteeringWheel));
  Text& text = rect("Label", {{0, 0}, {0, 0}, {10, 150}, {300, 60}}).addComponent<Text>();
  text.setText("Stars 3 of 3");
  text.setFontSize(20);
  // The first frame does the one-time work, such as building buffers and glyphs, which the count
  // must leave out.
  draw();
  // The overlay is drawn directly here and not through an engine frame, so the context has to be
  // made current by hand.
  capture->makeCurrent();
  long allocations = countAllocationsDuring([&] { ui->drawOverlay(kWidth, kHeight); });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(ui->stats().graphics, 3);
}

// A canvas laid out at 800 × 600 and scaled halfway between width and height.
void buildScaledCanvas(Engine& engine) {
  Canvas& canvas = engine.createObject("Canvas").addComponent<Canvas>();
  canvas.setScaleMode(CanvasScaleMode::scaleWithScreenSize);
  canvas.setReferenceResolution({800, 600});
  canvas.setMatchWidthOrHeight(0.5f);
  SceneObject& corner = engine.createObject("Corner", &canvas.transform());
  RectTransform& rect = corner.addComponent<RectTransform>();
  // Anchor and pivot both sit at the top right, so the offset of -20 leaves a margin of 20 canvas
  // units to the right and above.
  rect.setAnchorMin({1, 1});
  rect.setAnchorMax({1, 1});
  rect.setPivot({1, 1});
  rect.setSizeDelta({100, 100});
  rect.setAnchoredPosition({-20, -20});
  corner.addComponent<Image>().setColor(kRed);
}

// The parameter is the window's width and height.
class ScaledCanvasTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ScaledCanvasTest, AControlAnchoredToACornerStaysThereAtItsScaledSize) {
  auto [width, height] = GetParam();
  std::string error;
  auto screen = ScreenCapture::open(width, height, error);
  if (!screen) {
    GTEST_SKIP() << "No OpenGL ES 3.0 context can be made here: " << error;
  }
  Engine engine;
  UiRenderer ui;
  screen->attach(engine, ui);
  buildScaledCanvas(engine);
  engine.runFrame();
  CapturedPixels pixels;
  ASSERT_TRUE(screen->read(pixels));
  // Done before the checks, while the engine and the overlay are still alive; both are destroyed
  // before `screen`, being declared after it.
  screen->detach(engine, ui);
  // Measured on the drawable the window really got, which need not match the size asked for.
  const int w = screen->width(), h = screen->height();
  // Halfway between the two ratios is their geometric mean. At 640 × 360 they are 0.8 and 0.6, so
  // the scale is about 0.693, the margin 14 and the side 69.
  const float scale = std::sqrt((static_cast<float>(w) / 800) * (static_cast<float>(h) / 600));
  const int margin = static_cast<int>(std::lround(20 * scale));
  const int side = static_cast<int>(std::lround(100 * scale));
  // Rounding can shift the square's edges by part of a pixel, so the area may differ by about one
  // row and one column at each end: 4761 ± 139 for a side of 69.
  EXPECT_NEAR(pixels.count(0, 0, w, h, kRed), side * side, 2 * side + 1);
  // The square less one pixel on each side must be red throughout: the count has to exceed (side -
  // 2)² - 1, which only the full number does.
  EXPECT_GT(pixels.count(w - margin - side + 1, h - margin - side + 1, w - margin - 1,
                         h - margin - 1, kRed),
            (side - 2) * (side - 2) - 1);
  EXPECT_EQ(pixels.count(w - margin + 1, 0, w, h, kRed), 0) << "the margin stays clear";
}

// One window wider than the reference shape, one upright, and one of the same 4:3 shape but
// larger.
INSTANTIATE_TEST_SUITE_P(WindowSizes, ScaledCanvasTest,
                         ::testing::Values(std::pair{640, 360}, std::pair{300, 500},
                                           std::pair{1024, 768}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sizes are joined by an x, as in 640x360.
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace platform
