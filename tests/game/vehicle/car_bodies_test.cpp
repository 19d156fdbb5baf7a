// The cars' bodies as the asset library hands them to the scenes.

#include <gtest/gtest.h>

#include <string>

#include "game/vehicle/car_bodies.h"
#include "platform/core/asset.h"
#include "platform/render/mesh.h"

namespace game {
namespace {

std::shared_ptr<platform::Mesh> part(std::string_view body, std::string_view suffix) {
  return platform::AssetLibrary::load<platform::Mesh>(std::string(body) + std::string(suffix));
}

TEST(CarBodiesTest, EveryBodyHasPaintGlassAndTrim) {
  car_bodies::registerCarBodies();
  for (std::string_view body : car_bodies::kAll) {
    for (std::string_view suffix :
         {car_bodies::kBodySuffix, car_bodies::kGlassSuffix, car_bodies::kTrimSuffix}) {
      auto mesh = part(body, suffix);
      ASSERT_TRUE(mesh) << body << suffix;
      EXPECT_GT(mesh->triangleCount(), 100u) << body << suffix;
    }
  }
}

// A parked car of any shape stands in the same 1.8 × 1.4 × 4.2 box its collider fills, so a
// bay that fits one fits them all, and nothing drawn pokes out of what the car hits.
TEST(CarBodiesTest, ParkedCarsFillTheBoxTheyCollideAs) {
  car_bodies::registerCarBodies();
  for (std::string_view body :
       {car_bodies::kParkedSaloon, car_bodies::kParkedHatchback, car_bodies::kParkedEstate}) {
    for (std::string_view suffix :
         {car_bodies::kBodySuffix, car_bodies::kGlassSuffix, car_bodies::kTrimSuffix}) {
      auto mesh = part(body, suffix);
      ASSERT_TRUE(mesh);
      EXPECT_LE(mesh->boundsMax().x, 0.92f) << body << suffix;
      EXPECT_GE(mesh->boundsMin().x, -0.92f) << body << suffix;
      EXPECT_LE(mesh->boundsMax().y, 1.42f) << body << suffix;
      EXPECT_GE(mesh->boundsMin().y, -0.01f) << body << suffix;
      EXPECT_LE(mesh->boundsMax().z, 2.15f) << body << suffix;
      EXPECT_GE(mesh->boundsMin().z, -2.15f) << body << suffix;
    }
    EXPECT_GT(part(body, car_bodies::kBodySuffix)->boundsMax().z -
                  part(body, car_bodies::kBodySuffix)->boundsMin().z,
              3.8f)
        << body;
  }
}

}  // namespace
}  // namespace game
