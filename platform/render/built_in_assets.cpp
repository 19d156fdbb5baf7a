#include "platform/render/built_in_assets.h"

#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/panorama_texture.h"
#include "platform/render/procedural_meshes.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

constexpr float kRoundedBoxRadius = 0.12f;
// The plane mesh is 10 m across; asphalt grain repeats every 2.5 m of it.
constexpr Vec2 kAsphaltRepeats{4, 4};
constexpr float kAsphaltSpecular = 0.03f;
constexpr float kPaintSpecular = 0.1f;

template <class T>
void add(std::string_view name, std::shared_ptr<T> asset) {
  asset->setName(std::string(name));
  AssetLibrary::add(std::string(T::kAssetKind), std::move(asset));
}

}  // namespace

void registerBuiltInRenderAssets() {
  static bool registered = false;
  if (registered) {
    return;
  }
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

  auto asphalt = makeAsphaltTexture();
  auto line = makePaintedLineTexture();
  auto spot = makeParkingSpotTexture();
  add(kAsphaltTexture, asphalt);
  add(kPaintedLineTexture, line);
  add(kParkingSpotTexture, spot);

  add(kDefaultMaterial, std::make_shared<Material>());
  auto asphaltMaterial = std::make_shared<Material>();
  asphaltMaterial->mainTexture = asphalt;
  asphaltMaterial->textureScale = kAsphaltRepeats;
  asphaltMaterial->specular = kAsphaltSpecular;
  add(kAsphaltMaterial, asphaltMaterial);
  auto lineMaterial = std::make_shared<Material>();
  lineMaterial->mainTexture = line;
  lineMaterial->transparent = true;
  lineMaterial->specular = kPaintSpecular;
  add(kPaintedLineMaterial, lineMaterial);
  auto spotMaterial = std::make_shared<Material>();
  spotMaterial->mainTexture = spot;
  spotMaterial->transparent = true;
  spotMaterial->specular = kPaintSpecular;
  add(kParkingSpotMaterial, spotMaterial);
  auto unlit = std::make_shared<Material>();
  unlit->unlit = true;
  add(kUnlitMaterial, unlit);
}

}  // namespace platform
