// A desktop player on the shipped gameplay scene, with the desktop input back end installed:
// the accelerator key starts the engine as the on-screen pedal does, and the steering keys steer
// under every control method (under tilt by leaning the device, so the tilt method steers).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/physics/wheel_collider.h"
#include "platform/store/progress.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

using platform::Key;

class Scene01Keyboard : public ::testing::Test, protected ShippedScene {
 protected:
  // Held by the fixture while the engine works with a plain reference to it, so the fixture must
  // keep it alive for as long as it is registered.
  std::unique_ptr<platform::SdlInput> desktop;
  General* level = nullptr;
  CarController* car = nullptr;

  Scene01Keyboard() {
    platform::Log::clear();
    // Set before the scene is loaded, so the on-screen controls and the touches aimed at them
    // share the same screen size.
    platform::InputSystem::current().setScreenSize(1280, 720);
    desktop = platform::SdlInput::install();
    engine.addSystem(*desktop);
  }
  // The members are destroyed after this body runs, so the input back end has to leave the engine
  // here. Otherwise the engine would be left holding a reference to a destroyed system.
  ~Scene01Keyboard() override { engine.removeSystem(*desktop); }

  // Level 1 for a player who has had its lesson, up to the moment its controls come up.
  void play() {
    // Marks the lesson as done before the scene loads, so that the level starts without it.
    platform::Progress::setInt(keys::kTutorial, 1);
    ASSERT_TRUE(load("Scene01"));
    level = General::Instance.get().get();
    ASSERT_TRUE(level);
    // The first level shows its controls 4 seconds after it starts. The extra 0.2 covers the
    // frames around that moment.
    engine.runFor(4.2);
    ASSERT_TRUE(level->mainControls->activeInHierarchy());
    car = level->thisCarController.get();
    ASSERT_TRUE(car);
  }

  // The path is relative to the main controls and must name an existing element, since the result
  // of find is used directly. Valid after play has set level.
  platform::SceneObject& control(const char* path) {
    return level->mainControls->transform().find(path)->sceneObject();
  }
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre: (100, 50) and (300,
  // 150) give (200, 100). A touch there lands on the element wherever the layout puts it.
  platform::Vec2 centre(const char* path) {
    auto corners = control(path).getComponent<platform::RectTransform>()->worldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // The sounds hang below the car's own "Sounds" object, so play must have found the car first.
  platform::AudioSource& carSound(const char* name) {
    return *car->transform()
                .find(std::string("Sounds/") + name)
                ->sceneObject()
                .getComponent<platform::AudioSource>();
  }
  // Compares whole lines, so a text that is merely part of a longer line does not count.
  static bool logged(std::string_view text) {
    const auto& lines = platform::Log::lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const platform::LogLine& line) { return line.text == text; });
  }
};

// The first press of the accelerator, on the screen or on the keyboard.
enum class FirstPress { pedal, upArrow, w };

class EngineStart : public Scene01Keyboard, public ::testing::WithParamInterface<FirstPress> {};

// The start element must be showing and the engine silent beforehand, or the checks after the
// press would prove nothing. The press is not released, so the accelerator is still held when the
// single frame has run.
TEST_P(EngineStart, TheFirstAcceleratorPressStartsTheEngine) {
  play();
  ASSERT_TRUE(control("StartEngine").activeSelf());
  ASSERT_FALSE(carSound("Engine").isPlaying());
  auto& feed = platform::InputSystem::current().feed();
  switch (GetParam()) {
    case FirstPress::pedal:
      // Goes through the screen position and not through a direct call, so the pedal must really
      // lie where its rectangle says and receive the touch.
      feed.touchDown(0, centre("Accelerator"));
      break;
    case FirstPress::upArrow:
      feed.keyDown(Key::upArrow);
      break;
    case FirstPress::w:
      feed.keyDown(Key::w);
      break;
  }
  engine.runFrame();
  EXPECT_TRUE(level->Accelerate);
  EXPECT_FALSE(control("StartEngine").activeSelf()) << "the start element is used up";
  EXPECT_TRUE(carSound("EngineStart").isPlaying());
  EXPECT_TRUE(carSound("Engine").isPlaying()) << "the engine runs";
  EXPECT_TRUE(logged("Playing Engine Start"));
  EXPECT_TRUE(logged("Engine has been turned on"));
}

