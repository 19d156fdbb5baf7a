// The on-screen steering wheel: turning the finger around the centre turns the wheel clockwise
// positive, a dead zone at the centre, the clamp, release and spring-back.

#include <gtest/gtest.h>

#include "game/controls/steering_wheel.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event_dispatcher.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

constexpr platform::Vec2 kCentre{200, 200};
constexpr float kRadius = 100;

class SteeringWheelTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  SteeringWheel* wheel = nullptr;
  platform::Image* picture = nullptr;

  SteeringWheelTest() {
    platform::SceneObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    platform::SceneObject& object = engine.createObject("Wheel", &canvas.transform());
    auto& rect = object.addComponent<platform::RectTransform>();
    // Both anchors sit on the canvas's lower left corner, so the size delta is the full size and
    // the position is counted from that corner.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setSizeDelta({2 * kRadius, 2 * kRadius});
    rect.setAnchoredPosition(kCentre);
    picture = &object.addComponent<platform::Image>();
    wheel = &object.addComponent<SteeringWheel>();
    wheel->steeringWheelGraphic = picture;
    engine.runFrame();
  }

  // A point on the clock face: 12 o'clock straight up, 3 o'clock to the right.
  static platform::Vec2 at(float hour, float radius = kRadius) {
    // Sine gives x and cosine gives y, so the angle starts at the top and grows clockwise: hour 3
    // gives (300, 200). Hours past 12 or below 0 just keep turning, so a drag can run from 12 to
    // 21 or from 1 to -2.
    float radians = hour / 12 * 2 * platform::kPi;
    return {kCentre.x + radius * std::sin(radians), kCentre.y + radius * std::cos(radians)};
  }
  static platform::PointerEventData event(platform::Vec2 position) {
    platform::PointerEventData e;
    e.position = position;
    return e;
  }
  // Drags in small steps, as a finger does.
  void dragAround(float fromHour, float toHour) {
    constexpr int kSteps = 60;
    // Starts at 1 because the press was already made at fromHour; the last step lands on toHour.
    for (int i = 1; i <= kSteps; ++i) {
      wheel->DragEvent(event(at(fromHour + (toHour - fromHour) * i / kSteps)));
    }
  }
};

TEST_F(SteeringWheelTest, CentreIsTheMiddleOfThePictureOnScreen) {
  EXPECT_NEAR(wheel->centre().x, kCentre.x, 1e-3f);
  EXPECT_NEAR(wheel->centre().y, kCentre.y, 1e-3f);
  EXPECT_NEAR(picture->color().a, SteeringWheel::kIdleAlpha, 1e-6f);
}

TEST_F(SteeringWheelTest, ClockFaceDragTurnsClockwisePositiveUpToTheLimit) {
  wheel->PressEvent(event(at(12)));
  EXPECT_TRUE(wheel->isSteeringPressed);
  EXPECT_NEAR(picture->color().a, SteeringWheel::kHeldAlpha, 1e-6f);
  struct Step {
    float toHour;
    float expected;
  };
  float hour = 12;
  // An hour is 30 degrees, so 3 hours give 90 and 5.9 give 177, while 9 hours would give 270 and
  // are held at the limit of 200. Each drag goes on from where the last one ended, without a new
  // press.
  for (Step s : {Step{15, 90}, Step{17.9f, 177}, Step{21, 200}}) {
    dragAround(hour, s.toHour);
    hour = s.toHour;
    EXPECT_NEAR(SteeringWheel::wheelAngle, s.expected, 0.5f) << "at " << s.toHour - 12;
  }
  EXPECT_NEAR(wheel->GetClampedValue(), 1.0f, 1e-3f);
  // The wheel is still held, so this frame does not spring it back. Euler angles grow
  // anticlockwise, so 200 clockwise reads as 160.
  engine.runFrame();
  EXPECT_NEAR(wheel->transform().localEulerAngles().z, 360 - 200, 0.5f)
      << "the picture turns clockwise";
}

TEST_F(SteeringWheelTest, AnticlockwiseTurnsNegativeAcrossTheTop) {
  wheel->PressEvent(event(at(1)));
  // Three hours in 60 steps are 1.5 degrees a step, so the tolerance below leaves room for about
  // two lost steps.
  dragAround(1, -2);
  // The step that crosses the top compares angles from both halves and loses a few degrees.
  EXPECT_NEAR(SteeringWheel::wheelAngle, -90, 3.5f);
}

TEST_F(SteeringWheelTest, FingerNearTheCentreDoesNotTurnButFollowsTheReference) {
  wheel->PressEvent(event(at(12)));
  // One pixel inside the dead zone the angle stays, but the finger's direction is still
  // remembered. Otherwise the next drag, at the same hour and full radius, would jump by 90
  // degrees.
  wheel->DragEvent(event(at(3, SteeringWheel::kDeadZonePixels - 1)));
  EXPECT_EQ(SteeringWheel::wheelAngle, 0);
  wheel->DragEvent(event(at(3)));
  EXPECT_NEAR(SteeringWheel::wheelAngle, 0, 1e-3f) << "the reference moved with the finger";
}

TEST_F(SteeringWheelTest, ReleasedWheelSpringsBackInHalfASecond) {
  wheel->PressEvent(event(at(12)));
  dragAround(12, 21);
  wheel->ReleaseEvent(event(at(21)));
  EXPECT_FALSE(wheel->isSteeringPressed);
  EXPECT_FALSE(wheel->held());
  EXPECT_NEAR(picture->color().a, SteeringWheel::kIdleAlpha, 1e-6f);
  // Starting from the limit of 200, 15 frames are a quarter of a second and take off half. After
  // 31 frames the half second is over, and the angle must have stopped at exactly 0 instead of
  // swinging past it.
  engine.runFrames(15, 1.0f / 60);
  EXPECT_NEAR(SteeringWheel::wheelAngle, 100, 0.5f);
  engine.runFrames(16, 1.0f / 60);
  EXPECT_EQ(SteeringWheel::wheelAngle, 0);
}

TEST_F(SteeringWheelTest, PressAndReleaseWithoutMovingLeavesTheAngle) {
  // Pressing only sets the reference and releasing only lets go, so 50 survives both; the
  // spring-back begins with the next frame.
  SteeringWheel::wheelAngle = 50;
  wheel->PressEvent(event(at(2)));
  wheel->ReleaseEvent(event(at(2)));
  EXPECT_EQ(SteeringWheel::wheelAngle, 50);
  engine.runFrame(1.0f / 60);
  EXPECT_LT(SteeringWheel::wheelAngle, 50);
}

TEST_F(SteeringWheelTest, InitEventsSystemWiresTheDispatcher) {
  wheel->InitEventsSystem();
  auto* dispatcher = picture->sceneObject().getComponent<platform::PointerEventDispatcher>();
  ASSERT_TRUE(dispatcher);
  dispatcher->onPointerDown(event(at(12)));
  // Thirty steps of 3 degrees make 90. No frame runs after the release, so the spring-back has not
  // touched the angle yet.
  for (int i = 1; i <= 30; ++i) {
    dispatcher->onDrag(event(at(12 + 3.0f * i / 30)));
  }
  dispatcher->onPointerUp(event(at(15)));
  EXPECT_NEAR(SteeringWheel::wheelAngle, 90, 0.5f);
  EXPECT_FALSE(wheel->isSteeringPressed);
}

}  // namespace
}  // namespace game
