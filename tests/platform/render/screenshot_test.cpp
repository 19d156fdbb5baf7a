// Frames drawn for real with OpenGL ES (offscreen when there is no display), checked by the
// colours where things must be rather than pixel by pixel.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/gl_rasteriser.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "tests/platform/render/allocation_counter.h"

namespace platform {
namespace {

// Draws small scenes through a real window and renderer, reads the pixels back and compares
// colours at chosen world points. One window and one renderer serve the whole suite, while each
// test plugs the renderer into an engine of its own. A test builds the scene, runs a frame, copies
// the picture with frame() and looks points up with at(), which projects them through the camera.
// A change to the scene shows only after another runFrame(). Renderer settings outlive a test, so
// they have to be put back.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The weights add up to 1, so a grey comes back as its own value: 0.5 in all three channels gives
// 0.5.
float luminance(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Pointers into components that the engine's objects hold: good while the test's engine lives, and
// not to be deleted here.
struct SmallScene {
  Camera* camera = nullptr;
  Light* sun = nullptr;
  Environment* environment = nullptr;
};

class ScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL picks its video driver when video starts, so the variable has to be set before
    // Window::open. A display or driver chosen from outside is left alone.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    WindowOptions options;
    options.title = "render tests";
    options.width = kWidth;
    options.height = kHeight;
    options.resizable = false;
    options.vsync = false;
    // release() hands both objects to the static pointers, which own them until TearDownTestSuite.
    // If the window fails to open, no renderer is tried and SetUp skips the tests with
    // windowError.
    window = Window::open(options, windowError).release();
    if (window) {
      renderer = Renderer::createForWindow(*window).release();
    }
  }
  static void TearDownTestSuite() {
    // The reverse of the order they were made in: the renderer was created for this window and
    // goes before it.
    delete renderer;
    renderer = nullptr;
    delete window;
    window = nullptr;
  }

  void SetUp() override {
    if (!window || !renderer) {
      // A skip in SetUp keeps the test body from running, but TearDown still runs. The engine is
      // then null, which is why TearDown checks it.
      GTEST_SKIP() << "No OpenGL ES 3.0 context can be made here: " << windowError;
    }
    engine = std::make_unique<Engine>();
    engine->addSystem(*renderer);
    // The renderer is shared, so a test that stopped at an ASSERT after lowering the scale would
    // otherwise pass that scale on to the next one.
    renderer->renderScale().setFixed(1);
    registerBuiltInRenderAssets();
  }
  void TearDown() override {
    if (engine) {
      // The engine dies with the test and the renderer does not, so the two are parted while both
      // still exist.
      engine->removeSystem(*renderer);
    }
  }

  // Grey ground, a red box on it, the sun low from the right (+x), a camera in front (-z).
  SmallScene buildScene() {
    SmallScene scene;
    scene.environment = &engine->createObject("Environment").addComponent<Environment>();
    auto grey = std::make_shared<Material>(Color{0.5f, 0.5f, 0.5f});
    // Without highlights a point's colour does not shift with the angle it is seen from, which
    // keeps the colour checks simple.
    grey->specular = 0;
    auto red = std::make_shared<Material>(Color{0.9f, 0.1f, 0.1f});
    red->specular = 0;
    SceneObject& ground = engine->createObject("Ground");
    ground.transform().setLocalScale({3, 1, 3});
    ground.addComponent<MeshRenderer>(AssetLibrary::load<Mesh>(built_in::kPlaneMesh), grey);
    SceneObject& box = engine->createObject("Box");
    // The box is one unit high, so a centre at 0.5 puts its underside on the ground and its top at
    // y = 1.
    box.transform().setPosition({0, 0.5f, 0});
    box.addComponent<MeshRenderer>(AssetLibrary::load<Mesh>(built_in::kBoxMesh), red);
    SceneObject& sun = engine->createObject("Sun");
    sun.transform().setEulerAngles({45, -90, 0});  // shining towards -x and down
    scene.sun = &sun.addComponent<Light>(LightType::directional);
    SceneObject& camera = engine->createObject("Camera");
    camera.transform().setPosition({0, 3, -6});
    camera.transform().lookAt(Vec3{0, 0.5f, 0});
    scene.camera = &camera.addComponent<Camera>();
    return scene;
  }

