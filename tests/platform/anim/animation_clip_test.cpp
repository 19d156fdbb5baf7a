/*
 * Checks how an animation clip turns a time into a pose. A time in seconds first goes through
 * clipTime, which wraps it for a loop, and the result is looked up in a track, whose positions
 * follow a smooth curve through the keys and whose rotations turn at an even rate. Times outside
 * the keys hold the nearest end, and a time that is no number holds the first key.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace platform {
namespace {

// One axis is enough to check the curve; x carries the values, y and z stay 0.
AnimationClip bumpClip(bool loop) {
  // Over two seconds x rises from 0 to 1 and falls back, while the rotation turns 90 degrees about
  // y. The length passed below is 0, so the last key at 2 s sets it.
  TransformTrack track;
  track.positions = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 0, 0}}};
  track.rotations = {{0, Quat::euler(0, 0, 0)}, {2, Quat::euler(0, 90, 0)}};
  return AnimationClip({track}, 0, loop);
}

struct CurveCase {
  const char* label;
  double seconds;
  bool loop;
  float expectedX;
};

class ClipCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(ClipCurve, PositionFollowsTheSmoothPathThroughTheKeys) {
  const CurveCase& c = GetParam();
  AnimationClip clip = bumpClip(c.loop);
  // In the looping cases 2.5 s wraps to 0.5 s and 5 s wraps twice to 1 s. At 0.25 s the Hermite
  // curve adds 0.15625 from the end points and 0.140625 from the starting tangent, which makes
  // 0.296875.
  Vec3 at = clip.tracks()[0].positionAt(clip.clipTime(c.seconds, c.loop));
  EXPECT_NEAR(at.x, c.expectedX, 1e-5f);
  EXPECT_EQ(at.y, 0.0f);
}

// Catmull-Rom tangents through (0,0), (1,1), (2,0): 1, 0 and -1; halfway along the first
// segment the Hermite curve gives 0.625, above the straight line's 0.5.
INSTANTIATE_TEST_SUITE_P(Times, ClipCurve,
                         ::testing::Values(CurveCase{"first_key", 0.0, false, 0.0f},
                                           CurveCase{"rising_half", 0.5, false, 0.625f},
                                           CurveCase{"middle_key", 1.0, false, 1.0f},
                                           CurveCase{"falling_half", 1.5, false, 0.625f},
                                           CurveCase{"quarter", 0.25, false, 0.296875f},
                                           CurveCase{"last_key", 2.0, false, 0.0f},
                                           CurveCase{"held_after_end", 7.0, false, 0.0f},
                                           CurveCase{"held_before_start", -1.0, false, 0.0f},
                                           CurveCase{"loop_wraps", 2.5, true, 0.625f},
                                           CurveCase{"loop_wraps_twice", 5.0, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ClipCurve, EvenlySpacedKeysOnALineMoveAtConstantSpeed) {
  TransformTrack track;
  // Each key's tangent equals the slope of the line, 2 in x and 4 in y, so the smooth curve falls
  // together with the line: 1.3 s gives 2.6 and 5.2.
  track.positions = {{0, {0, 0, 0}}, {1, {2, 4, 0}}, {2, {4, 8, 0}}, {3, {6, 12, 0}}};
  for (float t : {0.1f, 0.5f, 1.3f, 2.9f}) {
    Vec3 at = track.positionAt(t);
    EXPECT_NEAR(at.x, 2 * t, 1e-5f) << "at " << t;
    EXPECT_NEAR(at.y, 4 * t, 1e-5f) << "at " << t;
  }
}

TEST(ClipCurve, RotationTurnsEvenlyAlongTheShortArc) {
  AnimationClip clip = bumpClip(false);
  const TransformTrack& track = clip.tracks()[0];
  EXPECT_NEAR(track.rotationAt(1.0f).eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(track.rotationAt(0.5f).eulerAngles().y, 22.5f, 1e-3f);
  // The track is asked directly, without clipTime, so it must hold the last key by itself.
  EXPECT_NEAR(track.rotationAt(9.0f).eulerAngles().y, 90.0f, 1e-3f);
}

TEST(ClipCurve, LengthIsTheLastKeyUnlessTheFileSaysLonger) {
  EXPECT_FLOAT_EQ(bumpClip(false).length(), 2.0f);
  TransformTrack track;
  track.positions = {{0, {}}, {1, {1, 0, 0}}};
  // The longer of the given length and the last key wins: 3 against 1 gives 3, while 0.5 against 1
  // gives 1, so no key is cut off.
  EXPECT_FLOAT_EQ(AnimationClip({track}, 3.0f, false).length(), 3.0f);
  EXPECT_FLOAT_EQ(AnimationClip({track}, 0.5f, false).length(), 1.0f);
}

// A time that is not a number holds the first key; it must not index past the last one.
TEST(ClipTimeTest, ATimeThatIsNoNumberHoldsTheFirstKey) {
  AnimationClip clip = bumpClip(true);
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(clip.tracks()[0].positionAt(nan), (Vec3{0, 0, 0}));
  // An infinite time has no place within a loop, so it must end up at the first key too.
  Quat held =
      clip.tracks()[0].rotationAt(clip.clipTime(std::numeric_limits<double>::infinity(), true));
  EXPECT_EQ(held, clip.tracks()[0].rotations.front().rotation);
}

}  // namespace
}  // namespace platform
