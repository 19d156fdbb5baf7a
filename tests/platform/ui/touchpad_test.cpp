/*
 * Drags fingers and the mouse over a touchpad and checks the axis values it reports. An axis holds
 * the movement of the latest frame as a share of the pad's size times the sensitivity, so each
 * test feeds input, runs a frame and reads at once. Values are read by control name through static
 * calls, not through the `pad` pointer.
 */
#include <gtest/gtest.h>

#include "platform/ui/touchpad.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

// The pad spans x 200 to 600 and y 100 to 300.
constexpr Vec2 kPadCorner{200, 100};
constexpr Vec2 kPadSize{400, 200};

class TouchpadTest : public UiFixture {
 protected:
  Touchpad* pad = nullptr;
  int presses = 0, drags = 0, releases = 0;

  TouchpadTest() {
    SceneObject& area = makeImage("Touchpad", at(kPadCorner, kPadSize)).sceneObject();
    // Fully transparent, and it still receives touches.
    area.getComponent<Image>()->setColor(Color::clear());
    pad = &area.addComponent<Touchpad>();
    pad->onPress().addListener([this] { ++presses; });
    pad->onDrag().addListener([this] { ++drags; });
    pad->onRelease().addListener([this] { ++releases; });
  }
  static float horizontal() {
    return Touchpad::axis(Touchpad::kDefaultControlName, TouchpadAxis::horizontal);
  }
  static float vertical() {
    return Touchpad::axis(Touchpad::kDefaultControlName, TouchpadAxis::vertical);
  }
};

TEST_F(TouchpadTest, ADragAcrossTheWholeWidthReadsItsSensitivityInTotal) {
  Vec2 finger = kPadCorner + Vec2{0, 100};
  feed.touchDown(0, finger);
  frame();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(horizontal(), 0) << "nothing has moved yet";
  float total = 0;
  for (int step = 0; step < 4; ++step) {
    finger += Vec2{100, 10};
    feed.touchMove(0, finger);
    frame();
    // Each step moves 100 of the 400 width, a quarter, and 10 of the 200 height, a twentieth. Four
    // steps cross the whole width, so the horizontal readings add up to the sensitivity itself.
    EXPECT_FLOAT_EQ(horizontal(), 0.25f * Touchpad::kDefaultSensitivity);
    EXPECT_FLOAT_EQ(vertical(), 10.0f / kPadSize.y * Touchpad::kDefaultSensitivity);
    total += horizontal();
  }
  EXPECT_FLOAT_EQ(total, Touchpad::kDefaultSensitivity);
  EXPECT_EQ(drags, 4);

  frame();
  EXPECT_EQ(horizontal(), 0) << "a finger held still reads nothing";
  EXPECT_EQ(drags, 4);

  feed.touchUp(0, finger);
  frame();
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(horizontal(), 0);
}

TEST_F(TouchpadTest, OnlyAPointerThatWentDownOnItCounts) {
  feed.touchDown(1, {50, 50});  // beside the touchpad
  frame();
  feed.touchMove(1, {250, 150});  // slides onto it
  frame();
  EXPECT_EQ(horizontal(), 0);
  EXPECT_FALSE(pad->isTouched());
  EXPECT_EQ(presses, 0);
}

TEST_F(TouchpadTest, TheMouseDragsItToo) {
  feed.mouseMove({300, 150});
  feed.mouseDown(MouseButton::left);
  frame();
  feed.mouseMove({260, 150});
  frame();
  // The mouse goes 40 to the left, which is -40 / 400 = -0.1 of the width.
  EXPECT_FLOAT_EQ(horizontal(), -40.0f / kPadSize.x * Touchpad::kDefaultSensitivity);
}

TEST_F(TouchpadTest, ItIsReadByItsOwnNameWhileEnabled) {
  pad->setControlName("Touchpad1");
  feed.touchDown(0, {300, 150});
  frame();
  feed.touchMove(0, {340, 150});
  frame();
  EXPECT_EQ(horizontal(), 0) << "no Touchpad0 any more";
  EXPECT_GT(Touchpad::axis("Touchpad1", TouchpadAxis::horizontal), 0);
  // The finger is still down here: disabling the pad sends the release itself and takes its name
  // out of the lookup, after which the axis reads 0.
  pad->setEnabled(false);
  EXPECT_EQ(releases, 1) << "switched off while held, it lets go";
  EXPECT_EQ(Touchpad::named("Touchpad1"), nullptr);
  EXPECT_EQ(Touchpad::axis("Touchpad1", TouchpadAxis::horizontal), 0);
}

}  // namespace
}  // namespace platform