  // Null reads the screen, otherwise the given texture. The check is an EXPECT because ASSERT
  // cannot be used in a function that returns a value; a failed read marks the test failed and
  // still returns the image.
  PixelImage frame(const RenderTexture* target = nullptr) {
    PixelImage image;
    EXPECT_TRUE(renderer->readPixels(target, image));
    return image;
  }

  // Cuts the projected position down to a whole pixel. Rows count from the bottom, as the camera's
  // screen points do. The image must be as large as the camera's view, and the point must lie
  // inside that view.
  Color at(const PixelImage& image, const Camera& camera, Vec3 world) {
    Vec3 screen = camera.worldToScreenPoint(world);
    return image.pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  // Static, because GoogleTest makes a new fixture object for each test while these two last for
  // the whole suite. The engine below is an ordinary member and so starts fresh.
  static inline Window* window = nullptr;
  static inline Renderer* renderer = nullptr;
  static inline std::string windowError;
  std::unique_ptr<Engine> engine;
};

// Ground points: one in the box's shadow (cast towards -x), one in the sun in front of the box.
constexpr Vec3 kShadowedGround{-1.0f, 0, 0};
// The sun comes down at 45 degrees, so the box, one unit high with its side at x = -0.5, throws a
// shadow from there to x = -1.5. The point above lies in the middle of it; this one, at z = -1.6,
// is well outside the box's depth of -0.5 to 0.5.
constexpr Vec3 kLitGround{-1.0f, 0, -1.6f};
constexpr Vec3 kBoxFront{0, 0.5f, -0.5f};

TEST_F(ScreenshotTest, SunlitBoxCastsAShadowUnderTheSky) {
  SmallScene scene = buildScene();
  engine->runFrame();
  PixelImage image = frame();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  Color box = at(image, *scene.camera, kBoxFront);
  EXPECT_GT(box.r, 0.2f);
  // The material's red is nine times its green and blue. Asking for three times leaves room for
  // the tint of sky light and haze.
  EXPECT_GT(box.r, 3 * box.g);
  EXPECT_GT(box.r, 3 * box.b);
  // The top faces the sun, the front does not.
  Color top = at(image, *scene.camera, {0, 1, 0.1f});
  EXPECT_GT(top.r, box.r + 0.2f);

  // Row 0 is the bottom one, so kHeight - 3 is close to the upper edge, above the ground.
  Color sky = image.pixel(kWidth / 2, kHeight - 3);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(sky.b, 0.6f);

  Color shadow = at(image, *scene.camera, kShadowedGround);
  Color lit = at(image, *scene.camera, kLitGround);
  // The shadowed spot still gets ambient light, so it is compared with the open ground and not
  // with black.
  EXPECT_LT(luminance(shadow), 0.75f * luminance(lit));
  EXPECT_NEAR(lit.r, lit.b, 0.12f);  // grey ground stays grey

  // Without shadows from the sun the same spot is as bright as the open ground.
  scene.sun->setShadows(false);
  engine->runFrame();
  PixelImage unshadowed = frame();
  EXPECT_NEAR(luminance(at(unshadowed, *scene.camera, kShadowedGround)),
              luminance(at(unshadowed, *scene.camera, kLitGround)), 0.05f);
}

// The map is drawn again only when what it shows changes: kept while the course stands, it must
// still follow a caster that moves.
TEST_F(ScreenshotTest, AStandingSceneKeepsItsShadowMapUntilACasterMoves) {
  // The first frame may find the map already right: the renderer outlives each test, and the
  // test before this one can leave the same boxes where these stand.
  SmallScene scene = buildScene();
  engine->runFrame();
  // After the first frame the map is right whatever it held before. The second frame changes
  // nothing, so it has to draw no casters at all.
  engine->runFrame();
  EXPECT_EQ(renderer->stats().shadowCasters, 0);
  EXPECT_LT(luminance(at(frame(), *scene.camera, kShadowedGround)),
            0.75f * luminance(at(frame(), *scene.camera, kLitGround)));

  // The box steps forward onto the lit spot: its shadow leaves the old one.
  SceneObject* box = engine->find("Box");
  ASSERT_NE(box, nullptr);
  // The shadow moves along with the box and now covers z from -2.1 to -1.1. The spot that was lit
  // is dark and the one that was dark lies open, so a map kept by mistake would fail the
  // comparison below.
  box->transform().setPosition({0, 0.5f, -1.6f});
  engine->runFrame();
  EXPECT_GT(renderer->stats().shadowCasters, 0);
  PixelImage moved = frame();
  EXPECT_LT(luminance(at(moved, *scene.camera, {-1.0f, 0, -1.6f})),
            0.75f * luminance(at(moved, *scene.camera, kShadowedGround)));
}

TEST_F(ScreenshotTest, RenderTextureCopyShowsTheSameImage) {
  SmallScene scene = buildScene();
  engine->runFrame();
  PixelImage direct = frame();

  // As large as the window, so that a world point falls on the same pixel in the texture, in its
  // copy and in the direct picture.
  auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
  scene.camera->setTargetTexture(target);
  engine->runFrame();
  PixelImage inTexture = frame(target.get());
  // A null target is the screen and a null material a plain copy. The result is read before the
  // next blit draws over it.
  renderer->blit(target.get(), nullptr, nullptr);
  PixelImage copied = frame();
  Material half(Color{0.5f, 0.5f, 0.5f});
  // The material's colour multiplies the picture as shown: a red of 0.8 on the screen has to come
  // out near 0.4.
  renderer->blit(target.get(), nullptr, &half);
  PixelImage tinted = frame();

  for (Vec3 point : {kBoxFront, kShadowedGround, kLitGround, Vec3{0, 1, 0.1f}}) {
    Color expected = at(direct, *scene.camera, point);
    for (const PixelImage* image : {&inTexture, &copied}) {
      Color seen = at(*image, *scene.camera, point);
      EXPECT_NEAR(seen.r, expected.r, 0.03f);
      EXPECT_NEAR(seen.g, expected.g, 0.03f);
      EXPECT_NEAR(seen.b, expected.b, 0.03f);
    }
    EXPECT_NEAR(at(tinted, *scene.camera, point).r, expected.r * 0.5f, 0.03f);
  }
}

// Renders a disabled camera on demand right after the main one, as a floor mirror does.
class SkyPass final : public Component, public AfterCameraRender {
 public:
  // Runs inside the main camera's frame, once its picture is done, so the nested render must leave
  // the main view as it was. skyCamera has to be set before the first frame.
  void onPostRender(Camera&) override { skyCamera->render(); }
  Camera* skyCamera = nullptr;
};

TEST_F(ScreenshotTest, CameraRenderedOnDemandFillsItsTexture) {
  SmallScene scene = buildScene();
  SceneObject& up = engine->createObject("Looking up");
  up.transform().setPosition({0, 0.2f, 3});
  up.transform().setEulerAngles({-80, 0, 0});
  Camera& skyCamera = up.addComponent<Camera>();
  // A disabled camera is left out of the engine's own drawing. What the texture shows can
  // therefore only come from the render() call in SkyPass.
  skyCamera.setEnabled(false);
  auto target = std::make_shared<RenderTexture>(64, 32, 24);
  target->setFilterMode(FilterMode::point);
  target->setUseMipMap(true);
  skyCamera.setTargetTexture(target);
  scene.camera->sceneObject().addComponent<SkyPass>().skyCamera = &skyCamera;

  engine->runFrame();
  // The middle of the 64 by 32 texture. Turned by -80 degrees about x, the camera looks almost
  // straight up, so sky is there.
  Color sky = frame(target.get()).pixel(32, 16);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(sky.b, 0.6f);
  // The main view is still what the main camera saw.
  Color box = at(frame(), *scene.camera, kBoxFront);
  EXPECT_GT(box.r, 3 * box.g);
}

TEST_F(ScreenshotTest, PointLightTintsTheGroundNearIt) {
  SmallScene scene = buildScene();
  // With the sun off, the ground has little more than ambient light, and what the lamp adds stands
  // out.
  scene.sun->setEnabled(false);
  Vec3 ground{1.5f, 0, -2};
  engine->runFrame();
  Color before = at(frame(), *scene.camera, ground);

  SceneObject& brake = engine->createObject("Brake light");
  brake.transform().setPosition({1.5f, 0.4f, -2});
  Light& light = brake.addComponent<Light>(LightType::point);
  light.setColor({1, 0, 0});
  light.setIntensity(2);
  light.setRange(2);
  engine->runFrame();
  Color after = at(frame(), *scene.camera, ground);
  EXPECT_GT(after.r, before.r + 0.2f);
  // The grey ground would reflect green just as well as red, so an unchanged green shows that the
  // lamp's own colour was used.
  EXPECT_NEAR(after.g, before.g, 0.03f);

  light.setEnabled(false);
  engine->runFrame();
  EXPECT_NEAR(at(frame(), *scene.camera, ground).r, before.r, 0.02f);
}

// Light adds up in its own amounts, not as the colours on the screen do: a second lamp on the
// same spot makes it brighter to the eye by the square root of two, not twice as bright.
TEST_F(ScreenshotTest, TwoLampsOnOneSpotAddUpAsLight) {
  SmallScene scene = buildScene();
  scene.sun->setEnabled(false);
  // Ambient light and fog would add the same amount to both measurements and pull their ratio
  // towards 1, so both are taken out.
  scene.environment->settings.ambientSkyColor = Color::black();
  scene.environment->settings.ambientGroundColor = Color::black();
  scene.environment->settings.fogDensity = 0;
  const Vec3 ground{1.5f, 0, -2};
  auto lampAt = [&](const char* name) -> Light& {
    SceneObject& lamp = engine->createObject(name);
    lamp.transform().setPosition({1.5f, 0.4f, -2});
    Light& light = lamp.addComponent<Light>(LightType::point);
    light.setIntensity(0.5f);
    light.setRange(2);
    return light;
  };
  lampAt("Lamp");
  engine->runFrame();
  const float one = luminance(at(frame(), *scene.camera, ground));
  lampAt("Second lamp");
  engine->runFrame();
  const float two = luminance(at(frame(), *scene.camera, ground));
  // Keeps the division below away from a nearly black spot, where rounding would decide the ratio.
  ASSERT_GT(one, 0.1f);
  // The screen value goes roughly with the square root of the light. If one lamp shows as 0.4, its
  // light is about 0.16; two give 0.32, which shows as about 0.57, or 1.41 times as much.
  EXPECT_NEAR(two / one, std::sqrt(2.0f), 0.08f);
}

TEST_F(ScreenshotTest, SolidColourCameraClearsToItsBackground) {
  SmallScene scene = buildScene();
  scene.camera->setClearFlags(CameraClearFlags::solidColor);
  scene.camera->setBackgroundColor({0, 1, 0, 1});
  engine->runFrame();
  // Near the upper edge, where the sky would be if the clear flags were ignored.
  Color top = frame().pixel(kWidth / 2, kHeight - 2);
  EXPECT_NEAR(top.g, 1, 0.01f);
  EXPECT_NEAR(top.r, 0, 0.01f);
}

// Counts how often its camera finished a render, which tells a frame that ran undrawn from one
// that did not run.
struct RenderCounter final : Component, AfterCameraRender {
  void onPostRender(Camera&) override { ++calls; }
  int calls = 0;
};

// A run that only wants a picture at one moment simulates the frames before it undrawn.
TEST_F(ScreenshotTest, ARendererToldNotToDrawRunsItsCamerasWithoutMakingAPixel) {
  SmallScene scene = buildScene();
  scene.camera->setClearFlags(CameraClearFlags::solidColor);
  scene.camera->setBackgroundColor({0, 1, 0, 1});
  auto& counter = scene.camera->sceneObject().addComponent<RenderCounter>();
  engine->runFrame();
  // The background changes from green to blue before the undrawn frame, so a frame drawn after all
  // would give itself away by its colour.
  scene.camera->setBackgroundColor({0, 0, 1, 1});
  renderer->setDrawing(false);
  engine->runFrame();
  // Turning drawing on again draws nothing by itself: the stats and the screen read below are
  // still those left by the undrawn frame. The calls are 2, one from the drawn frame and one from
  // this one.
  renderer->setDrawing(true);
  EXPECT_EQ(counter.calls, 2) << "the camera's callbacks run in an undrawn frame too";
  EXPECT_EQ(renderer->stats().cameras, 1);
  EXPECT_EQ(renderer->stats().drawCalls, 0);
  EXPECT_NEAR(frame().pixel(kWidth / 2, kHeight - 2).g, 1, 0.01f) << "the last drawn frame stays";

  engine->runFrame();
  EXPECT_GT(renderer->stats().drawCalls, 0);
  EXPECT_NEAR(frame().pixel(kWidth / 2, kHeight - 2).b, 1, 0.01f);
}

TEST_F(ScreenshotTest, ScreenshotIsAPngTopRowFirst) {
  buildScene();
  engine->runFrame();
  std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "render_shot.png";
  // A picture left by an earlier run would otherwise let the test pass without anything being
  // written.
  std::filesystem::remove(path);
  ASSERT_TRUE(renderer->saveScreenshot(path));
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels makes stb_image return four bytes a pixel whatever the file holds, and
  // the offsets below count on that.
  unsigned char* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  // The first row of the file is the sky; the last is ground.
  const unsigned char* topMiddle = pixels + (kWidth / 2) * 4;
  // The last row starts after 239 rows of 320 pixels; its middle is pixel 76640, byte 306560. In
  // the file row 0 is the top one, the other way round from PixelImage.
  const unsigned char* bottomMiddle = pixels + ((kHeight - 1) * kWidth + kWidth / 2) * 4;
  auto blueness = [](const unsigned char* pixel) { return int{pixel[2]} - int{pixel[0]}; };
  EXPECT_GT(blueness(topMiddle), 40);
  EXPECT_LT(blueness(bottomMiddle), 30);
  EXPECT_EQ(topMiddle[3], 255);
  stbi_image_free(pixels);

  EXPECT_FALSE(renderer->saveScreenshot("/nonexistent-folder/shot.png"));
}

// Lays a texture of one-pixel columns, black and white in turn, over the whole screen.
class ColumnsOverlay final : public RenderOverlay {
 public:
  // One texel for each screen pixel, with point filtering: drawn at full resolution, the columns
  // come out pure black and white, with no greys between them.
  ColumnsOverlay() : columns_(kWidth, kHeight) {
    columns_.setFilterMode(FilterMode::point);
    for (int x = 0; x < kWidth; ++x) {
      for (int y = 0; y < kHeight; ++y) {
        columns_.setPixel(x, y, x % 2 == 0 ? Color::black() : Color::white());
      }
    }
  }
  void drawOverlay(int, int) override { Graphics::blit(&columns_, nullptr); }