INSTANTIATE_TEST_SUITE_P(Presses, EngineStart,
                         ::testing::Values(FirstPress::pedal, FirstPress::upArrow, FirstPress::w),
                         [](const auto& info) {
                           // The W case breaks out to the return below the switch, so the function
                           // ends in a return whatever the value.
                           switch (info.param) {
                             case FirstPress::pedal:
                               return std::string("OnScreenPedal");
                             case FirstPress::upArrow:
                               return std::string("UpArrow");
                             case FirstPress::w:
                               break;
                           }
                           return std::string("W");
                         });

struct KeySteerCase {
  const char* name;
  // A pointer to the General method that a settings button would call, so one test body can cover
  // all three control methods.
  void (General::*chooseMethod)();
  Key key;
  ControllerType steersAs;  // the method the car steers by while the key is held
  float lock;               // the front wheels' angle then
};

void PrintTo(const KeySteerCase& c, std::ostream* out) {
  *out << c.name;
}

// Each case picks a control method, holds one key for a second and lets it go for another.
class KeySteering : public Scene01Keyboard, public ::testing::WithParamInterface<KeySteerCase> {};

TEST_P(KeySteering, AHeldKeyTurnsTheFrontWheelsAndLettingGoStraightensThem) {
  const KeySteerCase& c = GetParam();
  // With a real accelerometer the readings come from the device, so the angle expected from a key
  // could not be relied on.
  if (c.steersAs == ControllerType::tilt && desktop->hasAccelerometer()) {
    GTEST_SKIP() << "this machine tilts for real";
  }
  play();
  // Through std::invoke: GCC's sanitized build takes `(p->*m)()` here for a null access.
  std::invoke(c.chooseMethod, *level);
  // Remembered before the key goes down. Under the wheel method the car steers as buttons while
  // the key is held, so steersAs differs from this value and the last check shows that the change
  // was temporary.
  ControllerType chosen = car->thisController;
  auto& feed = platform::InputSystem::current().feed();
  feed.keyDown(c.key);
  // A second gives the wheels time to turn all the way. Both front wheels must then be within half
  // a degree of the expected lock.
  engine.runFor(1);
  EXPECT_EQ(car->thisController, c.steersAs);
  EXPECT_NEAR(car->frontWheel->steerAngle(), c.lock, 0.5f);
  EXPECT_NEAR(car->frontWheel2->steerAngle(), c.lock, 0.5f);
  feed.keyUp(c.key);
  engine.runFor(1);
  EXPECT_NEAR(car->frontWheel->steerAngle(), 0, 0.5f);
  EXPECT_EQ(car->thisController, chosen) << "the control method is the player's again";
}

// Left is negative and right positive. Buttons and wheel share the full lock because a key steers
// both as buttons, while tilt keeps its own method and reaches the lean multiplied by the steering
// factor. The cases mix arrow and letter keys, so both sets are covered.
INSTANTIATE_TEST_SUITE_P(
    Methods, KeySteering,
    ::testing::Values(
        KeySteerCase{"ButtonsLeft", &General::ControllerChangeButtons, Key::leftArrow,
                     ControllerType::buttons, -CarController::kMaxSteerAngle},
        KeySteerCase{"ButtonsD", &General::ControllerChangeButtons, Key::d, ControllerType::buttons,
                     CarController::kMaxSteerAngle},
        KeySteerCase{"WheelLeft", &General::ControllerChangeSteering, Key::leftArrow,
                     ControllerType::buttons, -CarController::kMaxSteerAngle},
        KeySteerCase{"WheelRight", &General::ControllerChangeSteering, Key::rightArrow,
                     ControllerType::buttons, CarController::kMaxSteerAngle},
        // Leant fully, the device's sideways reading times the tilt factor.
        KeySteerCase{"TiltLeft", &General::ControllerChangeTilt, Key::leftArrow,
                     ControllerType::tilt,
                     -platform::SdlInput::kKeyTiltLean* CarController::kTiltSteerFactor},
        KeySteerCase{"TiltD", &General::ControllerChangeTilt, Key::d, ControllerType::tilt,
                     platform::SdlInput::kKeyTiltLean* CarController::kTiltSteerFactor}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
