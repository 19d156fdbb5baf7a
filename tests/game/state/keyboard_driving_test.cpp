/*
 * Checks that keys held on a keyboard act on the same flags as the on-screen controls. A key event
 * is fed to the input system, a frame lets the KeyboardDriving component read it, and the test
 * looks at General's flags and at the car's steering method. Whether the controls are shown
 * decides if keys count, so the tests hide and show mainControls by hand to stand for a pause.
 */
#include "game/level/keyboard_driving.h"

#include "level_fixture.h"
#include "platform/input/input_system.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::InputSystem;
using platform::Key;

class KeyboardDrivingTest : public LevelFixture {
 protected:
  void SetUp() override {
    build(0, "1");
    // Added before the first frame, so the component starts together with the rest of the level.
    general->sceneObject().addComponent<KeyboardDriving>();
    frame();
  }
  void press(Key key) {
    InputSystem::current().feed().keyDown(key);
    frame();
  }
  void release(Key key) {
    InputSystem::current().feed().keyUp(key);
    frame();
  }
};

TEST_F(KeyboardDrivingTest, KeysDriveOnlyWhileTheControlsAreShown) {
  general->mainControls->setActive(false);
  press(Key::upArrow);
  EXPECT_FALSE(general->Accelerate) << "no driving during the opening flight or a pause";
  release(Key::upArrow);

  general->mainControls->setActive(true);
  press(Key::upArrow);
  press(Key::a);
  EXPECT_TRUE(general->Accelerate && general->isGasPressed);
  EXPECT_TRUE(general->Left);
  // W goes down before the up arrow is let go, so at least one accelerator key is held throughout
  // and the pedal must not drop out in between.
  press(Key::w);
  release(Key::upArrow);
  EXPECT_TRUE(general->Accelerate) << "the other accelerator key is still held";
  release(Key::w);
  release(Key::a);
  EXPECT_FALSE(general->Accelerate || general->Left);
}

TEST_F(KeyboardDrivingTest, AKeyLetGoWhileTheControlsAreHiddenIsLetGoWhenTheyComeBack) {
  general->mainControls->setActive(true);
  press(Key::upArrow);
  press(Key::d);
  general->mainControls->setActive(false);  // paused with both keys held
  release(Key::upArrow);
  release(Key::d);
  general->mainControls->setActive(true);
  frame();
  EXPECT_FALSE(general->Accelerate) << "the car must not drive off after the pause";
  EXPECT_FALSE(general->Right);
}

TEST_F(KeyboardDrivingTest, ReverseKeyTogglesTheGear) {
  general->mainControls->setActive(true);
  press(Key::r);
  EXPECT_TRUE(general->reverseGear);
  // The gear changes when the key goes down, so it has to come up before a second press can count.
  release(Key::r);
  press(Key::r);
  EXPECT_FALSE(general->reverseGear);
}

// The car reads the steering flags only under the buttons method: under the on-screen wheel a
// held steering key lends it that method, and letting go gives the wheel back.
TEST_F(KeyboardDrivingTest, SteeringKeysSteerLikeTheButtonsUnderTheWheelMethod) {
  general->mainControls->setActive(true);
  general->ControllerChangeSteering();
  press(Key::leftArrow);
  EXPECT_TRUE(general->Left);
  EXPECT_EQ(car->thisController, ControllerType::buttons);
  press(Key::d);
  release(Key::leftArrow);
  EXPECT_TRUE(general->Right);
  EXPECT_EQ(car->thisController, ControllerType::buttons) << "D is still held";
  release(Key::d);
  // Two steering keys overlapped, so the wheel comes back only with the last one released. The
  // lending changes the car alone and leaves the stored method as it was.
  EXPECT_EQ(car->thisController, ControllerType::steering);
  EXPECT_EQ(platform::Progress::getInt(keys::kController), General::kSteeringMethod)
      << "the player's choice stays stored";

  press(Key::rightArrow);
  general->mainControls->setActive(false);
  frame();
  EXPECT_EQ(car->thisController, ControllerType::steering) << "the wheel is back for the pause";
  release(Key::rightArrow);

  general->mainControls->setActive(true);
  // Here the car already uses the buttons method, so there is nothing to lend, and letting go must
  // not switch it to the wheel.
  general->ControllerChangeButtons();
  press(Key::a);
  EXPECT_EQ(car->thisController, ControllerType::buttons);
  release(Key::a);
  EXPECT_EQ(car->thisController, ControllerType::buttons);
}

}  // namespace
}  // namespace game
