/*
 * Runs a headless renderer inside a real engine and checks which cameras render, in what order,
 * and what state cameras, lights and meshes keep although nothing is drawn. The fixture adds the
 * renderer to the engine as a system, and a witness component beside each camera it creates writes
 * the camera's object name to a shared log once that camera has rendered. Tests run frames or call
 * render() directly, then compare the log. A field visitor at the end sets component fields by
 * name, as loading a scene would.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

namespace platform {
namespace {

// Records which camera rendered, in order, and whether it is inside its own rendering.
std::vector<std::string> renderLog;

// Must sit on the same object as the camera it watches. As names are appended after rendering, the
// order of the log is the order in which cameras finished their own drawing.
class RenderWitness final : public Component, public AfterCameraRender {
 public:
  void onPostRender(Camera& camera) override {
    renderLog.push_back(camera.sceneObject().name());
    ++calls;
  }
  int calls = 0;
};

// Renders a second camera on demand after its own camera, as a mirror pass does.
class SecondPass final : public Component, public AfterCameraRender {
 public:
  // With no other camera set this does nothing, so a test can add the component first and fill in
  // the pointer afterwards.
  void onPostRender(Camera&) override {
    if (other) {
      other->render();
    }
  }
  Camera* other = nullptr;
};

class HeadlessRendererTest : public ::testing::Test {
 protected:
  // The log is a global shared by the tests, so it is emptied before each one.
  void SetUp() override {
    renderLog.clear();
    renderer = Renderer::createHeadless(640, 360);
    engine.addSystem(*renderer);
  }
  // Members are destroyed in reverse order, the renderer before the engine. Taking the system out
  // here keeps the engine from holding a renderer that is already gone.
  void TearDown() override { engine.removeSystem(*renderer); }

  // The witness is added straight after the camera, ahead of any callback component a test adds
  // later. The expected logs count on that order: a camera's own name is written before a second
  // pass starts another camera.
  Camera& addCamera(const std::string& name, float depth) {
    SceneObject& object = engine.createObject(name);
    Camera& camera = object.addComponent<Camera>();
    camera.setDepth(depth);
    object.addComponent<RenderWitness>();
    return camera;
  }

  Engine engine;
  std::unique_ptr<Renderer> renderer;
};

// Cameras are added out of order, depth 5 before depth -1, so the log can match only if they are
// sorted. Two ways of being switched off are covered: a disabled component and an inactive object.
TEST_F(HeadlessRendererTest, EnabledCamerasRenderInDepthOrderAndDisabledOnesOnlyWhenAsked) {
  addCamera("Late", 5);
  addCamera("Early", -1);
  Camera& idle = addCamera("Idle", 0);
  idle.setEnabled(false);
  Camera& inactive = addCamera("Inactive", 0);
  inactive.sceneObject().setActive(false);

  engine.runFrame();
  EXPECT_EQ(renderLog, (std::vector<std::string>{"Early", "Late"}));

  renderLog.clear();
  // An explicit render() works outside a frame and on a disabled camera.
  idle.render();
  EXPECT_EQ(renderLog, (std::vector<std::string>{"Idle"}));
  // The count goes on from the frame before: two cameras rendered by runFrame and one on request.
  EXPECT_EQ(renderer->stats().cameras, 3);
}

// The chain goes like this: Main renders and is logged, its second pass renders Mirror, which is
// logged, and Mirror's second pass asks for Main again. Main is still inside its own rendering, so
// that request is ignored. Without that guard the two would call each other without end.
TEST_F(HeadlessRendererTest, CallbacksMayRenderAnotherCameraButNotTheirOwnAgain) {
  Camera& main = addCamera("Main", 0);
  Camera& mirror = addCamera("Mirror", 0);
  // Disabled so that the frame does not render it by itself; its one entry in the log comes from
  // the callback.
  mirror.setEnabled(false);
  SecondPass& pass = main.sceneObject().addComponent<SecondPass>();
  pass.other = &mirror;
  // The mirror's own pass points back at the main camera, which is mid-render.
  mirror.sceneObject().addComponent<SecondPass>().other = &main;

  engine.runFrame();
  EXPECT_EQ(renderLog, (std::vector<std::string>{"Main", "Mirror"}));
}

TEST_F(HeadlessRendererTest, DisabledCallbackComponentsAreNotCalled) {
  Camera& main = addCamera("Main", 0);
  // The camera itself stays enabled and still renders; only its callback is switched off.
  main.sceneObject().getComponent<RenderWitness>()->setEnabled(false);
  engine.runFrame();
  EXPECT_TRUE(renderLog.empty());
}

TEST_F(HeadlessRendererTest, ADestroyedCameraStopsRendering) {
  Camera& gone = addCamera("Gone", 0);
  addCamera("Stays", 1);
  engine.runFrame();
  engine.destroy(gone.sceneObject());
  // The first frame logged both cameras, so the log is emptied to leave just what happens after
  // the destruction.
  renderLog.clear();
  engine.runFrame();
  engine.runFrame();
  EXPECT_EQ(renderLog, (std::vector<std::string>{"Stays", "Stays"}));
}

// Gives the components values, runs three frames and reads the values back, so game code can rely
// on its render components even where there is no graphics card.
TEST_F(HeadlessRendererTest, ComponentsKeepTheirStateAndNothingIsDrawn) {
  registerBuiltInRenderAssets();
  SceneObject& box = engine.createObject("Box");
  auto red = std::make_shared<Material>(Color{1, 0, 0});
  MeshRenderer& meshRenderer =
      box.addComponent<MeshRenderer>(AssetLibrary::load<Mesh>(built_in::kBoxMesh), red);
  Light& brake = engine.createObject("Brake").addComponent<Light>(LightType::point);
  brake.setColor({1, 0, 0});
  brake.setRange(3);
  brake.setEnabled(false);
  Camera& camera = addCamera("Main", 0);
  camera.setFieldOfView(42);
  auto target = std::make_shared<RenderTexture>(320, 180);
  camera.setTargetTexture(target);

  engine.runFrames(3);
  EXPECT_TRUE(renderer->headless());
  EXPECT_EQ(meshRenderer.material(), red);
  // A box has six faces of two triangles each.
  EXPECT_EQ(meshRenderer.mesh()->triangleCount(), 12u);
  EXPECT_FALSE(brake.enabled());
  EXPECT_FLOAT_EQ(brake.range(), 3);
  EXPECT_FLOAT_EQ(camera.fieldOfView(), 42);
  // The camera's size follows its 320 wide target texture, while Screen keeps the 640 by 360 the
  // renderer was created with.
  EXPECT_EQ(camera.pixelWidth(), 320);
  EXPECT_EQ(renderer->stats().drawCalls, 0);
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);

  PixelImage image;
  // With no picture to read, both calls report failure through their result, so callers must check
  // it.
  EXPECT_FALSE(renderer->readPixels(nullptr, image));
  EXPECT_FALSE(renderer->saveScreenshot(::testing::TempDir() + "headless.png"));
  Graphics::blit(target.get(), nullptr, red.get());  // nothing to copy, nothing breaks
}

TEST_F(HeadlessRendererTest, CopyFromTakesSettingsButNotPlaceOrEnabledState) {
  Camera& source = addCamera("Source", 3);
  source.setFieldOfView(35);
  source.setNearClipPlane(0.1f);
  source.setFarClipPlane(250);
  source.setClearFlags(CameraClearFlags::solidColor);
  source.setBackgroundColor({0.1f, 0.2f, 0.3f, 1});
  source.setCullingMask(1 << 4);
  auto target = std::make_shared<RenderTexture>(64, 64);
  source.setTargetTexture(target);
  source.transform().setPosition({9, 9, 9});

  Camera& copy = addCamera("Copy", 0);
  // The copy is disabled while the source is enabled, and it stays at the origin while the source
  // is at {9, 9, 9}, so copying either by mistake would show.
  copy.setEnabled(false);
  copy.copyFrom(source);
  EXPECT_FLOAT_EQ(copy.fieldOfView(), 35);
  EXPECT_FLOAT_EQ(copy.nearClipPlane(), 0.1f);
  EXPECT_FLOAT_EQ(copy.farClipPlane(), 250);
  EXPECT_EQ(copy.clearFlags(), CameraClearFlags::solidColor);
  EXPECT_EQ(copy.backgroundColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_FLOAT_EQ(copy.depth(), 3);
  EXPECT_EQ(copy.cullingMask(), 1 << 4);
  // Both cameras now share one target texture; the copy does not get a texture of its own.
  EXPECT_EQ(copy.targetTexture(), target);
  EXPECT_EQ(copy.transform().position(), Vec3::zero());
  EXPECT_FALSE(copy.enabled());
}

// Creating a renderer makes it the current one, and destroying it brings back the one before, or
// null when none is left.
TEST_F(HeadlessRendererTest, NewestRendererIsCurrentUntilItGoes) {
  EXPECT_EQ(Renderer::current(), renderer.get());
  {
    auto other = Renderer::createHeadless();
    EXPECT_EQ(Renderer::current(), other.get());
  }
  EXPECT_EQ(Renderer::current(), renderer.get());
  // The engine must let go of the renderer before reset() destroys it.
  engine.removeSystem(*renderer);
  renderer.reset();
  EXPECT_EQ(Renderer::current(), nullptr);
  // TearDown dereferences the renderer, so the test has to leave a live one that is registered
  // with the engine.
  renderer = Renderer::createHeadless();
  engine.addSystem(*renderer);
}

// Writes values into every field it is shown by name, and notes which names it saw.
class FieldWriter final : public FieldVisitor {
 public:
  std::map<std::string, float> numbers;
  std::map<std::string, int> enums;
  std::map<std::string, Color> colors;
  std::map<std::string, bool> flags;
  std::vector<std::string> seen;

  void value(std::string_view name, bool& field) override { set(name, field, flags); }
  // Plain integers and enumerations take their values from the same map, so a test need not know
  // which of the two a component uses for a field.
  void value(std::string_view name, int& field) override { set(name, field, enums); }
  void value(std::string_view name, float& field) override { set(name, field, numbers); }
  void value(std::string_view name, std::string&) override { seen.emplace_back(name); }
  void value(std::string_view name, Vec2&) override { seen.emplace_back(name); }
  void value(std::string_view name, Vec3&) override { seen.emplace_back(name); }
  void value(std::string_view name, Quat&) override { seen.emplace_back(name); }
  void value(std::string_view name, Color& field) override { set(name, field, colors); }
  void reference(std::string_view name, RefSlot&) override { seen.emplace_back(name); }
  void asset(std::string_view name, AssetSlot&) override { seen.emplace_back(name); }
  void list(std::string_view name, ListSlot&) override { seen.emplace_back(name); }
  void calls(std::string_view name, CallList&) override { seen.emplace_back(name); }
  void enumeration(std::string_view name, int& field,
                   std::initializer_list<std::string_view>) override {
    set(name, field, enums);
  }

 private:
  // The name is noted before the lookup, so fields without a prepared value are still listed as
  // seen and keep the value they had.
  template <class T>
  void set(std::string_view name, T& field, const std::map<std::string, T>& values) {
    seen.emplace_back(name);
    if (auto found = values.find(std::string(name)); found != values.end()) {
      field = found->second;
    }
  }
};

TEST_F(HeadlessRendererTest, SceneFilesCanConfigureEveryRenderComponent) {
  // One writer visits all five objects, so a name used by several is set in each: "color" reaches
  // both the light and the material. The list of seen names is likewise shared.
  FieldWriter writer;
  writer.numbers = {{"fieldOfView", 25}, {"farClipPlane", 80}, {"range", 4.5f}, {"intensity", 2}};
  // Enumerations are written as their number: 1 is solidColor for the clear flags and point for
  // the light type.
  writer.enums = {{"clearFlags", 1}, {"type", 1}};
  writer.flags = {{"castShadows", false}, {"shadows", false}};
  writer.colors = {{"color", Color{1, 0.5f, 0}}, {"skyTopColor", Color{0, 0, 1}}};

  SceneObject& object = engine.createObject("Configured");
  Camera& camera = object.addComponent<Camera>();
  Light& light = object.addComponent<Light>();
  MeshRenderer& meshRenderer = object.addComponent<MeshRenderer>();
  Environment& environment = object.addComponent<Environment>();
  Material material;
  camera.describeFields(writer);
  light.describeFields(writer);
  meshRenderer.describeFields(writer);
  environment.describeFields(writer);
  material.describeFields(writer);

  EXPECT_FLOAT_EQ(camera.fieldOfView(), 25);
  EXPECT_FLOAT_EQ(camera.farClipPlane(), 80);
  EXPECT_EQ(camera.clearFlags(), CameraClearFlags::solidColor);
  EXPECT_EQ(light.type(), LightType::point);
  EXPECT_FLOAT_EQ(light.range(), 4.5f);
  EXPECT_FLOAT_EQ(light.intensity(), 2);
  EXPECT_FALSE(light.shadows());
  EXPECT_EQ(light.color(), (Color{1, 0.5f, 0}));
  EXPECT_FALSE(meshRenderer.castShadows());
  EXPECT_EQ(environment.settings.skyTopColor, (Color{0, 0, 1}));
  EXPECT_EQ(material.color, (Color{1, 0.5f, 0}));
  // These names have no prepared value; it is enough that one of the visited objects offers each
  // of them.
  for (const char* name : {"mesh", "material", "mainTexture", "nearClipPlane", "depth",
                           "backgroundColor", "receiveShadows", "unlit", "transparent"}) {
    EXPECT_NE(std::find(writer.seen.begin(), writer.seen.end(), name), writer.seen.end()) << name;
  }
}

}  // namespace
}  // namespace platform
