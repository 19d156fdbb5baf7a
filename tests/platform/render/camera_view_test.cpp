/*
 * Gathers what a camera would draw from a small scene and checks the resulting lists. A test
 * places named boxes and lights in the fixture's engine, gathers a view, and compares names, order
 * and feature bits. One gather yields the renderers the camera may draw, the opaque and
 * transparent ones it sees, the sun with its shadow box and casters, and the point lights that
 * reach the view. The result is a snapshot: after a change to the scene or the camera it has to be
 * gathered again.
 */
#include "platform/render/camera_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/render/allocation_counter.h"

namespace platform {
namespace {

constexpr int kShadowMapSize = 1024;

// A camera at the origin looking along +z, a sun shining down and ahead, and boxes placed
// where a test wants them; gathering needs no GL.
class CameraViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The box mesh is looked up in the asset library, so the built-in assets have to be registered
    // first.
    registerBuiltInRenderAssets();
    box = AssetLibrary::load<Mesh>(built_in::kBoxMesh);
    camera = &engine.createObject("Camera").addComponent<Camera>();
    sunObject = &engine.createObject("Sun");
    sunObject->transform().setEulerAngles({50, 0, 0});
    sun = &sunObject->addComponent<Light>(LightType::directional);
  }

  MeshRenderer& addBox(const std::string& name, Vec3 at, std::shared_ptr<Material> material) {
    SceneObject& object = engine.createObject(name);
    object.transform().setPosition(at);
    return object.addComponent<MeshRenderer>(box, std::move(material));
  }

  Light& addPointLight(Vec3 at) {
    SceneObject& object = engine.createObject("Point");
    object.transform().setPosition(at);
    Light& light = object.addComponent<Light>(LightType::point);
    light.setRange(2);
    return light;
  }

  CameraView gathered() {
    CameraView view;
    view.gather(*camera, kShadowMapSize);
    return view;
  }

  // The names are copied out as strings, so the result can outlast the view it came from, as when
  // the list belongs to a temporary.
  static std::vector<std::string> names(const std::vector<const PlacedRenderer*>& list) {
    std::vector<std::string> result;
    for (const PlacedRenderer* placed : list) {
      result.push_back(placed->renderer->sceneObject().name());
    }
    return result;
  }

  Engine engine;
  std::shared_ptr<Mesh> box;
  Camera* camera = nullptr;
  SceneObject* sunObject = nullptr;
  Light* sun = nullptr;
};

TEST_F(CameraViewTest, PlacesWhatTheCameraMayDrawAndKeepsWhatItSees) {
  auto grey = std::make_shared<Material>();
  addBox("Ahead", {0, 0, 10}, grey);
  addBox("Behind", {0, 0, -10}, grey);
  addBox("Hidden", {0, 0, 12}, grey).sceneObject().setLayer(3);
  addBox("Disabled", {0, 0, 14}, grey).setEnabled(false);
  addBox("Inactive", {0, 0, 16}, grey).sceneObject().setActive(false);
  addBox("NoMesh", {0, 0, 18}, grey).setMesh(nullptr);
  camera->setCullingMask(Camera::kEveryLayer & ~(1 << 3));

  CameraView view = gathered();
  std::vector<std::string> placed;
  for (const PlacedRenderer& p : view.placed) {
    placed.push_back(p.renderer->sceneObject().name());
  }
  // Behind stays placed although it is out of sight, and could still throw a shadow into view. Its
  // view distance is signed: -10 for a box 10 m behind the camera.
  EXPECT_EQ(placed, (std::vector<std::string>{"Ahead", "Behind"}));
  EXPECT_EQ(names(view.opaque), (std::vector<std::string>{"Ahead"}));
  EXPECT_TRUE(view.transparent.empty());
  EXPECT_NEAR(view.placed[0].viewDistance, 10, 1e-4);
  EXPECT_NEAR(view.placed[1].viewDistance, -10, 1e-4);
}

TEST_F(CameraViewTest, AViewDrawnIntoATextureLeavesOutTheSurfacesShowingThatTexture) {
  auto picture = std::make_shared<RenderTexture>(64, 32);
  auto mirrorLook = std::make_shared<Material>();
  mirrorLook->mainTexture = picture;
  mirrorLook->transparent = true;
  auto otherLook = std::make_shared<Material>();
  // Also a render texture, which shows that a box is left out for showing the target itself and
  // not for the kind of its texture.
  otherLook->mainTexture = std::make_shared<RenderTexture>(64, 32);
  addBox("Mirror", {0, 0, 10}, mirrorLook);
  addBox("Screen", {2, 0, 10}, otherLook);

  EXPECT_EQ(names(gathered().transparent), (std::vector<std::string>{"Mirror"}));
  // Sampling a texture while drawing into it is undefined in OpenGL, so the mirror has to drop out
  // once its picture is the target.
  camera->setTargetTexture(picture);
  CameraView intoPicture = gathered();
  EXPECT_TRUE(intoPicture.transparent.empty());
  EXPECT_EQ(names(intoPicture.opaque), (std::vector<std::string>{"Screen"}));
}

