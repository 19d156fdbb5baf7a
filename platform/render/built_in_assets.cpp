/*
 * Fills the asset library with meshes, textures and materials made in code, each filed under a
 * name from built_in. registerBuiltInRenderAssets does this once per process: meshes first, then
 * textures and the materials that use them, with the scenery's materials left to
 * registerSurroundings. Both go through add, which names an asset and files it by kind. Materials
 * hold shared pointers to their textures, so a texture that is also filed by name is the same
 * object the material draws with, and a change to it shows in both.
 */
#include "platform/render/built_in_assets.h"

#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/obstacle_textures.h"
#include "platform/render/panorama_texture.h"
#include "platform/render/procedural_meshes.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/surroundings_textures.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

constexpr float kRoundedBoxRadius = 0.12f;
// The plane mesh is 10 m across; asphalt grain repeats every 2.5 m of it.
constexpr Vec2 kAsphaltRepeats{4, 4};
constexpr float kAsphaltSpecular = 0.03f;
constexpr float kPaintSpecular = 0.1f;
// Grain repeats every 2.5 m of the plane mesh; concrete once a unit of a box's face.
constexpr Vec2 kGroundRepeats{4, 4};
constexpr float kGroundSpecular = 0.02f;
constexpr float kConcreteSpecular = 0.05f;
// Walls, roofs and posts are matt: the cheapest lit surface, and most of a town on screen.
constexpr float kFacadeSpecular = 0;
// Ripples repeat every 6 m and drift about 0.25 m a second.
constexpr Vec2 kWaterRepeats{1.0f / 6.0f, 1.0f / 6.0f};
// In repeats a second: 0.04 of a 6 m ripple is 0.24 m along one axis, 0.025 is 0.15 m along the
// other.
constexpr Vec2 kWaterDrift{0.04f, 0.025f};
constexpr float kWaterSpecular = 0.9f;
constexpr Color kWaterColor{0.1f, 0.26f, 0.36f, 1.0f};
// Four pairs of bands along a box's length; stripes every quarter of a face; planks once.
constexpr Vec2 kArmBands{4, 1};
constexpr Vec2 kWarningRepeats{4, 2};
constexpr float kObstacleSpecular = 0.15f;
constexpr Color kLampGlow{0.95f, 0.85f, 0.6f, 1.0f};

// The kind comes from the pointer's type T, so textures and materials are filed apart. The pointer
// is taken by value: a caller that passes a material's mainTexture leaves the material its own
// share.
template <class T>
void add(std::string_view name, std::shared_ptr<T> asset) {
  asset->setName(std::string(name));
  AssetLibrary::add(std::string(T::kAssetKind), std::move(asset));
}

// The surroundings are boxes, slabs and flat cards, matt and out of the car's shadow and lights:
// lit at their vertices, the same picture for less work a pixel over much of the screen.
void registerSurroundings() {
  using namespace built_in;
  auto verge = std::make_shared<Material>();
  verge->mainTexture = makeGroundDetailTexture();
  // Filtering belongs to the texture, not the material, so it would reach each material sharing
  // this texture. The ground material gets its texture from a separate call for that reason to
  // hold.
  verge->mainTexture->setFilterMode(FilterMode::trilinear);
  verge->mainTexture->setAnisoLevel(1);
  verge->textureScale = kGroundRepeats;
  verge->specular = 0;
  verge->vertexLit = true;
  add(kVergeMaterial, verge);
  auto facade = std::make_shared<Material>();
  facade->mainTexture = makeFacadeTexture();
  facade->specular = kFacadeSpecular;
  add(kFacadeTexture, facade->mainTexture);
  facade->vertexLit = true;
  add(kFacadeMaterial, facade);
  auto tree = std::make_shared<Material>();
  tree->mainTexture = makeTreeTexture();
  // Cutout keeps or drops whole pixels, so unlike the blended paint materials these cards need no
  // drawing from back to front.
  tree->cutout = true;
  tree->specular = 0;
  add(kTreeTexture, tree->mainTexture);
  tree->vertexLit = true;
  add(kTreeMaterial, tree);
  auto fence = std::make_shared<Material>();
  fence->mainTexture = makeWireFenceTexture();
  fence->cutout = true;
  fence->specular = 0;
  add(kWireFenceTexture, fence->mainTexture);
  fence->vertexLit = true;
  add(kWireFenceMaterial, fence);
  auto water = std::make_shared<Material>(kWaterColor);
  // The main texture here carries the ripples' normals rather than a picture; the colour comes
  // from kWaterColor, given to the constructor.
  water->mainTexture = makeWaterNormalTexture();
  water->water = true;
  water->textureScale = kWaterRepeats;
  water->textureScroll = kWaterDrift;
  water->specular = kWaterSpecular;
  add(kWaterNormalTexture, water->mainTexture);
  add(kWaterMaterial, water);
  auto arm = std::make_shared<Material>();
  // The textures of the arm, the warning stripes and the planks are not filed under names of their
  // own, so they are reached only through their materials.
  arm->mainTexture = makeBarrierBandsTexture();
  arm->textureScale = kArmBands;
  arm->specular = kObstacleSpecular;
  add(kBarrierArmMaterial, arm);
  auto warning = std::make_shared<Material>();
  warning->mainTexture = makeWarningStripesTexture();
  warning->textureScale = kWarningRepeats;
  warning->specular = kObstacleSpecular;
  add(kWarningStripesMaterial, warning);
  auto planks = std::make_shared<Material>();
  planks->mainTexture = makePlanksTexture();
  planks->specular = kObstacleSpecular;
  add(kPlanksMaterial, planks);
  auto lamp = std::make_shared<Material>(kLampGlow);
  // With no texture and no lighting, the glass shows kLampGlow as it is, day or night.
  lamp->unlit = true;
  add(kLampGlassMaterial, lamp);
}

}  // namespace

