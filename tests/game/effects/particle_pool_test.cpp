// The pool behind the crash sparks and the confetti: a fixed number of pieces that fall, lie
// on their floor, die at the end of their life and are drawn only while some live.

#include "game/effects/particle_pool.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/render/allocation_counter.h"

namespace game {
namespace {

constexpr std::size_t kCapacity = 8;
constexpr float kStep = 1.0f / 60.0f;

class ParticlePoolTest : public ::testing::Test {
 protected:
  platform::MeshRenderer* drawing() {
    return engine.find("Pieces")->getComponent<platform::MeshRenderer>();
  }
  void stepFor(float seconds) {
    for (float t = 0; t < seconds; t += kStep) {
      pool.step(kStep, platform::Quat::identity());
    }
  }

  platform::Engine engine;
  ParticlePool pool{engine, "Pieces", kCapacity, std::make_shared<platform::Material>()};
};

TEST_F(ParticlePoolTest, PiecesFallLieOnTheirFloorAndAreDrawnOnlyWhileTheyLive) {
  EXPECT_FALSE(drawing()->enabled());
  Particle piece;
  piece.position = {0, 2, 0};
  piece.floorHeight = 0.5f;
  piece.lifeSeconds = 2;
  pool.emit(piece);
  EXPECT_TRUE(drawing()->enabled());
  stepFor(1.5f);
  const platform::Mesh& mesh = *drawing()->mesh();
  EXPECT_NEAR(mesh.boundsMin().y, 0.5f, piece.height) << "lying on its floor";
  stepFor(0.6f);
  EXPECT_EQ(pool.live(), 0u);
  EXPECT_FALSE(drawing()->enabled());
}

TEST_F(ParticlePoolTest, AFullPoolGivesTheOldestPlaceAndSteppingAllocatesNothing) {
  Particle piece;
  piece.lifeSeconds = 10;
  piece.tumbles = true;
  piece.spinDegreesPerSecond = 400;
  for (std::size_t i = 0; i < kCapacity + 3; ++i) {
    pool.emit(piece);
  }
  EXPECT_EQ(pool.live(), kCapacity);
  EXPECT_EQ(countAllocationsDuring([&] {
              stepFor(0.5f);
              pool.emit(piece);
            }),
            0);
}

}  // namespace
}  // namespace game
