// The mirror floor: the texture's size, the mirrored pose, and one extra render of the mirrored
// camera per frame into its texture, after the carrying camera.

#include "game/cameras/reflection_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "tests/game/cameras/camera_rig_fixture.h"

namespace game {
namespace {

using platform::Vec3;

// One screen size and the texture size expected for it, both in pixels.
struct SizeCase {
  int screenWidth, screenHeight, width, height;
};

class ReflectionTextureSizeTest : public ::testing::TestWithParam<SizeCase> {};

// textureSizeFor is called without an engine or a renderer, so the rounding is checked on the
// numbers alone.
TEST_P(ReflectionTextureSizeTest, IsHalfTheScreenRoundedDown) {
  const SizeCase& c = GetParam();
  auto size = ReflectionManager::textureSizeFor(c.screenWidth, c.screenHeight);
  EXPECT_EQ(size.width, c.width);
  EXPECT_EQ(size.height, c.height);
}

// An odd side loses its last half pixel: 1281 / 2 gives 640 and 1079 / 2 gives 539. A 1 x 1 screen
// comes out as 0 x 0, so the function itself sets no minimum.
INSTANTIATE_TEST_SUITE_P(Screens, ReflectionTextureSizeTest,
                         ::testing::Values(SizeCase{1280, 720, 640, 360},
                                           SizeCase{1281, 721, 640, 360},
                                           SizeCase{2339, 1079, 1169, 539}, SizeCase{1, 1, 0, 0}),
                         [](const auto& info) {
                           return std::to_string(info.param.screenWidth) + "x" +
                                  std::to_string(info.param.screenHeight);
                         });

// An engine that draws through a headless renderer, with an asphalt floor at the origin and a bare
// camera object above it. Each test adds the camera and the mirror itself, so it can leave one of
// the mirror's references unset.
class ReflectionManagerTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  std::unique_ptr<platform::Renderer> renderer = platform::Renderer::createHeadless(1281, 721);
  platform::SceneObject& floor = engine.createObject("Floor");
  platform::SceneObject& cameraObject = engine.createObject("Main camera");

