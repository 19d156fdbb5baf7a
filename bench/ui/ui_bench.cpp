// Cost of drawing the interface at 1280×720 through SDL's offscreen driver (software GL here):
// a driving overlay of about thirty icons, bars and texts over a cleared screen; and what a
// text size costs the first time it is shown (its glyph atlas is baked).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/icon_sprites.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "tests/platform/ui/screen_capture.h"

namespace platform {
namespace {

// The same size as the canvas's reference resolution, so the overlay is drawn at the scale it was
// laid out for.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The screen is opened on the first call and kept until the program ends. The opening is tried
// once: if it gave null, later calls give null too, and the caller has to check.
ScreenCapture* sharedScreen() {
  static std::unique_ptr<ScreenCapture> screen = [] {
    std::string error;
    return ScreenCapture::open(kWidth, kHeight, error);
  }();
  return screen.get();
}

// Creates the canvas when constructed, then hangs each picture or text under it through place().
// The objects belong to the engine, so the builder may go once the overlay is built, but it must
// not outlive the engine.
class OverlayBuilder {
 public:
  explicit OverlayBuilder(Engine& engine) : engine_(engine) {
    // Comes before the first image() call, which loads its sprite from the asset library by name.
    registerUiAssets();
    Canvas& canvas = engine.createObject("Canvas").addComponent<Canvas>();
    canvas.setScaleMode(CanvasScaleMode::scaleWithScreenSize);
    canvas.setReferenceResolution({1280, 720});
    canvas.setMatchWidthOrHeight(0.5f);
    canvas_ = &canvas;
  }

  Image& image(std::string_view sprite, Vec2 anchor, Vec2 position, Vec2 size,
               Color color = Color::white()) {
    Image& made = place(std::string(sprite), anchor, position, size).addComponent<Image>();
    made.setSprite(AssetLibrary::load<Sprite>(sprite));
    made.setColor(color);
    return made;
  }
  Text& text(const std::string& words, Vec2 anchor, Vec2 position, Vec2 size, int fontSize) {
    Text& made = place("Text", anchor, position, size).addComponent<Text>();
    made.setText(words);
    made.setFontSize(fontSize);
    made.setBold(true);
    made.setAlignment(TextAnchor::middleCenter);
    return made;
  }

 private:
  // Both anchors are the same point, so the size is exactly `size` and the position is an offset
  // from that point. Anchor {1, 0} with position {-100, 150} means 100 to the left of the right
  // edge and 150 above the bottom.
  SceneObject& place(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& object = engine_.createObject(name, &canvas_->transform());
    RectTransform& rect = object.addComponent<RectTransform>();
    rect.setAnchorMin(anchor);
    rect.setAnchorMax(anchor);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return object;
  }

