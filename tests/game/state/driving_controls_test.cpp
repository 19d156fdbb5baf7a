/*
 * Checks what the on-screen driving controls do to the game's state. Each test calls a method of
 * General directly, on a level that has been built and run for one frame, and then reads the
 * flags, the car, the cameras and the scene objects it should have changed. Most effects are there
 * when the call returns, but the gear lever moves over the following frames, so its tests run
 * frames before they look.
 */
#include <functional>
#include <string>

#include "level_fixture.h"

namespace game {
namespace {

using platform::Progress;

class DrivingControlsTest : public LevelFixture {
 protected:
  // The level has index 0 and is played as "1". One frame is run so that the components have
  // started before a test calls into them.
  void SetUp() override {
    build(0, "1");
    frame();
  }
};

// Each control keeps two flags in step, and all four are held at once before any is let go, so a
// handler that cleared another control's flag would show. The partner of Left is
// isGUIButtonPressed, while Right has isRightButtonPressed.
TEST_F(DrivingControlsTest, PedalAndButtonFlagsFollowPressAndRelease) {
  general->ToogleAccelerate(true);
  general->ToogleBrake(true);
  general->Toogleft(true);
  general->ToogleRight(true);
  EXPECT_TRUE(general->Accelerate && general->isGasPressed);
  EXPECT_TRUE(general->Brake && general->isBrakePressed);
  EXPECT_TRUE(general->Left && general->isGUIButtonPressed);
  EXPECT_TRUE(general->Right && general->isRightButtonPressed);
  general->ToogleAccelerate(false);
  general->ToogleBrake(false);
  general->Toogleft(false);
  general->ToogleRight(false);
  EXPECT_FALSE(general->Accelerate || general->isGasPressed);
  EXPECT_FALSE(general->Brake || general->isBrakePressed);
  EXPECT_FALSE(general->Left || general->isGUIButtonPressed);
  EXPECT_FALSE(general->Right || general->isRightButtonPressed);
}

// One row holds the method to call, the number it must store, the method the car must get, and
// then the expected visibility of each control in the order the test checks them.
struct MethodCase {
  const char* name;
  void (General::*change)();
  int stored;
  ControllerType method;
  bool turnButtons, wheel, steeringSwitch, tiltSwitch, buttonsSwitch, brake1, brake2;
};

class ControlMethodTest : public DrivingControlsTest,
                          public ::testing::WithParamInterface<MethodCase> {};

TEST_P(ControlMethodTest, StoresTheMethodTellsTheCarAndShowsItsControls) {
  const MethodCase& c = GetParam();
  // Start from the opposite of every expected state, so each one is seen to change.
  general->leftButton->setActive(!c.turnButtons);
  general->rightButton->setActive(!c.turnButtons);
  wheel->setEnabled(!c.wheel);
  wheelBackdrop->setEnabled(!c.wheel);
  general->steeringControllsButton->setActive(!c.steeringSwitch);
  general->tiltControlsButton->setActive(!c.tiltSwitch);
  general->buttonControlsButton->setActive(!c.buttonsSwitch);
  general->Brake1->setActive(!c.brake1);
  general->Brake2->setActive(!c.brake2);

  // Through std::invoke: GCC's sanitized build takes `(p->*m)()` here for a null access.
  std::invoke(c.change, *general);
  // The choice has to reach both places: the store, from which SetInitialControllers restores it,
  // and the car, which steers by it now.
  EXPECT_EQ(Progress::getInt(keys::kController), c.stored);
  EXPECT_EQ(car->thisController, c.method);
  EXPECT_EQ(active(general->leftButton), c.turnButtons);
  EXPECT_EQ(active(general->rightButton), c.turnButtons);
  EXPECT_EQ(wheel->enabled(), c.wheel);
  EXPECT_EQ(wheelBackdrop->enabled(), c.wheel);
  EXPECT_EQ(active(general->steeringControllsButton), c.steeringSwitch);
  EXPECT_EQ(active(general->tiltControlsButton), c.tiltSwitch);
  EXPECT_EQ(active(general->buttonControlsButton), c.buttonsSwitch);
  EXPECT_EQ(active(general->Brake1), c.brake1);
  EXPECT_EQ(active(general->Brake2), c.brake2);
}

// Just one switch is shown under each method, and it leads to the next: buttons offer steering,
// steering offers tilt, and tilt offers buttons again. Brake1 serves the first two methods and
// Brake2 only tilt.
INSTANTIATE_TEST_SUITE_P(
    Methods, ControlMethodTest,
    ::testing::Values(MethodCase{"Buttons", &General::ControllerChangeButtons, 1,
                                 ControllerType::buttons, true, false, true, false, false, true,
                                 false},
                      MethodCase{"Steering", &General::ControllerChangeSteering, 2,
                                 ControllerType::steering, false, true, false, true, false, true,
                                 false},
                      MethodCase{"Tilt", &General::ControllerChangeTilt, 3, ControllerType::tilt,
                                 false, false, false, false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrivingControlsTest, InitialControllersFollowTheStoredMethod) {
  Progress::setInt(keys::kController, General::kTiltMethod);
  general->SetInitialControllers();
  EXPECT_EQ(car->thisController, ControllerType::tilt);
  EXPECT_TRUE(active(general->Brake2));

  // An unknown value leaves everything as it is.
  Progress::setInt(keys::kController, 7);
  // Brake2 is hidden by hand first, so that applying tilt again would bring it back and be
  // noticed.
  general->Brake2->setActive(false);
  general->SetInitialControllers();
  EXPECT_EQ(car->thisController, ControllerType::tilt);
  EXPECT_FALSE(active(general->Brake2));
  EXPECT_EQ(Progress::getInt(keys::kController), 7);
}

// One press turns the point the camera follows and the driving camera's angle by 180 degrees and
// flips the sign of the overhead camera's distance, 1.15 to -1.15. The second press must undo each
// of these. Five frames are enough for the lever to arrive.
TEST_F(DrivingControlsTest, ReverseTurnsTheCamerasAndTwiceReturnsEverythingToForward) {
  general->ThirdTutorialPanel->setActive(true);
  general->ReverseButton();
  EXPECT_FALSE(active(general->ThirdTutorialPanel));
  EXPECT_TRUE(CarController::reverse);
  EXPECT_TRUE(general->reverseGear);
  EXPECT_FALSE(topDown->ForwardModeCheck);
  EXPECT_FLOAT_EQ(topDown->distance, -1.15f);
  EXPECT_NEAR(cameraPoint->transform().localEulerAngles().y, 180, 1e-3);
  EXPECT_FLOAT_EQ(driving->rotVal, 180);
  frames(5);
  EXPECT_EQ(general->gearLever->transform().localPosition(), General::kLeverReverse);

  general->ReverseButton();
  EXPECT_FALSE(CarController::reverse);
  EXPECT_FALSE(general->reverseGear);
  EXPECT_TRUE(topDown->ForwardModeCheck);
  EXPECT_FLOAT_EQ(topDown->distance, 1.15f);
  EXPECT_NEAR(cameraPoint->transform().localEulerAngles().y, 0, 1e-3);
  EXPECT_FLOAT_EQ(driving->rotVal, 0);
  frames(5);
  EXPECT_EQ(general->gearLever->transform().localPosition(), General::kLeverForward);
}

TEST_F(DrivingControlsTest, GearLeverStepsAFixedDistanceEachFrameEvenWhilePaused) {
  platform::Transform& lever = general->gearLever->transform();
  general->ReverseButton();
  platform::Time::setTimeScale(0);
  // The lever starts at 54 and goes down 25 a frame: 29, 4, -21, -46. The next step would reach
  // -71, so it is cut off at -54, where the lever then stays. With the time scale at 0, a step
  // scaled by game time would not move it at all.
  const float expectedY[] = {29, 4, -21, -46, -54, -54};
  for (float y : expectedY) {
    frame();
    EXPECT_FLOAT_EQ(lever.localPosition().y, y);
    EXPECT_FLOAT_EQ(lever.localPosition().x, -30);
  }
}

TEST_F(DrivingControlsTest, CameraButtonSwapsDrivingAndOverheadCameras) {
  driving->setEnabled(true);
  general->ReverseButton();
  // A distance that neither gear uses, so the check below shows that the camera change sets it
  // anew.
  topDown->distance = 5;
  general->ChangeCamera();
  EXPECT_TRUE(topDown->enabled());
  EXPECT_FALSE(driving->enabled());
  EXPECT_FALSE(active(general->CameraResetButton));
  EXPECT_FLOAT_EQ(topDown->distance, -1.15f) << "in reverse the overhead camera stands behind";

  general->ChangeCamera();
  EXPECT_FALSE(topDown->enabled());
  EXPECT_TRUE(driving->enabled());
  EXPECT_TRUE(active(general->CameraResetButton));

  // The reset button is optional: without it the change must still work. The gear is forward again
  // by now, so the distance is positive.
  general->CameraResetButton = nullptr;
  general->ReverseButton();
  general->ChangeCamera();
  EXPECT_FLOAT_EQ(topDown->distance, 1.15f);
}

TEST_F(DrivingControlsTest, DimmingLowersOnlyTheAlphaOfEachImage) {
  wheel->setColor({0.2f, 0.4f, 0.6f, 1});
  // The empty entry in the middle must be skipped without ending the loop, and it writes no log
  // line, which is why three entries give two lines.
  general->ControllerImages = {wheel, nullptr, caution};
  platform::Log::clear();
  general->ChangeAlphaToLow();
  EXPECT_EQ(wheel->color().r, 0.2f);
  EXPECT_EQ(wheel->color().g, 0.4f);
  EXPECT_EQ(wheel->color().b, 0.6f);
  EXPECT_FLOAT_EQ(wheel->color().a, 0.28f);
  EXPECT_FLOAT_EQ(caution->color().a, 0.28f);
  EXPECT_EQ(platform::Log::lines().size(), 2u) << "one line per image";
}

}  // namespace
}  // namespace game