 private:
  Texture columns_;
};

TEST_F(ScreenshotTest, ASceneDrawnAtLowerResolutionFillsTheScreenUnderASharpInterface) {
  SmallScene scene = buildScene();
  engine->runFrame();
  PixelImage full = frame();

  // The scene is drawn at 160 by 120 and stretched, yet the picture read back must have the size
  // of the window.
  renderer->renderScale().setFixed(0.5f);
  engine->runFrame();
  PixelImage half = frame();
  ASSERT_EQ(half.width, kWidth);
  ASSERT_EQ(half.height, kHeight);
  for (Vec3 point : {kBoxFront, kShadowedGround, kLitGround}) {
    Color expected = at(full, *scene.camera, point);
    Color seen = at(half, *scene.camera, point);
    EXPECT_NEAR(seen.r, expected.r, 0.06f);
    EXPECT_NEAR(seen.g, expected.g, 0.06f);
    EXPECT_NEAR(seen.b, expected.b, 0.06f);
  }
  // The far corner from pixel (0, 0). A scene drawn small and not stretched would end halfway
  // across.
  Color sky = half.pixel(kWidth - 2, kHeight - 2);
  EXPECT_GT(sky.b, 0.6f) << "the stretched scene reaches the screen's far corner";

  ColumnsOverlay overlay;
  renderer->addOverlay(overlay);
  engine->runFrame();
  // The overlay lives on this test's stack and the renderer outlives it, so it is taken out before
  // the test ends. Its picture stays on the screen for frame() to read.
  renderer->removeOverlay(overlay);
  renderer->renderScale().setFixed(1);
  PixelImage shown = frame();
  // Neighbouring columns are checked at the left edge and in the middle. An overlay drawn at half
  // size and stretched could not keep 160 black beside 161 white.
  for (int x : {0, 1, kWidth / 2, kWidth / 2 + 1, kWidth - 1}) {
    EXPECT_NEAR(shown.pixel(x, kHeight / 2).r, x % 2 == 0 ? 0.0f : 1.0f, 0.01f) << x;
  }
}

// Without multisampling the box's outline is stair-stepped; smoothed, the steps become ramps
// of colours between the box's and the ground's, and only there: flat colour stays as drawn,
// in place.
TEST_F(ScreenshotTest, SmoothedEdgesChangeOnlyTheOutlines) {
  if (window->multisamples() > 1) {
    GTEST_SKIP() << "a multisampled screen is never smoothed";
  }
  SmallScene scene = buildScene();
  engine->runFrame();
  // A software rasteriser smooths only when setFixed is asked to with its second argument, so both
  // kinds of picture can be had there. A GPU smooths either way, and the test is skipped further
  // down.
  const bool dearToSmooth = glSoftwareRasteriser();
  PixelImage plain = frame();
  renderer->renderScale().setFixed(1, true);
  engine->runFrame();
  PixelImage smoothed = frame();
  renderer->renderScale().setFixed(1);
  if (!dearToSmooth) {
    GTEST_SKIP() << "a GPU smooths every frame, so no unsmoothed picture is there to compare";
  }
  int changed = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Color a = plain.pixel(x, y);
      Color b = smoothed.pixel(x, y);
      // The comparison binds looser than the additions, so the three differences are summed first
      // and the result adds 0 or 1. Three channels that are each 0.03 apart sum to 0.09 and count
      // as a change.
      changed += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.06f;
    }
  }
  EXPECT_GT(changed, 40) << "the box's outline is smoothed";
  // A twentieth of the 76800 pixels is 3840. A filter that blurred the whole picture would go far
  // beyond that.
  EXPECT_LT(changed, kWidth * kHeight / 20) << "only the outlines are touched";
  for (Vec3 point : {kBoxFront, kShadowedGround, kLitGround, Vec3{0, 1, 0.1f}}) {
    Color a = at(plain, *scene.camera, point);
    Color b = at(smoothed, *scene.camera, point);
    EXPECT_NEAR(a.r, b.r, 0.01f);
    EXPECT_NEAR(a.g, b.g, 0.01f);
    EXPECT_NEAR(a.b, b.b, 0.01f);
  }
}