void registerBuiltInRenderAssets() {
  // Later calls return at once, so callers need not coordinate who registers first. The flag has
  // no lock: the first call must not run on two threads together.
  static bool registered = false;
  if (registered) {
    return;
  }
  // Set before the work starts, so a call made from within the registration returns instead of
  // starting over.
  registered = true;
  registerPanoramaLoader();

  using namespace built_in;
  add(kBoxMesh, makeBox());
  add(kRoundedBoxMesh, makeRoundedBox(kRoundedBoxRadius));
  add(kCylinderMesh, makeCylinder());
  add(kConeMesh, makeCone());
  add(kWheelMesh, makeWheel());
  add(kPlaneMesh, makePlane());
  add(kQuadMesh, makeQuad());

  // Held in locals because each is used twice: filed by name here and set on a material below.
  auto asphalt = makeAsphaltTexture();
  auto line = makePaintedLineTexture();
  auto spot = makeParkingSpotTexture();
  add(kAsphaltTexture, asphalt);
  add(kPaintedLineTexture, line);
  add(kParkingSpotTexture, spot);

  // Left exactly as Material's constructor makes it, so a change to those defaults changes this
  // asset too.
  add(kDefaultMaterial, std::make_shared<Material>());
  auto asphaltMaterial = std::make_shared<Material>();
  asphaltMaterial->mainTexture = asphalt;
  asphaltMaterial->textureScale = kAsphaltRepeats;
  asphaltMaterial->specular = kAsphaltSpecular;
  add(kAsphaltMaterial, asphaltMaterial);
  auto lineMaterial = std::make_shared<Material>();
  lineMaterial->mainTexture = line;
  // Blended, so that the ground shows through around the paint.
  lineMaterial->transparent = true;
  lineMaterial->specular = kPaintSpecular;
  add(kPaintedLineMaterial, lineMaterial);
  auto spotMaterial = std::make_shared<Material>();
  spotMaterial->mainTexture = spot;
  spotMaterial->transparent = true;
  spotMaterial->specular = kPaintSpecular;
  add(kParkingSpotMaterial, spotMaterial);
  auto ground = std::make_shared<Material>();
  ground->mainTexture = makeGroundDetailTexture();
  ground->textureScale = kGroundRepeats;
  ground->specular = kGroundSpecular;
  add(kGroundDetailTexture, ground->mainTexture);
  add(kGroundMaterial, ground);
  auto concrete = std::make_shared<Material>();
  concrete->mainTexture = makeConcreteTexture();
  concrete->specular = kConcreteSpecular;
  add(kConcreteTexture, concrete->mainTexture);
  add(kConcreteMaterial, concrete);
  auto contact = std::make_shared<Material>();
  contact->mainTexture = makeContactShadowTexture();
  // A shadow must look the same whatever light falls on it, so it is unlit and has no highlight;
  // blending lays it over the ground below.
  contact->unlit = true;
  contact->transparent = true;
  contact->specular = 0;
  add(kContactShadowTexture, contact->mainTexture);
  add(kContactShadowMaterial, contact);
  registerSurroundings();
  auto unlit = std::make_shared<Material>();
  unlit->unlit = true;
  add(kUnlitMaterial, unlit);
}

}  // namespace platform
