/*
 * Describes six car bodies by their measurements and registers three meshes for each. The driven
 * cars each fill in a full shape, while the parked ones start from a common base and override what
 * differs. The shapes go through add, which puts empty named meshes in the asset library and
 * attaches a builder that fills all three parts on first use. Profiles are lists of points running
 * from the nose, at positive positions, to the tail, with height as the second number.
 */
#include "game/vehicle/car_bodies.h"

#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/render/car_body_mesh.h"

namespace game::car_bodies {
namespace {

using platform::CarBodyShape;
using platform::CarLamps;
using platform::Color;

// Lenses are brighter than white so they read as lit under any light.
constexpr Color kHeadLampLens{1.8f, 1.75f, 1.6f, 1.0f};
// Red stays just below 1, unlike the head lamp lens, whose first three channels all exceed it.
constexpr Color kTailLampLens{0.9f, 0.05f, 0.04f, 1.0f};

// A compact saloon: short bonnet, upright glasshouse, a boot.
CarBodyShape vantor() {
  CarBodyShape s;
  // From 2.15 down to -2.15, so the body is 4.3 long. Keep the points in nose-to-tail order when
  // editing.
  s.sideLine = {{2.15f, 0.76f}, {2.1f, 0.82f},   {1.8f, 0.87f},   {1.0f, 0.92f},  {0.9f, 0.93f},
                {-1.2f, 0.95f}, {-1.35f, 0.97f}, {-1.95f, 0.97f}, {-2.1f, 0.93f}, {-2.15f, 0.86f}};
  // Both ends sit on the side line: at 0.92 the side is about 0.93 high, and at -1.32 about 0.97.
  // Moving one line means moving the other, or the cabin parts from the body.
  s.roofLine = {{0.92f, 0.93f}, {0.2f, 1.36f}, {-0.8f, 1.37f}, {-1.32f, 0.96f}};
  s.pillars = {-0.28f};
  s.halfWidth = 0.86f;
  s.sill = 0.3f;
  s.cornerRadius = 0.32f;
  s.frontAxle = 1.3f;
  s.rearAxle = -1.3f;
  s.wheelRadius = 0.31f;
  // Equal to wheelRadius, which puts the bottom of the wheel at height 0.
  s.wheelY = 0.31f;
  s.track = 0.75f;
  s.tyreHalfWidth = 0.1f;
  s.bumperY = 0.45f;
  s.headLamps = {0.58f, 0.69f, 0.2f, 0.055f, kHeadLampLens};
  s.tailLamps = {0.6f, 0.78f, 0.18f, 0.065f, kTailLampLens};
  return s;
}

// A boxy off-roader: tall, square-cut, an upright windscreen and a flat tail.
CarBodyShape jeep() {
  CarBodyShape s;
  s.sideLine = {{2.1f, 1.16f}, {2.08f, 1.24f}, {1.9f, 1.29f},   {1.15f, 1.32f},
                {1.1f, 1.33f}, {-1.9f, 1.35f}, {-2.06f, 1.33f}, {-2.1f, 1.26f}};
  s.roofLine = {{1.12f, 1.33f}, {0.72f, 1.9f}, {-1.8f, 1.92f}, {-1.98f, 1.36f}};
  s.pillars = {-0.25f, -1.3f};
  s.halfWidth = 0.93f;
  s.sill = 0.52f;
  s.bevel = 0.09f;
  s.cornerRadius = 0.2f;
  s.glassInset = 0.05f;
  s.tumblehome = 0.08f;
  s.roofBevel = 0.07f;
  s.frontAxle = 1.25f;
  s.rearAxle = -1.25f;
  s.wheelRadius = 0.4f;
  s.wheelY = 0.4f;
  // Track plus tyreHalfWidth gives 0.96, slightly more than the halfWidth of 0.93; on the other
  // two driven cars the sum stays below halfWidth.
  s.track = 0.81f;
  s.tyreHalfWidth = 0.15f;
  s.archGap = 0.07f;
  s.bumperY = 0.58f;
  s.bumperHeight = 0.22f;
  s.headLamps = {0.66f, 1.05f, 0.15f, 0.09f, kHeadLampLens};
  s.tailLamps = {0.8f, 1.05f, 0.07f, 0.15f, kTailLampLens};
  return s;
}

// A long, low fastback coupé: a long bonnet, the roof sweeping down to a short tail.
CarBodyShape mustang() {
  CarBodyShape s;
  s.sideLine = {{2.4f, 0.7f},   {2.36f, 0.77f}, {2.1f, 0.82f},  {0.6f, 0.86f},   {0.5f, 0.87f},
                {-1.5f, 0.88f}, {-1.7f, 0.9f},  {-2.3f, 0.91f}, {-2.37f, 0.88f}, {-2.4f, 0.83f}};
  // The last stretch falls from 1.23 to 0.9 over 0.85 of length, which makes the fastback. No
  // pillars are set, so that field keeps its default.
  s.roofLine = {{0.52f, 0.87f}, {-0.2f, 1.22f}, {-1.0f, 1.23f}, {-1.85f, 0.9f}};
  s.halfWidth = 0.95f;
  s.sill = 0.3f;
  s.bevel = 0.14f;
  s.cornerRadius = 0.3f;
  s.tumblehome = 0.16f;
  s.frontAxle = 1.375f;
  s.rearAxle = -1.375f;
  s.wheelRadius = 0.33f;
  s.wheelY = 0.33f;
  s.track = 0.8f;
  s.tyreHalfWidth = 0.135f;
  s.bumperY = 0.42f;
  s.bumperHeight = 0.18f;
  s.headLamps = {0.66f, 0.62f, 0.16f, 0.045f, kHeadLampLens};
  s.tailLamps = {0.58f, 0.72f, 0.26f, 0.05f, kTailLampLens};
  return s;
}

// The parked cars share one set of wheels and fit one box, 1.8 wide and 4.2 long.
CarBodyShape parked() {
  // Leaves sideLine and roofLine for the caller to supply. Twice the halfWidth is 1.76, inside the
  // box width of 1.8; a longer profile than 2.1 to -2.1 would leave the box.
  CarBodyShape s;
  s.halfWidth = 0.88f;
  s.sill = 0.3f;
  s.frontAxle = 1.3f;
  s.rearAxle = -1.3f;
  s.track = 0.77f;
  s.withWheels = true;
  s.headLamps = {0.6f, 0.69f, 0.19f, 0.055f, kHeadLampLens};
  s.tailLamps = {0.62f, 0.8f, 0.17f, 0.065f, kTailLampLens};
  return s;
}

CarBodyShape parkedSaloon() {
  CarBodyShape s = parked();
  s.sideLine = {{2.1f, 0.76f},  {2.05f, 0.82f}, {1.75f, 0.87f}, {0.95f, 0.92f},  {0.85f, 0.93f},
                {-1.2f, 0.95f}, {-1.3f, 0.97f}, {-1.9f, 0.97f}, {-2.05f, 0.93f}, {-2.1f, 0.87f}};
  s.roofLine = {{0.88f, 0.93f}, {0.15f, 1.38f}, {-0.8f, 1.39f}, {-1.28f, 0.96f}};
  s.pillars = {-0.3f};
  return s;
}

CarBodyShape parkedHatchback() {
  CarBodyShape s = parked();
  s.sideLine = {{2.0f, 0.76f}, {1.95f, 0.83f}, {1.6f, 0.88f},   {1.0f, 0.93f},
                {0.9f, 0.94f}, {-1.8f, 0.98f}, {-1.96f, 0.97f}, {-2.0f, 0.92f}};
  s.roofLine = {{0.92f, 0.94f}, {0.2f, 1.4f}, {-1.45f, 1.38f}, {-1.85f, 0.99f}};
  s.pillars = {-0.35f};
  s.cornerRadius = 0.38f;
  // Overrides the base value of -1.3, shortening the wheelbase from 2.6 to 2.55 for a body that is
  // 4.0 long rather than 4.2.
  s.rearAxle = -1.25f;
  s.tailLamps = {0.66f, 0.9f, 0.1f, 0.1f, kTailLampLens};
  return s;
}

CarBodyShape parkedEstate() {
  CarBodyShape s = parked();
  s.sideLine = {{2.1f, 0.77f},  {2.05f, 0.83f},  {1.7f, 0.88f},   {0.95f, 0.95f},
                {0.85f, 0.96f}, {-1.95f, 0.99f}, {-2.07f, 0.98f}, {-2.1f, 0.93f}};
  // Level at 1.4 from 0.2 back to -1.85, then a steep drop to the tail; the long roof gets a
  // second pillar.
  s.roofLine = {{0.88f, 0.96f}, {0.2f, 1.4f}, {-1.85f, 1.4f}, {-2.0f, 1.0f}};
  s.pillars = {-0.35f, -1.3f};
  s.tumblehome = 0.1f;
  s.tailLamps = {0.7f, 0.92f, 0.09f, 0.12f, kTailLampLens};
  return s;
}

// The body's three parts are registered at once and built together the first time any of them
// is looked at: a headless run, which looks at none, builds no car.
void add(std::string_view name, const CarBodyShape& shape) {
  platform::CarBodyMeshes parts{std::make_shared<platform::Mesh>(),
                                std::make_shared<platform::Mesh>(),
                                std::make_shared<platform::Mesh>()};
  // The shape is captured by value because the argument is a temporary that is gone by the time
  // the builder runs. The meshes are captured weakly: each one holds this builder, so shared
  // pointers would form a cycle that keeps all three alive for good.
  auto buildAll = [shape, paint = std::weak_ptr(parts.paint), glass = std::weak_ptr(parts.glass),
                   trim = std::weak_ptr(parts.trim)](platform::Mesh&) {
    platform::CarBodyMeshes built = platform::makeCarBody(shape);
    const std::pair<std::weak_ptr<platform::Mesh>, std::shared_ptr<platform::Mesh>> made[] = {
        {paint, built.paint}, {glass, built.glass}, {trim, built.trim}};
    // Geometry is copied into the meshes already registered, so references handed out earlier see
    // it. A part that has been released fails to lock and is skipped.
    for (const auto& [registered, mesh] : made) {
      if (auto part = registered.lock()) {
        part->setGeometry(mesh->vertices(), mesh->indices());
      }
    }
  };
  const std::pair<std::string_view, std::shared_ptr<platform::Mesh>> named[] = {
      {kBodySuffix, parts.paint}, {kGlassSuffix, parts.glass}, {kTrimSuffix, parts.trim}};
  for (const auto& [suffix, mesh] : named) {
    // Joins body name and suffix, for example "Vantor" and "Body" into "VantorBody".
    mesh->setName(std::string(name) + std::string(suffix));
    mesh->buildWhenWanted(buildAll);
    platform::AssetLibrary::add(std::string(platform::Mesh::kAssetKind), mesh);
  }
}

}  // namespace

void registerCarBodies() {
  static bool registered = false;
  if (registered) {
    return;
  }
  registered = true;
  // Written out separately from kAll in the header, so a new body has to be added to both.
  add(kVantor, vantor());
  add(kJeep, jeep());
  add(kMustang, mustang());
  add(kParkedSaloon, parkedSaloon());
  add(kParkedHatchback, parkedHatchback());
  add(kParkedEstate, parkedEstate());
}

}  // namespace game::car_bodies