  ReflectionManagerTest() {
    engine.addSystem(*renderer);
    // The same odd size as the renderer's, so the texture checks below also cover rounding down.
    platform::Screen::setSize(1281, 721);
    // The floor's mesh and material are loaded from the library next, so they have to be
    // registered first.
    platform::registerBuiltInRenderAssets();
    floor.addComponent<platform::MeshRenderer>(
        platform::AssetLibrary::load<platform::Mesh>(platform::built_in::kPlaneMesh),
        platform::AssetLibrary::load<platform::Material>(platform::built_in::kAsphaltMaterial));
    cameraObject.transform().setPosition({0, 5, 0});
    cameraObject.transform().setEulerAngles({90, 0, 0});  // straight down
  }
  // Members are destroyed in reverse order, the renderer before the engine, so the renderer is
  // taken out of the engine while both still exist.
  ~ReflectionManagerTest() override { engine.removeSystem(*renderer); }
};

// The floor's plane is y = 0, so mirroring flips only the y parts: position (0, 5, 0) becomes (0,
// -5, 0) and forward (0, -1, 0) becomes (0, 1, 0).
TEST_F(ReflectionManagerTest, ACameraFiveAboveTheFloorLookingDownIsMirroredFiveBelowLookingUp) {
  const platform::Transform& view = cameraObject.transform();
  auto pose =
      ReflectionManager::mirrored(floor.transform(), {view.position(), view.forward(), view.up()});
  expectNear(pose.position, {0, -5, 0});
  expectNear(pose.forward, Vec3::up());
  expectNear(pose.up, view.up());  // a horizontal up stays as it was
}

// Only the floor's rotation counts. Turned 90 degrees about z, its up is (-1, 0, 0), so x changes
// sign and 2 becomes -2; a plane through the floor's own x = 3 would have given 4.
TEST_F(ReflectionManagerTest, TheMirrorPassesThroughTheOriginWhateverThePlanesPlaceAndScale) {
  floor.transform().setPosition({3, 2, 1});
  floor.transform().setLocalScale({40, 1, 40});
  floor.transform().setEulerAngles({0, 0, 90});  // a wall facing -x
  auto pose = ReflectionManager::mirrored(floor.transform(), {{2, 5, 1}, {1, 0, 0}, {0, 1, 0}});
  expectNear(pose.position, {-2, 5, 1});
  expectNear(pose.forward, {-1, 0, 0});
  expectNear(pose.up, {0, 1, 0});
}

TEST_F(ReflectionManagerTest, RendersTheMirroredCameraOncePerFrameIntoItsTexture) {
  platform::Camera& main = cameraObject.addComponent<platform::Camera>();
  main.setFieldOfView(35);
  auto& mirror = cameraObject.addComponent<ReflectionManager>();
  // Both references are filled in before the first frame, which has to find them to render the
  // mirror.
  mirror.MainCamera = &main;
  mirror.PlaneSurface = &floor;
  engine.runFrame();

  ASSERT_TRUE(mirror.reflectionCamera());
  EXPECT_EQ(mirror.reflectionCamera()->name(), "ReflectionCamera");
  auto* reflection = mirror.reflectionCamera()->getComponent<platform::Camera>();
  EXPECT_FALSE(reflection->enabled()) << "renders only when asked";
  // The main camera plus one requested render of the mirrored one. Being disabled keeps the
  // mirrored camera out of the ordinary drawing, where it would count again.
  EXPECT_EQ(renderer->stats().cameras, 2);
  EXPECT_EQ(reflection->targetTexture(), mirror.renderTexture());
  EXPECT_EQ(reflection->fieldOfView(), 35) << "settings copied from the main camera";
  // Too faint to show the sky or shadows: the main camera's are not drawn again.
  EXPECT_EQ(main.clearFlags(), platform::CameraClearFlags::skybox);
  // The main camera is checked alongside, to show that the cheaper settings land on the mirrored
  // camera alone.
  EXPECT_EQ(reflection->clearFlags(), platform::CameraClearFlags::horizon);
  EXPECT_TRUE(main.drawsShadows());
  EXPECT_FALSE(reflection->drawsShadows());
  // The same pose that mirrored() gives for this camera, now reached by running a frame.
  expectNear(reflection->transform().position(), {0, -5, 0});
  expectNear(reflection->transform().forward(), Vec3::up());

  const auto& texture = *mirror.renderTexture();
  EXPECT_EQ(texture.width(), 640);
  EXPECT_EQ(texture.height(), 360);
  EXPECT_EQ(texture.depthBits(), ReflectionManager::kDepthBits);
  EXPECT_EQ(texture.filterMode(), platform::FilterMode::point);
  EXPECT_EQ(texture.anisoLevel(), 0);
  EXPECT_TRUE(texture.useMipMap());
  EXPECT_TRUE(texture.followsRenderScale()) << "half of the scene as drawn, not of the screen";

  // The floor keeps its own look; a faint layer of its shape over it shows the mirror.
  auto* ground = floor.getComponent<platform::MeshRenderer>();
  // Compared with the library's own material, so replacing the floor's material with a mirror one
  // would fail here.
  EXPECT_EQ(ground->material(),
            platform::AssetLibrary::load<platform::Material>(platform::built_in::kAsphaltMaterial));
  ASSERT_TRUE(mirror.floorMirror());
  // As a child of the floor at the same position and with the same mesh, the layer covers the
  // floor exactly and moves with it.
  EXPECT_EQ(mirror.floorMirror()->transform().parent(), &floor.transform());
  expectNear(mirror.floorMirror()->transform().position(), floor.transform().position());
  auto* layer = mirror.floorMirror()->getComponent<platform::MeshRenderer>();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->mesh(), ground->mesh());
  EXPECT_FALSE(layer->castShadows());
  const platform::Material& look = *layer->material();
  // The layer shows floorTexture(), which has its own accessor beside the renderTexture() the
  // camera draws into.
  EXPECT_EQ(look.mainTexture, mirror.floorTexture());
  EXPECT_TRUE(look.screenMapped);
  EXPECT_TRUE(look.transparent);
  EXPECT_GT(look.color.a, 0.0f);
  EXPECT_LT(look.color.a, 0.5f) << "the floor must stay the floor";
  EXPECT_EQ(mirror.floorTexture()->width(), 640);

  // Half of 800 would be 400, so a width still at 640 shows that the texture was not made again.
  // The count is per frame: after three more frames it is still 2, so no further mirrored cameras
  // pile up.
  platform::Screen::setSize(800, 600);
  engine.runFrames(3);
  EXPECT_EQ(renderer->stats().cameras, 2);
  EXPECT_EQ(mirror.renderTexture()->width(), 640) << "keeps the size it was made with";
}

TEST_F(ReflectionManagerTest, AFloorSwitchedOffIsNotMirrored) {
  platform::Camera& main = cameraObject.addComponent<platform::Camera>();
  auto& mirror = cameraObject.addComponent<ReflectionManager>();
  mirror.MainCamera = &main;
  mirror.PlaneSurface = &floor;
  engine.runFrame();
  EXPECT_EQ(renderer->stats().cameras, 2);

  // The floor's active state is looked at again on each frame: the mirrored render drops out at
  // once and returns without the mirror being set up anew.
  floor.setActive(false);
  engine.runFrame();
  EXPECT_EQ(renderer->stats().cameras, 1);
  floor.setActive(true);
  engine.runFrame();
  EXPECT_EQ(renderer->stats().cameras, 2);
}

// MainCamera stays null although the object carries a camera: the mirror does not fall back on
// that one, which is still drawn as usual and makes the count 1.
TEST_F(ReflectionManagerTest, WithoutAMainCameraNothingIsRendered) {
  cameraObject.addComponent<platform::Camera>();
  auto& mirror = cameraObject.addComponent<ReflectionManager>();
  mirror.PlaneSurface = &floor;
  engine.runFrame();
  EXPECT_EQ(renderer->stats().cameras, 1);
}

}  // namespace
}  // namespace game