// Faces lit at their corners show the same picture as lit at every pixel: the box's sides in
// sun and in shade, the ground, the haze.
TEST_F(ScreenshotTest, FlatFacesLitAtTheirVerticesLookTheSameAsLitPerPixel) {
  buildScene();
  std::vector<MeshRenderer*> lit;
  for (const char* name : {"Ground", "Box"}) {
    MeshRenderer* r = engine->find(name)->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr) << name;
    // The box's shadow would draw an edge across the middle of the ground, away from its corners.
    // Without it the comparison is about light and haze alone.
    r->setReceiveShadows(false);
    lit.push_back(r);
  }
  engine->runFrame();
  PixelImage perPixel = frame();
  for (MeshRenderer* r : lit) {
    // Changes a copy, so the material the first picture was drawn with stays as it was.
    auto material = std::make_shared<Material>(*r->material());
    material->vertexLit = true;
    r->setMaterial(material);
  }
  engine->runFrame();
  PixelImage perVertex = frame();
  ASSERT_EQ(perPixel.rgba.size(), perVertex.rgba.size());
  int differing = 0;
  float largest = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Color a = perPixel.pixel(x, y);
      Color b = perVertex.pixel(x, y);
      float apart = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
      largest = std::max(largest, apart);
      // The limit lies between two whole steps of an 8-bit channel: 2 steps apart still passes and
      // 3 counts. Not one pixel may count.
      differing += apart > 2.5f / 255.0f;
    }
  }
  EXPECT_EQ(differing, 0) << "largest difference " << largest * 255.0f << " of 255";
}

