#include "platform/render/render_scale.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr float kBudget = RenderScale::kFrameBudgetSeconds;

// Feeds whole decisions of frames that each take `seconds` at the scale then in use, as a
// scene whose cost goes with the number of pixels it fills: `fullCost` at full resolution.
void drawFrames(RenderScale& scale, float fullCost, int decisions) {
  for (int i = 0; i < decisions * RenderScale::kFramesPerDecision; ++i) {
    scale.frameTook(fullCost * scale.value() * scale.value());
  }
}

TEST(RenderScaleTest, StaysFixedUntilToldToFollowTheFrameTime) {
  RenderScale scale;
  EXPECT_FLOAT_EQ(scale.value(), 1);
  drawFrames(scale, 4 * kBudget, 10);
  EXPECT_FLOAT_EQ(scale.value(), 1);

  struct Case {
    float asked, kept;
  };
  for (Case c : {Case{0.75f, 0.75f}, Case{0.73f, 0.75f}, Case{0.1f, RenderScale::kLowest},
                 Case{2.0f, 1.0f}}) {
    scale.setFixed(c.asked);
    EXPECT_FLOAT_EQ(scale.value(), c.kept) << c.asked;
  }
  EXPECT_FALSE(scale.followsFrameTime());
}

TEST(RenderScaleTest, LowersItselfUntilFramesFitTheBudgetAndNeverBelowTheFloor) {
  RenderScale scale;
  scale.followFrameTime(RenderScale::kHighest);
  // Twice the budget at full resolution fits at about 0.7 of it.
  drawFrames(scale, 2 * kBudget, 10);
  EXPECT_LE(scale.value(), 0.71f);
  EXPECT_GE(scale.value(), 0.6f);
  float settled = scale.value();
  drawFrames(scale, 2 * kBudget, 20);
  EXPECT_FLOAT_EQ(scale.value(), settled) << "a scale that fits stays where it is";

  // Far too slow: down to the floor and no further.
  drawFrames(scale, 10 * kBudget, 20);
  EXPECT_FLOAT_EQ(scale.value(), RenderScale::kLowest);
}

TEST(RenderScaleTest, RisesBackWhenThereIsRoom) {
  RenderScale scale;
  scale.followFrameTime(RenderScale::kHighest);
  drawFrames(scale, 3 * kBudget, 10);
  ASSERT_LT(scale.value(), 0.65f);
  drawFrames(scale, 0.5f * kBudget, 20);
  EXPECT_FLOAT_EQ(scale.value(), 1);
}

TEST(RenderScaleTest, StartsFromTheFloorAndClimbsWhileFramesLeaveRoom) {
  RenderScale scale;
  scale.followFrameTime();
  EXPECT_FLOAT_EQ(scale.value(), RenderScale::kLowest);
  // Full resolution would take 0.6 of the budget: room to climb all the way.
  drawFrames(scale, 0.6f * kBudget, 20);
  EXPECT_FLOAT_EQ(scale.value(), 1);

  // Twice the budget at full resolution: it climbs only to where frames still fit.
  scale.followFrameTime();
  drawFrames(scale, 2 * kBudget, 20);
  EXPECT_LE(scale.value(), 0.71f);
  EXPECT_GE(scale.value(), 0.6f);
}

TEST(RenderScaleTest, LoadingHitchesAndSingleSlowFramesChangeNothing) {
  RenderScale scale;
  scale.followFrameTime(RenderScale::kHighest);
  for (int i = 0; i < 10 * RenderScale::kFramesPerDecision; ++i) {
    bool hitch = i % RenderScale::kFramesPerDecision == 0;
    bool slow = i % RenderScale::kFramesPerDecision == 1;
    scale.frameTook(hitch ? 2.0f : slow ? 3 * kBudget : 0.9f * kBudget);
  }
  EXPECT_FLOAT_EQ(scale.value(), 1);
}

}  // namespace
}  // namespace platform