  Engine& engine_;
  Canvas* canvas_;
};

// The controls of a level in play: wheel, pedals, arrows, gear lever, buttons, stars, the
// reversing sensor's bars and a few labels.
void buildDrivingOverlay(Engine& engine) {
  OverlayBuilder ui(engine);
  const Color dim{1, 1, 1, 0.35f};
  // The dark disc is 300 across and the wheel 280 about the same point, which leaves a rim of 10
  // all round.
  ui.image(icon::kCircle, {0, 0}, {200, 200}, {300, 300}, {0, 0, 0, 0.3f});
  ui.image(icon::kSteeringWheel, {0, 0}, {200, 200}, {280, 280}, dim);
  ui.image(icon::kArrowLeft, {0, 0}, {100, 120}, {120, 120});
  ui.image(icon::kArrowRight, {0, 0}, {260, 120}, {120, 120});
  ui.image(icon::kAcceleratorPedal, {1, 0}, {-100, 150}, {110, 200});
  ui.image(icon::kBrakePedal, {1, 0}, {-260, 110}, {170, 120});
  ui.image(icon::kGearSlot, {1, 0}, {-400, 150}, {60, 200}, {0.2f, 0.2f, 0.2f, 0.8f});
  ui.image(icon::kGearKnob, {1, 0}, {-400, 200}, {80, 80});
  ui.image(icon::kReverse, {1, 0}, {-520, 110}, {90, 90});
  ui.image(icon::kPause, {0, 1}, {60, -60}, {80, 80});
  ui.image(icon::kCamera, {1, 1}, {-60, -60}, {90, 90});
  ui.image(icon::kCameraReset, {1, 1}, {-170, -60}, {80, 80});
  ui.image(icon::kTilt, {1, 1}, {-280, -60}, {80, 80});
  for (int i = 0; i < 3; ++i) {
    // The three stars stand at -70, 0 and 70 from the middle. The colour is given in parts of 255
    // because Color takes values from 0 to 1.
    ui.image(icon::kStar, {0.5f, 1}, {-70.0f + 70.0f * static_cast<float>(i), -50}, {60, 60},
             {1, 235.0f / 255.0f, 4.0f / 255.0f, 1});
  }
  // Has the same anchor, place and size as the "LEVEL 12" text below, so it serves as that label's
  // background.
  ui.image(icon::kPanel, {0.5f, 1}, {0, -120}, {360, 60}, {0, 0, 0, 0.5f})
      .setType(ImageType::sliced);
  for (int side = 0; side < 2; ++side) {
    // Each bar is 160 wide and centred 90 to one side, so the pair covers -170 to -10 and 10 to
    // 170 with a gap of 20 between. Filled to 0.6, a bar shows 96 of its 160.
    Image& bar = ui.image(icon::kBar, {0.5f, 0}, {side == 0 ? -90.0f : 90.0f, 60}, {160, 40},
                          {1, 0.3f, 0.1f, 1});
    bar.setType(ImageType::filled);
    bar.setFillMethod(FillMethod::horizontal);
    bar.setFillAmount(0.6f);
  }
  ui.image(icon::kCaution, {0.5f, 0}, {0, 130}, {90, 90}, {1, 0.8f, 0, 1});
  Image& clock = ui.image(icon::kCircle, {0.5f, 0.5f}, {0, 0}, {80, 80}, {1, 1, 1, 0.8f});
  // Only the amount is set here, so the fill method remains the one an Image starts with.
  clock.setType(ImageType::filled);
  clock.setFillAmount(0.4f);
  ui.text("LEVEL 12", {0.5f, 1}, {0, -120}, {360, 60}, 36);
  ui.text(" 42", {0, 1}, {200, -60}, {120, 60}, 30);
  ui.text("Drag here to look around the car", {0.5f, 0.5f}, {0, -200}, {600, 50}, 24);
}

void BM_DrawDrivingOverlay(benchmark::State& state) {
  // The screen outlives this function while the engine and the renderer do not, so they are
  // attached here and detached before they are destroyed.
  ScreenCapture* screen = sharedScreen();
  if (!screen) {
    state.SkipWithError("no GL ES 3.0 context");
    return;
  }
  Engine engine;
  UiRenderer ui;
  screen->attach(engine, ui);
  buildDrivingOverlay(engine);
  engine.runFrame();  // pictures and glyphs made, GL state set as the renderer leaves it
  screen->makeCurrent();
  for (auto _ : state) {
    // No engine frame is run inside the loop: the same overlay is drawn again each pass, and the
    // time is that of drawOverlay and finish together.
    ui.drawOverlay(kWidth, kHeight);
    screen->finish();
  }
  state.counters["graphics"] = ui.stats().graphics;
  state.counters["quads"] = ui.stats().quads;
  state.counters["drawCalls"] = ui.stats().drawCalls;
  screen->detach(engine, ui);
}
BENCHMARK(BM_DrawDrivingOverlay)->Unit(benchmark::kMillisecond);

// The font file is opened once before the loop, so reading it is not timed. Each pass bakes a new
// atlas at the size given by Arg, 24 or 64; 24 is also the size of the overlay's smallest label.
void BM_BakeGlyphAtlas(benchmark::State& state) {
  auto font = FontFile::open(std::string(UiRenderer::kBoldFontFile));
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(FontAtlas::bake(*font, static_cast<int>(state.range(0))));
  }
}
BENCHMARK(BM_BakeGlyphAtlas)->Arg(24)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