// A mirror's picture drawn at the scene's own scale, cleared to the haze at the horizon.
TEST_F(ScreenshotTest, AViewServingTheScaledSceneIsDrawnAtItsShareOverTheHorizonsColour) {
  SmallScene scene = buildScene();
  SceneObject& up = engine->createObject("Looking up");
  up.transform().setPosition({0, 0.2f, 3});
  up.transform().setEulerAngles({-80, 0, 0});
  Camera& skyCamera = up.addComponent<Camera>();
  skyCamera.setEnabled(false);
  skyCamera.setClearFlags(CameraClearFlags::horizon);
  auto target = std::make_shared<RenderTexture>(64, 32, 24);
  // Lets the drawn size go with the render scale: 64 by 32 at scale 1, 32 by 16 at 0.5. width()
  // goes on giving the size asked for at the start.
  target->setFollowsRenderScale(true);
  skyCamera.setTargetTexture(target);
  scene.camera->sceneObject().addComponent<SkyPass>().skyCamera = &skyCamera;
  // buildScene leaves the environment's settings at their defaults, so a default object gives the
  // colour to expect. The camera looks up, where a drawn sky would differ from the horizon.
  const Color horizon = EnvironmentSettings{}.skyHorizonColor;

  struct Case {
    float scale;
    int width, height;
  };
  // The smaller size comes first, so the second case also shows that the picture grows back.
  for (Case c : {Case{0.5f, 32, 16}, Case{1, 64, 32}}) {
    renderer->renderScale().setFixed(c.scale);
    engine->runFrame();
    PixelImage picture = frame(target.get());
    EXPECT_EQ(picture.width, c.width) << c.scale;
    EXPECT_EQ(picture.height, c.height) << c.scale;
    Color sky = picture.pixel(c.width / 2, c.height / 2);
    EXPECT_NEAR(sky.r, horizon.r, 0.01f) << c.scale;
    EXPECT_NEAR(sky.b, horizon.b, 0.01f) << c.scale;
    EXPECT_EQ(target->width(), 64) << "keeps the size it was made with";
  }
  renderer->renderScale().setFixed(1);
}