TEST_F(CameraViewTest, OpaqueGroupsByProgramThenMaterialAndTransparentGoesFarToNear) {
  auto matte = std::make_shared<Material>();
  matte->specular = 0;
  auto shiny = std::make_shared<Material>();
  auto glass = std::make_shared<Material>();
  glass->transparent = true;
  // The boxes are added in mixed order, so neither list can come out right by creation order
  // alone.
  addBox("ShinyA", {-2, 0, 10}, shiny);
  addBox("GlassNear", {0, 0, 5}, glass);
  addBox("Matte", {2, 0, 10}, matte);
  addBox("GlassFar", {0, 0, 30}, glass);
  addBox("ShinyB", {4, 0, 10}, shiny);
  addBox("GlassMiddle", {1, 0, 15}, glass);

  CameraView view = gathered();
  ASSERT_EQ(view.opaque.size(), 3u);
  EXPECT_EQ(view.opaque[0]->renderer->sceneObject().name(), "Matte");
  EXPECT_EQ(view.opaque[0]->surfaceFeatures, surface_feature::kShadows);
  EXPECT_EQ(view.opaque[1]->surfaceFeatures,
            surface_feature::kShadows | surface_feature::kSpecular);
  EXPECT_EQ(view.opaque[1]->material, view.opaque[2]->material);
  // The distances are 30, 15 and 5; blending needs the farther surface drawn first.
  EXPECT_EQ(names(view.transparent),
            (std::vector<std::string>{"GlassFar", "GlassMiddle", "GlassNear"}));
}

// Drawing floors last lets the depth test reject floor pixels already covered by what stands on
// them. The two floors are scaled to 40 and 300 across with a height of 0.1, while the wall is 30
// wide but 4 tall.
TEST_F(CameraViewTest, FloorsAreDrawnAfterEverythingOpaqueThatStandsOnThem) {
  auto shiny = std::make_shared<Material>();
  auto matte = std::make_shared<Material>();
  matte->specular = 0;
  addBox("Lot", {0, -1, 20}, shiny).transform().setLocalScale({40, 0.1f, 40});
  addBox("Car", {0, 0, 10}, shiny);
  addBox("Ground", {0, -1.5f, 20}, matte).transform().setLocalScale({300, 0.1f, 300});
  addBox("House", {4, 0, 30}, matte);
  // A wide box standing tall is a wall, not a floor.
  addBox("Wall", {-6, 0, 30}, shiny).transform().setLocalScale({30, 4, 0.5f});
  CameraView view = gathered();
  std::vector<std::string> order = names(view.opaque);
  ASSERT_EQ(order.size(), 5u);
  std::vector<std::string> standing(order.begin(), order.begin() + 3);
  // Only membership matters for the first three, so they are sorted by name before comparing; the
  // size check above keeps begin() + 3 in range.
  std::sort(standing.begin(), standing.end());
  EXPECT_EQ(standing, (std::vector<std::string>{"Car", "House", "Wall"}));
  // The floors keep their own order by program among themselves.
  EXPECT_EQ(order[3], "Ground");
  EXPECT_EQ(order[4], "Lot");
}

