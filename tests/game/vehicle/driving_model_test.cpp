// The driving model on the shipped cars, through the physics world: motor torque from the
// accelerator, the three braking cases and the coasting brake, the speed cap, and the steering
// targets and rates of the three control methods.

#include <cmath>

#include "car_fixture.h"
#include "game/controls/steering_wheel.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_system.h"
#include "platform/render/light.h"

namespace game::testing {
namespace {

// Sets pedals, gear or steering input, advances the engine by physics steps and reads back wheel
// torques, steering angles, lights, sounds and body speed. The car takes its input from the level
// controller and from static state such as the reverse flag and the wheel angle, so a change shows
// only after a step. Exact torques are read right after a step, while motion is judged after
// seconds of driving with a tolerance. Wheels 0 and 1 are the front pair, 2 and 3 the rear pair.
class EachCar : public CarFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(EachCar, AcceleratorDrivesAllFourWheelsForwardAndInReverse) {
  spawn(GetParam());
  level->Accelerate = true;
  step();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(wheel(i).motorTorque(), car->CarAcceleration);
    EXPECT_EQ(wheel(i).brakeTorque(), 0);
  }
  EXPECT_FALSE(car->brakeLight01->enabled());
  seconds(1);
  EXPECT_GT(car->thisrb->velocity().z, 1.0f) << "the car moves forward";
  CarController::reverse = true;
  // The car is still rolling forward when reverse is selected, so it needs time to lose that speed
  // before it can pass 1 backwards.
  seconds(3);
  for (int i = 0; i < 4; ++i) {
    // Reverse uses the same torque as forward with the sign turned; the accelerator flag stays on
    // throughout.
    EXPECT_EQ(wheel(i).motorTorque(), -car->CarAcceleration);
  }
  EXPECT_LT(car->thisrb->velocity().z, -1.0f) << "and backwards in reverse";
  EXPECT_TRUE(car->revereLight01->enabled() && car->reverseLight02->enabled());
}

TEST_P(EachCar, BrakePedalLocksAllWheelsAndLightsTheBrakeLights) {
  spawn(GetParam());
  level->Accelerate = true;
  seconds(1.5f);
  level->Accelerate = false;
  level->Brake = true;
  step();
  for (int i = 0; i < 4; ++i) {
    // Full pedal torque must be on all four wheels one step after the pedals change, before the
    // car has had time to slow down.
    EXPECT_EQ(wheel(i).brakeTorque(), CarController::kPedalBrakeTorque);
  }
  EXPECT_TRUE(car->brakeLight01->enabled() && car->brakeLight02->enabled());
  seconds(3);
  EXPECT_LT(speed(), 0.05f) << "stopped and held";
}

TEST_P(EachCar, NeverExceedsItsSpeedLimit) {
  spawn(GetParam());
  level->Accelerate = true;
  float fastest = 0;
  for (int i = 0; i < 400; ++i) {
    step();
    // The peak is taken after each step, so a brief overshoot between two readings a second apart
    // could not slip by.
    fastest = std::max(fastest, speed());
  }
  EXPECT_LE(fastest, car->VelocityLimit + 0.25f) << "one step of acceleration past the cap at most";
  // The lower bound matters as well: without it, a car too weak to reach its limit would pass.
  EXPECT_GT(fastest, car->VelocityLimit - 0.25f) << "and it gets there";
}

INSTANTIATE_TEST_SUITE_P(Cars, EachCar, ::testing::Values("Vantor", "Jeep", "Mustang"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(CarFixture, SpeedAboveTheLimitIsCutToTheLimitInTheSameDirection) {
  spawn("Vantor");
  // This vector has length 1 (0.36 + 0.64), so the speed set below is exactly three times the
  // limit.
  platform::Vec3 direction = platform::Vec3(0.6f, 0, 0.8f);
  car->thisrb->setVelocity(direction * (car->VelocityLimit * 3));
  step();
  platform::Vec3 v = car->thisrb->velocity();
  // The vertical part is left out because gravity and the springs act on it during the step.
  platform::Vec3 flat{v.x, 0, v.z};
  EXPECT_NEAR(flat.length(), car->VelocityLimit, 0.3f);
  EXPECT_NEAR(flat.normalized().x, 0.6f, 0.02f);
}

// Releasing both pedals: the rear wheels get the rolling brake at once; the coasting brake on
// all four follows the next frame, or 0.7 s later for the Vantor, which rolls on meanwhile.
struct CoastCase {
  const char* car;
  // Zero means that the coasting brake comes in the very next frame.
  float coastSeconds;
};
class Coasting : public CarFixture, public ::testing::WithParamInterface<CoastCase> {};

TEST_P(Coasting, RearBrakeAtOnceThenTheCoastingBrakeOnAllFour) {
  spawn(GetParam().car);
  level->Accelerate = true;
  seconds(1);
  level->Accelerate = false;
  step();
  // After a single step only the rear pair has changed; the front pair shows that the coasting
  // brake has not come yet.
  EXPECT_EQ(wheel(2).brakeTorque(), CarController::kRollingRearBrakeTorque);
  EXPECT_EQ(wheel(3).brakeTorque(), CarController::kRollingRearBrakeTorque);
  EXPECT_EQ(wheel(0).brakeTorque(), 0) << "the front wheels keep their last torque";
  EXPECT_EQ(wheel(0).motorTorque(), car->CarAcceleration) << "releasing leaves the drive on";
  float coast = GetParam().coastSeconds;
  if (coast > 0) {
    // For a delay of 0.7 s this stops 0.6 s after the first released step, and the next run goes
    // to 0.72 s, so the two readings bracket the moment.
    seconds(coast - 0.1f);
    EXPECT_EQ(wheel(0).brakeTorque(), 0) << "the Vantor still rolls";
    seconds(0.12f);
  } else {
    step();
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(wheel(i).brakeTorque(), CarController::kCoastingBrakeTorque);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(wheel(i).motorTorque(), 0) << "the coasting brake ends the drive";
  }
}

TEST_P(Coasting, ACarLeftAloneComesToRest) {
  spawn(GetParam().car);
  level->Accelerate = true;
  seconds(1.5f);
  level->Accelerate = false;
  seconds(4);
  EXPECT_LT(car->thisrb->velocity().length(), 0.05f);
}

TEST_P(Coasting, HoldingTheAcceleratorAgainCancelsPendingCoastingBrakes) {
  spawn(GetParam().car);
  level->Accelerate = true;
  seconds(0.5f);
  level->Accelerate = false;
  // One released frame is enough to schedule the coasting brake. The second of driving that
  // follows outlasts the longest delay, 0.7 s, so a brake that had not been cancelled would have
  // shown on wheel 0.
  step();
  level->Accelerate = true;
  seconds(1);
  EXPECT_EQ(wheel(0).brakeTorque(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cars, Coasting,
                         ::testing::Values(CoastCase{"Vantor",
                                                     CarController::kVantorCoastingSeconds},
                                           CoastCase{"Jeep", 0}, CoastCase{"Mustang", 0}),
                         [](const auto& info) { return std::string(info.param.car); });

// Where the front wheels aim and how fast they get there, for each control method.
struct SteerCase {
  const char* name;
  ControllerType method;
  bool left, right;
  float wheelAngle;
  float tiltX;
  float target;
  // Degrees per second, because the test multiplies it by the length of a step to get the first
  // movement.
  float rate;
};
class Steering : public CarFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, FrontWheelsTurnTowardsTheTargetAtTheRate) {
  const SteerCase& c = GetParam();
  spawn("Vantor", {0, 0, 0}, 0.2f);
  car->thisController = c.method;
  level->Left = c.left;
  level->Right = c.right;
  SteeringWheel::wheelAngle = c.wheelAngle;
  platform::InputSystem::current().feed().setAcceleration({c.tiltX, 0, -1});
  step();
  // The first step covers the rate times the step length, but no more than the target itself. The
  // sign is put back with copysign, so left and right share one formula.
  float firstStep = std::min(std::fabs(c.target), c.rate * kStep);
  EXPECT_NEAR(wheel(0).steerAngle(), std::copysign(firstStep, c.target), 1e-3f);
  EXPECT_NEAR(wheel(1).steerAngle(), std::copysign(firstStep, c.target), 1e-3f);
  EXPECT_EQ(wheel(2).steerAngle(), 0) << "rear wheels never steer";
  // The slowest case is 40 degrees at 80 per second, which takes half a second, so one second
  // reaches each target.
  seconds(1);
  EXPECT_NEAR(wheel(0).steerAngle(), c.target, 1e-3f);
}

// The wheel maps 540 degrees to 40, so 200 gives about 14.8 and -100 about -7.4; tilt gives 50
// degrees per unit, so 0.3 gives 15. Some rows also set an input of another method: in the Tilt
// row a wheel angle of 300 would aim at about 22.2 if it were read.
INSTANTIATE_TEST_SUITE_P(
    Methods, Steering,
    ::testing::Values(
        SteerCase{"WheelAtFullTurn", ControllerType::steering, false, false, 540, 0, 40, 150},
        SteerCase{"WheelAtItsLimit", ControllerType::steering, false, false, 200, 0,
                  200.0f / 540 * 40, 150},
        SteerCase{"WheelIgnoresButtons", ControllerType::steering, true, false, -100, 0,
                  -100.0f / 540 * 40, 150},
        SteerCase{"RightButton", ControllerType::buttons, false, true, 0, 0, 40, 80},
        SteerCase{"LeftButton", ControllerType::buttons, true, false, 0, 0, -40, 80},
        SteerCase{"RightWinsOverLeft", ControllerType::buttons, true, true, 0, 0, 40, 80},
        SteerCase{"Tilt", ControllerType::tilt, false, false, 300, 0.3f, 15, 100},
        SteerCase{"TiltIgnoresButtons", ControllerType::tilt, true, false, 0, -0.5f, -25, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarFixture, ButtonsReleasedSteerBackToTheMiddle) {
  spawn("Vantor", {0, 0, 0}, 0.2f);
  level->Right = true;
  // At 80 degrees per second the wheels reach 40 in half a second, so the return starts from the
  // full angle.
  seconds(1);
  level->Right = false;
  step();
  EXPECT_NEAR(wheel(0).steerAngle(), 40 - CarController::kCentreSteerRate * kStep, 1e-3f);
  seconds(1);
  // An exact zero: the last step has to stop at the middle and not swing past it.
  EXPECT_EQ(wheel(0).steerAngle(), 0);
}

TEST_F(CarFixture, EnginePitchFollowsSpeedAndStopsWhileSoundsAreOff) {
  spawn("Vantor");
  level->Accelerate = true;
  seconds(1);
  EXPECT_NEAR(car->pitchGiven(), car->speedKmh() / car->topspeed, 1e-4f);
  EXPECT_NEAR(car->engineSound->pitch(),
              std::min(car->pitchGiven(), platform::AudioSource::kMaxPitch), 1e-4f);
  // Spawning does not start the engine sound, so it is started by hand to give the pause something
  // to silence.
  car->engineSound->play();
  CarController::reverse = true;
  step();
  EXPECT_TRUE(car->reverseBeep->isPlaying());
  General::soundsOff = true;
  step();
  EXPECT_FALSE(car->engineSound->isPlaying());
  EXPECT_FALSE(car->reverseBeep->isPlaying());
  General::soundsOff = false;
  step();
  EXPECT_TRUE(car->reverseBeep->isPlaying()) << "the beep comes back by itself";
  EXPECT_TRUE(car->engineSound->isPlaying()) << "the running engine is heard again after a pause";
}

TEST_F(CarFixture, AnEngineSoundNotYetStartedStaysSilentAfterAPause) {
  spawn("Vantor");
  level->Accelerate = true;
  step();
  // The case depends on a silent engine, so the test stops here if the sound is already playing.
  ASSERT_FALSE(car->engineSound->isPlaying());
  General::soundsOff = true;
  step();
  General::soundsOff = false;
  step();
  EXPECT_FALSE(car->engineSound->isPlaying()) << "the engine is started only by the engine start";
}

}  // namespace
}  // namespace game::testing