TEST_F(ScreenshotTest, FramesAllocateNothingOnceWarm) {
  SmallScene scene = buildScene();
  auto blue = std::make_shared<Material>(Color{0.2f, 0.3f, 0.9f});
  for (int i = 0; i < 40; ++i) {
    SceneObject& box = engine->createObject("Crate");
    // Two rows of twenty: crate 25 stands at x = -4 + 0.4 * 5 = -2 and z = 2.
    box.transform().setPosition(
        {-4.0f + 0.4f * static_cast<float>(i % 20), 0.2f, 1.0f + static_cast<float>(i / 20)});
    box.transform().setLocalScale({0.3f, 0.4f, 0.3f});
    box.addComponent<MeshRenderer>(AssetLibrary::load<Mesh>(built_in::kRoundedBoxMesh), blue);
  }
  SceneObject& spot = engine->createObject("Spot");
  spot.transform().setEulerAngles({90, 0, 0});
  spot.transform().setPosition({2, 0.01f, -1});
  spot.addComponent<MeshRenderer>(AssetLibrary::load<Mesh>(built_in::kQuadMesh),
                                  AssetLibrary::load<Material>(built_in::kParkingSpotMaterial));
  for (int i = 0; i < 3; ++i) {
    SceneObject& lamp = engine->createObject("Lamp");
    lamp.transform().setPosition({static_cast<float>(i) - 1, 0.5f, -1});
    lamp.addComponent<Light>(LightType::point).setRange(2);
  }
  // The first frames may allocate while buffers grow and assets are uploaded; counting starts
  // after them.
  engine->runFrames(3);

  long allocations = countAllocationsDuring([&] { engine->runFrames(5); });
  EXPECT_EQ(allocations, 0);
  // Shows that the counted frames had real work in them: a renderer that drew nothing would
  // allocate nothing either.
  EXPECT_GT(renderer->stats().drawCalls, 40);
  (void)scene;
}

}  // namespace
}  // namespace platform
