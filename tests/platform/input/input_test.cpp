/*
 * Feeds touches, mouse, keys and tilt to the current InputSystem and checks what the game then
 * reads through Input. Fed events wait until the engine runs a frame, so a test feeds, runs a
 * frame and reads. Phases, movement and key presses describe that single frame, while positions,
 * held keys and tilt last. The final test replaces the engine and expects nothing of the old input
 * to remain.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

namespace platform {
namespace {

class InputTest : public ::testing::Test {
 protected:
  Engine engine;
  InputFeed& feed = InputSystem::current().feed();

  void frame() { engine.runFrame(); }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesWithMovementSinceTheLastFrame) {
  feed.touchDown(3, {100, 200});
  EXPECT_EQ(Input::touchCount(), 0) << "fed events wait for the next frame";
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).fingerId, 3);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::began);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(100, 200));
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(0, 0));

  feed.touchMove(3, {105, 190});
  feed.touchMove(3, {110, 180});
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::moved);
  // Measured from the last frame's (100, 200), so 110 - 100 = 10 and 180 - 200 = -20. The second
  // move alone would give (5, -10).
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(10, -20)) << "all moves of a frame add up";

  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::stationary);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(0, 0));

  feed.touchMove(3, {110, 180});
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::stationary) << "a move to the same place";

  // A lift has its own position, so the last bit of movement counts: 120 - 110 = 10. The ended
  // touch stays listed for this one frame.
  feed.touchUp(3, {120, 180});
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::ended);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(10, 0));

  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::getTouch(0).fingerId, -1) << "out of range reads an empty touch";
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  feed.touchDown(0, {10, 10});
  // Reporting just the end result would hide the tap from code that waits for began, so the lift
  // is held back until the next frame.
  feed.touchUp(0, {10, 10});
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::began);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::ended);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SeveralFingersAreTrackedApartAndACanceledOneEndsWithoutMoving) {
  feed.touchDown(1, {10, 10});
  frame();
  feed.touchDown(2, {500, 600});
  feed.touchMove(1, {20, 10});
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::moved);
  EXPECT_EQ(Input::getTouch(1).fingerId, 2);
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::began);

  // A cancel carries no position, so the touch ends where it last was. Once it is gone, finger 2
  // moves up to index 0: an index does not identify a finger across frames, fingerId does.
  feed.touchCancel(1);
  feed.touchMove(2, {500, 650});
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::canceled);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(20, 10));
  EXPECT_EQ(Input::getTouch(1).deltaPosition, Vec2(0, 50));
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).fingerId, 2);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::stationary);
}

TEST_F(InputTest, MovesAndLiftsOfUnknownFingersAreIgnored) {
  feed.touchMove(7, {1, 1});
  feed.touchUp(8, {1, 1});
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PointerAxesFollowTheMouseScaledByATenth) {
  // Gives the next move a position to be measured from: 130 - 100 = 30 and 80 - 100 = -20, a tenth
  // of which is 3 and -2.
  feed.mouseMove({100, 100});
  frame();
  feed.mouseMove({130, 80});
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -2.0f);
  EXPECT_EQ(Input::mousePosition(), Vec2(130, 80));

  engine.runFrame(0.5f);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f) << "a still pointer reads 0 however long";
}

TEST_F(InputTest, PointerAxesFollowTheFirstFingerOnATouchScreen) {
  feed.mouseMove({0, 0});
  feed.touchDown(4, {300, 300});
  frame();
  feed.touchDown(5, {600, 300});
  feed.touchMove(4, {280, 340});
  feed.touchMove(5, {900, 900});
  feed.mouseMove({50, 50});
  frame();
  // Finger 4 was down first and moved by (-20, 40). The second finger's (300, 600) and the mouse's
  // (50, 50) must not be mixed in.
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), -2.0f);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 4.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce) {
  feed.mouseMove({100, 100});
  frame();
  EXPECT_EQ(Input::getAxis("Horizontal Wobble"), 0.0f);
  EXPECT_EQ(Input::getAxis("Horizontal Wobble"), 0.0f);
  int lines = 0;
  // Counts log lines by the axis name, which no other test here uses, so two reads that both
  // logged would give 2.
  for (const LogLine& line : Log::lines()) {
    lines += line.text.find("Horizontal Wobble") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(lines, 1);
}

struct KeyFrame {
  const char* fed;  // what was fed before the frame: "d" down, "u" up, "du" both, "" nothing
  bool down, held, up;
};

TEST_F(InputTest, KeysReportDownHeldAndUpFrameByFrame) {
  // A second press while held and a lift of a key that is not held change nothing. Press and lift
  // in one frame show both down and up without held, unlike a touch, whose lift waits a frame.
  const KeyFrame frames[] = {
      {"", false, false, false},  {"d", true, true, false},  {"", false, true, false},
      {"d", false, true, false},  {"u", false, false, true}, {"", false, false, false},
      {"u", false, false, false}, {"du", true, false, true}, {"", false, false, false},
  };
  int index = 0;
  for (const KeyFrame& expected : frames) {
    for (const char* c = expected.fed; *c; ++c) {
      *c == 'd' ? feed.keyDown(Key::escape) : feed.keyUp(Key::escape);
    }
    frame();
    SCOPED_TRACE(index++);
    EXPECT_EQ(Input::getKeyDown(Key::escape), expected.down);
    EXPECT_EQ(Input::getKey(Key::escape), expected.held);
    EXPECT_EQ(Input::getKeyUp(Key::escape), expected.up);
    EXPECT_FALSE(Input::getKey(Key::space)) << "other keys are untouched";
  }
}

TEST_F(InputTest, MouseButtonsReportDownHeldAndUp) {
  feed.mouseDown(MouseButton::left);
  feed.mouseDown(MouseButton::right);
  frame();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButton(1));
  feed.mouseUp(MouseButton::left);
  frame();
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  // The right button went down a frame earlier, so it is still held but no longer newly pressed.
  EXPECT_FALSE(Input::getMouseButtonDown(1));
  EXPECT_TRUE(Input::getMouseButton(1));
  EXPECT_FALSE(Input::getMouseButton(7)) << "no such button";
}

TEST_F(InputTest, KeyNamesRoundTrip) {
  for (Key key : {Key::escape, Key::upArrow, Key::w, Key::space, Key::r, Key::digit9}) {
    EXPECT_EQ(keyNamed(keyName(key)), key) << keyName(key);
  }
  EXPECT_EQ(keyNamed("hyperdrive"), Key::none);
}

TEST_F(InputTest, AccelerationHoldsUntilTheNextReading) {
  EXPECT_EQ(Input::acceleration(), Vec3(0, 0, 0));
  feed.setAcceleration({0.25f, -0.5f, -0.8f});
  frame();
  frame();
  EXPECT_EQ(Input::acceleration(), Vec3(0.25f, -0.5f, -0.8f));
}

TEST(FreshEngineInput, StartsEmptyWithTheDefaultScreen) {
  {
    Engine first;
    // Leaves behind a size, a touch, a key, a tilt and, last, a queued event, for the checks on
    // the second engine to look for.
    InputSystem::current().setScreenSize(800, 480);
    InputSystem::current().feed().touchDown(1, {5, 5});
    InputSystem::current().feed().keyDown(Key::w);
    InputSystem::current().feed().setAcceleration({1, 0, 0});
    first.runFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    InputSystem::current().feed().keyDown(Key::r);  // left queued when the engine goes
  }
  auto second = std::make_unique<Engine>();
  // Read before the new engine has run a frame, so the reset cannot depend on one. A leftover
  // queued event would show up only after a frame, hence the check below.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::getKey(Key::w));
  EXPECT_EQ(Input::acceleration(), Vec3(0, 0, 0));
  EXPECT_EQ(Input::screenWidth(), InputSystem::kDefaultScreenWidth);
  EXPECT_EQ(Input::screenHeight(), InputSystem::kDefaultScreenHeight);
  second->runFrame();
  EXPECT_FALSE(Input::getKeyDown(Key::r));

  InputSystem::current().feed().touchDown(2, {9, 9});
  second->runFrame();
  EXPECT_EQ(Input::touchCount(), 1) << "the new engine runs the input system";
}

}  // namespace
}  // namespace platform
