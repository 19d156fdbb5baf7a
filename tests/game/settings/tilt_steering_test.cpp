// The player's stored tilt settings reach the car: under tilt steering the front wheels aim
// where the calibrated, dead-zoned and scaled reading says, whatever fed the reading.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/settings/player_settings.h"
#include "platform/input/input_system.h"
#include "platform/store/progress.h"
#include "tests/game/vehicle/car_fixture.h"

namespace game::testing {
namespace {

constexpr float kDegreesPerG = CarController::kTiltSteerFactor;

struct TiltSteerCase {
  const char* name;
  int neutral;      // "TiltNeutral", 1/1000 g
  int deadZone;     // "TiltDeadZone", 1/100 g
  int sensitivity;  // "TiltSensitivity", percent
  float reading;    // sideways, g
  float aim;        // front wheels, degrees
};

// GoogleTest finds this overload through the argument's namespace and names the row in a failure
// instead of dumping its bytes.
void PrintTo(const TiltSteerCase& row, std::ostream* out) {
  *out << row.name;
}

class TiltSteering : public CarFixture, public ::testing::WithParamInterface<TiltSteerCase> {};

TEST_P(TiltSteering, TheFrontWheelsAimWhereTheAdjustedReadingSays) {
  const TiltSteerCase& row = GetParam();
  platform::Progress::setInt(settings_keys::kTiltNeutral, row.neutral);
  platform::Progress::setInt(settings_keys::kTiltDeadZone, row.deadZone);
  platform::Progress::setInt(settings_keys::kTiltSensitivity, row.sensitivity);
  // This has to follow the three writes, since it puts into effect what the store holds at that
  // moment.
  PlayerSettings::apply();
  spawn("Vantor", {0, 0, 0}, 0.2f);
  car->thisController = ControllerType::tilt;
  platform::InputSystem::current().feed().setAcceleration({row.reading, -0.6f, -0.8f});
  seconds(1);
  EXPECT_NEAR(wheel(0).steerAngle(), row.aim, 1e-3f);
  EXPECT_NEAR(wheel(1).steerAngle(), row.aim, 1e-3f);
}

// The neutral hold is subtracted first, then the dead zone is taken off and the rest stretched
// back to the full range, and the sensitivity multiplies last. In BeyondTheDeadZone 0.55 g less
// 0.10 leaves 0.45, and divided by 0.9 that is 0.5. In AllThree 0.4 less the neutral 0.2 is 0.2,
// less the dead zone 0.1, divided by 0.9 and doubled, about 0.22 g worth of steering.
INSTANTIATE_TEST_SUITE_P(
    Settings, TiltSteering,
    ::testing::Values(
        TiltSteerCase{"Default", 0, 0, 100, 0.3f, 0.3f * kDegreesPerG},
        TiltSteerCase{"OneAndAHalfTimes", 0, 0, 150, 0.3f, 0.45f * kDegreesPerG},
        TiltSteerCase{"HalfAsMuch", 0, 0, 50, -0.3f, -0.15f * kDegreesPerG},
        TiltSteerCase{"InsideTheDeadZone", 0, 10, 100, 0.08f, 0},
        TiltSteerCase{"BeyondTheDeadZone", 0, 10, 100, 0.55f, 0.5f * kDegreesPerG},
        TiltSteerCase{"TheCalibratedHoldIsStraightAhead", 200, 0, 100, 0.2f, 0},
        TiltSteerCase{"LeftOfTheCalibratedHold", 200, 0, 100, 0, -0.2f * kDegreesPerG},
        TiltSteerCase{"AllThree", 200, 10, 200, 0.4f, 0.1f / 0.9f * 2 * kDegreesPerG}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