// Light worked out at the vertices stands only for the sun's and the sky's: whatever needs the
// surface's normal at each pixel keeps the program lit per pixel.
TEST_F(CameraViewTest, AFlatMaterialIsLitAtItsVerticesOnlyWhereSunAndSkyAloneLightIt) {
  using namespace surface_feature;
  struct Case {
    const char* what;
    float specular;
    bool cutout, receivesShadows, pointLight;
    int features;
  };
  // The material asks for vertex lighting in each row. The last column is the whole set of bits,
  // compared for equality, so an extra bit fails as well as a missing one.
  const Case cases[] = {
      {"matt, no shadow", 0, false, false, false, kVertexLit},
      {"cut out, no shadow", 0, true, false, false, kCutout | kVertexLit},
      {"shiny", 0.2f, false, false, false, kSpecular},
      {"in shadow", 0, false, true, false, kShadows},
      {"under a lamp", 0, false, false, true, kPointLights},
  };
  for (const Case& c : cases) {
    // A separate engine for each case keeps the lamp of one row out of the next.
    Engine local;
    Camera& eye = local.createObject("Camera").addComponent<Camera>();
    SceneObject& light = local.createObject("Sun");
    light.transform().setEulerAngles({50, 0, 0});
    light.addComponent<Light>(LightType::directional);
    if (c.pointLight) {
      SceneObject& lamp = local.createObject("Lamp");
      lamp.transform().setPosition({0, 1, 10});
      lamp.addComponent<Light>(LightType::point).setRange(2);
    }
    auto flat = std::make_shared<Material>();
    flat->vertexLit = true;
    flat->specular = c.specular;
    flat->cutout = c.cutout;
    SceneObject& object = local.createObject("Box");
    object.transform().setPosition({0, 0, 10});
    object.addComponent<MeshRenderer>(box, flat).setReceiveShadows(c.receivesShadows);
    CameraView view;
    view.gather(eye, kShadowMapSize);
    ASSERT_EQ(view.opaque.size(), 1u) << c.what;
    EXPECT_EQ(view.opaque[0]->surfaceFeatures, c.features) << c.what;
  }
}

TEST_F(CameraViewTest, TheFirstLiveDirectionalLightIsTheSun) {
  sun->setEnabled(false);
  SceneObject& second = engine.createObject("SecondSun");
  second.transform().setEulerAngles({90, 0, 0});
  Light& low = second.addComponent<Light>(LightType::directional);
  low.setColor({1, 0.5f, 0});
  low.setIntensity(2);

  CameraView view = gathered();
  EXPECT_EQ(view.sun, &low);
  // The second light shines straight down, so y = 1 means the direction is stored pointing towards
  // the sun, against the way the light travels.
  EXPECT_NEAR(view.sunDirection.y, 1, 1e-5);
  EXPECT_FLOAT_EQ(view.sunIntensity, 2);
  EXPECT_FLOAT_EQ(view.sunColor.g, 0.5f);

  low.setEnabled(false);
  view = gathered();
  EXPECT_EQ(view.sun, nullptr);
  EXPECT_FLOAT_EQ(view.sunIntensity, 0);
  EXPECT_EQ(view.shadowStrength, 0);
}

TEST_F(CameraViewTest, KeepsTheNearestPointLightsThatReachIntoTheView) {
  std::vector<Light*> lights;
  // Lights stand at z = 5, 8, 11 and so on with a range of 2. There are three more than the view
  // keeps, so the three farthest have to fall out.
  for (int i = 0; i < kMaxViewPointLights + 3; ++i) {
    lights.push_back(&addPointLight({0, 0, 5.0f + 3.0f * static_cast<float>(i)}));
  }
  addPointLight({0, 0, -20});  // behind the camera, out of its reach
  // At z = 4 it would be the nearest and take the first place if disabled lights counted.
  addPointLight({0, 0, 4}).setEnabled(false);
  auto grey = std::make_shared<Material>();
  addBox("Lit", {0, 0, 10}, grey);

  CameraView view = gathered();
  ASSERT_EQ(view.pointLights.size(), static_cast<std::size_t>(kMaxViewPointLights));
  for (int i = 0; i < kMaxViewPointLights; ++i) {
    EXPECT_EQ(view.pointLights[static_cast<std::size_t>(i)], lights[static_cast<std::size_t>(i)]);
  }
  ASSERT_EQ(view.opaque.size(), 1u);
  EXPECT_NE(view.opaque[0]->surfaceFeatures & surface_feature::kPointLights, 0);
}

TEST_F(CameraViewTest, ShadowCastersAreTheOpaqueCastersInsideTheSunsBox) {
  auto grey = std::make_shared<Material>();
  auto glass = std::make_shared<Material>();
  glass->transparent = true;
  addBox("Caster", {0, 0, 10}, grey);
  addBox("BehindButNear", {0, 0, -3}, grey);
  addBox("FarAway", {0, 0, 500}, grey);
  addBox("Glass", {1, 0, 10}, glass);
  addBox("NoShadow", {2, 0, 10}, grey).setCastShadows(false);
  // Casting and receiving are separate switches: this box still casts, and only loses the shadow
  // bit of its own surface.
  addBox("NoReceive", {3, 0, 10}, grey).setReceiveShadows(false);

  CameraView view = gathered();
  EXPECT_FLOAT_EQ(view.shadowStrength, sun->shadowStrength());
  EXPECT_EQ(names(view.shadowCasters),
            (std::vector<std::string>{"Caster", "BehindButNear", "NoReceive"}));
  for (const PlacedRenderer* placed : view.opaque) {
    bool receives = placed->renderer->receiveShadows();
    EXPECT_EQ((placed->surfaceFeatures & surface_feature::kShadows) != 0, receives)
        << placed->renderer->sceneObject().name();
  }

  // A sun without shadows, and a camera drawing none under a sun with them.
  for (bool sunShadows : {false, true}) {
    // Each pass switches off just one of the two, first the sun's shadows and then the camera's;
    // either alone must end the shadows.
    sun->setShadows(sunShadows);
    camera->setDrawsShadows(!sunShadows);
    view = gathered();
    EXPECT_EQ(view.shadowStrength, 0) << sunShadows;
    EXPECT_TRUE(view.shadowCasters.empty()) << sunShadows;
    for (const PlacedRenderer* placed : view.opaque) {
      EXPECT_EQ(placed->surfaceFeatures & surface_feature::kShadows, 0) << sunShadows;
    }
  }
}

TEST_F(CameraViewTest, TheSunsBoxFollowsTheCameraInWholeTexels) {
  addBox("Caster", {0, 0, 10}, std::make_shared<Material>());
  CameraView first = gathered();
  // A step far smaller than a texel of the map leaves the box where it was.
  float texel = 2.0f * sun->shadowDistance() * 0.6f / kShadowMapSize;
  // The box is taken to reach 0.6 of the shadow distance to either side, so 1.2 of it is spread
  // over 1024 texels. A hundredth of one texel must not move the map, or shadow edges would
  // shimmer as the camera drifts.
  camera->transform().setPosition({texel * 0.01f, 0, 0});
  CameraView nudged = gathered();
  camera->transform().setPosition({0, 0, 40});
  CameraView moved = gathered();
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(first.shadowViewProj.m[i], nudged.shadowViewProj.m[i]) << i;
  }
  Vec3 casterInFirst = first.shadowViewProj.transformPoint({0, 0, 10});
  Vec3 casterInMoved = moved.shadowViewProj.transformPoint({0, 0, 10});
  EXPECT_GT(Vec3::distance(casterInFirst, casterInMoved), 0.1f);
}

TEST_F(CameraViewTest, TheSunsBoxClosesAroundWhatCastsButNotAroundTheFloor) {
  auto grey = std::make_shared<Material>();
  addBox("Floor", {0, -1, 20}, grey).transform().setLocalScale({200, 0.1f, 200});
  addBox("Car", {0, 0, 10}, grey);
  addBox("Cone", {2, 0, 11}, grey);
  CameraView view = gathered();
  EXPECT_EQ(names(view.shadowCasters), (std::vector<std::string>{"Floor", "Car", "Cone"}));
  // Both boxes inside the map, and a metre between them spans far more of it than the whole
  // shadowed area would give.
  Vec3 car = view.shadowViewProj.transformPoint({0, 0, 10});
  Vec3 cone = view.shadowViewProj.transformPoint({2, 0, 11});
  for (Vec3 at : {car, cone}) {
    EXPECT_LT(std::fabs(at.x), 1.0f);
    EXPECT_LT(std::fabs(at.y), 1.0f);
  }
  // The map runs from -1 to 1, so with a half width of 0.6 of the shadow distance one metre covers
  // the inverse of that; the fitted box must give more than five times as much.
  float unfittedPerMetre = 1.0f / (sun->shadowDistance() * 0.6f);
  EXPECT_GT(Vec3::distance(car, cone) / Vec3::distance({0, 0, 10}, {2, 0, 11}),
            5 * unfittedPerMetre);
}

TEST_F(CameraViewTest, GatheringAgainAllocatesNothing) {
  auto grey = std::make_shared<Material>();
  for (int i = 0; i < 20; ++i) {
    addBox("Box", {0.5f * static_cast<float>(i), 0, 20}, grey);
    addPointLight({static_cast<float>(i), 1, 10});
  }
  CameraView view;
  // The first pass may allocate while its lists grow; the second can reuse their storage, which
  // works only because the same view object is kept.
  view.gather(*camera, kShadowMapSize);
  // The std::function is built from the lambda before counting starts, so only the gather itself
  // is counted.
  EXPECT_EQ(countAllocationsDuring([&] { view.gather(*camera, kShadowMapSize); }), 0);
  // Guards against a second pass that is cheap because it gathered nothing.
  EXPECT_EQ(view.placed.size(), 20u);
  EXPECT_EQ(view.opaque.size(), 20u);
}

}  // namespace
}  // namespace platform
