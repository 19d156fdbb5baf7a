// The driving controls of the level controller: pedals and steering buttons, control methods,
// gear, camera switch, the opening camera flight and the dimming asked for by the first tutorial.

#include <initializer_list>
#include <string>

#include "game/cameras/camera_control.h"
#include "game/cameras/top_down_camera.h"
#include "game/level/general.h"
#include "game/settings/player_settings.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/car_controller.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/store/progress.h"
#include "platform/ui/image.h"

namespace game {

using platform::Progress;

namespace {

using platform::setActive;

// Levels that share an opening flight share a row. The numbers in levels are zero-based indexes,
// the same count openingFlightFor receives.
struct FlightRow {
  std::initializer_list<int> levels;
  OpeningFlight::Kind kind;
  // Index 7 with an empty state plays "cam_level8", so the fallback adds one to the index.
  std::string_view state;  // empty with playState: "cam_level" + the level's number
  float speed;
  std::initializer_list<float> delays;
};

using Kind = OpeningFlight::Kind;

// Tried in order; the first row naming the level applies.
const FlightRow kFlightRows[] = {
    {{2, 12, 22, 26, 30, 31, 42, 44}, Kind::playState, "cam_reverse_anim", 0.06f, {6}},
    {{14, 20}, Kind::playState, "cam_long_right", 0.08f, {9.3f}},
    {{5, 16}, Kind::playState, "cam_level3", 0.05f, {5}},
    {{3, 23, 38}, Kind::playState, "cam_level4", 0.05f, {6.5f}},
    {{4}, Kind::playState, "cam_level20", 0.08f, {8.5f}},
    {{27, 37}, Kind::playState, "cam_level28", 0.05f, {10}},
    {{7, 8, 11, 19, 21}, Kind::playState, "", 0.05f, {9}},
    {{33}, Kind::playState, "cam_level22", 0.07f, {9}},
    {{9, 10, 15, 24, 28, 29}, Kind::loadController, "", 0, {7, 9}},
    {{13}, Kind::playState, "cam_opposite", 0.05f, {7}},
    {{6, 17, 18}, Kind::playState, "cam_short_right", 0.05f, {6.5f}},
};
// Seconds until the controls appear on a level that no row names, such as index 0; no animation is
// started for it.
constexpr float kNoFlightDelay = 4;

bool names(const FlightRow& row, int levelIndex) {
  for (int level : row.levels) {
    if (level == levelIndex) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The three ControllerChange methods fill this by position, and seven of its fields are
// neighbouring bools: reordering them would still compile but show the wrong controls.
struct General::ControlLayout {
  int stored;
  ControllerType method;
  bool turnButtons;
  bool wheel;
  bool steeringSwitch;
  bool tiltSwitch;
  bool buttonsSwitch;
  // Each method shows exactly one of the two brakes: Brake1 for buttons and wheel, Brake2 for
  // tilt.
  bool brake1;
  bool brake2;
};

// The one switch left visible leads on to the next method: buttons, wheel, tilt, buttons.
void General::ControllerChangeButtons() {
  applyControlLayout(
      {kButtonsMethod, ControllerType::buttons, true, false, true, false, false, true, false});
}

void General::ControllerChangeSteering() {
  applyControlLayout(
      {kSteeringMethod, ControllerType::steering, false, true, false, true, false, true, false});
}

void General::ControllerChangeTilt() {
  applyControlLayout(
      {kTiltMethod, ControllerType::tilt, false, false, false, false, true, false, true});
}

// Stores the choice, hands it to the car and sets every control on or off outright, so applying
// the same layout twice changes nothing more. Without a car the choice is still stored and the
// controls still switch.
void General::applyControlLayout(const ControlLayout& layout) {
  // KeyboardDriving compares this stored value before giving the wheel back, so it has to change
  // together with the car's method.
  Progress::setInt(keys::kController, layout.stored);
  if (thisCarController) {
    thisCarController->thisController = layout.method;
  }
  setActive(leftButton, layout.turnButtons);
  setActive(rightButton, layout.turnButtons);
  setWheelEnabled(layout.wheel);
  setActive(steeringControllsButton, layout.steeringSwitch);
  setActive(tiltControlsButton, layout.tiltSwitch);
  setActive(buttonControlsButton, layout.buttonsSwitch);
  setActive(Brake1, layout.brake1);
  setActive(Brake2, layout.brake2);
}

// Brings back the stored method by running the same operation as its switch. cam_Enable calls it
// once the controls are shown.
void General::SetInitialControllers() {
  // Without a stored choice the wheel is the default, and it is written down so that later starts
  // find it.
  if (!Progress::hasKey(keys::kController)) {
    Progress::setInt(keys::kController, kSteeringMethod);
  }
  switch (Progress::getInt(keys::kController)) {
    case kButtonsMethod:
      ControllerChangeButtons();
      break;
    case kSteeringMethod:
      ControllerChangeSteering();
      break;
    case kTiltMethod:
      ControllerChangeTilt();
      break;
    // A stored value other than 1, 2 or 3 leaves the car and the controls as they are.
    default:
      break;
  }
}

// The pedal and steering operations set state, they don't toggle it: the caller passes true on
// press and must pass false on release, or the flags stay set.
void General::ToogleAccelerate(bool pressed) {
  Accelerate = isGasPressed = pressed;
}

void General::ToogleBrake(bool pressed) {
  Brake = isBrakePressed = pressed;
}

void General::Toogleft(bool pressed) {
  Left = isGUIButtonPressed = pressed;
}

void General::ToogleRight(bool pressed) {
  Right = isRightButtonPressed = pressed;
}

void General::ReverseButton() {
  if (ThirdTutorialPanel && ThirdTutorialPanel->activeSelf()) {
    ThirdTutorialPanel->setActive(false);
  }
  // Both flags are flipped, not assigned, so each call is one gear change; everything below
  // follows CarController::reverse. Going from forward to reverse gives distance -1.15, a target
  // turned by 180 degrees and a rotVal of 180.
  CarController::reverse = !CarController::reverse;
  reverseGear = !reverseGear;
  bool backwards = CarController::reverse;
  if (TDC) {
    TDC->ForwardModeCheck = !backwards;
    TDC->distance = backwards ? -kTopDownDistance : kTopDownDistance;
  }
  if (thisCameraController && thisCameraController->target) {
    thisCameraController->target->setLocalEulerAngles(backwards ? kTargetReverse : kTargetForward);
  }
  if (CameraControl* rig = CameraControl::instance.get().get()) {
    rig->rotVal = backwards ? kRotValReverse : kRotValForward;
  }
}

// A fixed step each frame, not scaled by time: the lever moves on while the game is paused.
void General::moveGearLever() {
  if (!gearLever) {
    return;
  }
  platform::Transform& lever = gearLever->transform();
  platform::Vec3 wanted = CarController::reverse ? kLeverReverse : kLeverForward;
  // Between the two ends lie 108 units, so at 25 a frame a full throw takes five frames, the last
  // one covering just the remaining 8.
  lever.setLocalPosition(
      platform::Vec3::moveTowards(lever.localPosition(), wanted, kLeverStepPerFrame));
}

// Whether the overhead camera is enabled decides the direction: if it is, the driving camera takes
// over, otherwise the overhead one does.
void General::ChangeCamera() {
  if (TDC && TDC->enabled()) {
    TDC->setEnabled(false);
    if (thisCameraController) {
      thisCameraController->setEnabled(true);
    }
    setActive(CameraResetButton, true);
    return;
  }
  if (thisCameraController) {
    thisCameraController->setEnabled(false);
  }
  if (TDC) {
    TDC->setEnabled(true);
    // The sign is taken from the gear again, so the overhead camera comes up on the right side
    // after a gear change made under the driving camera.
    TDC->distance = TDC->ForwardModeCheck ? kTopDownDistance : -kTopDownDistance;
  }
  setActive(CameraResetButton, false);
}

void General::ChangeAlphaToLow() {
  for (const auto& image : ControllerImages) {
    if (!image) {
      continue;
    }
    platform::Log::info("Changing Alpha");
    platform::Color color = image->color();
    // Alpha is set, not multiplied, so a repeated call keeps it at 0.28; the other colour channels
    // stay untouched.
    color.a = kLowControlAlpha;
    image->setColor(color);
  }
}

// Returns a copy that owns its state name and delays. Index 9 gives loadController with an empty
// state and delays of 7 and 9 seconds.
OpeningFlight General::openingFlightFor(int levelIndex) {
  for (const FlightRow& row : kFlightRows) {
    if (!names(row, levelIndex)) {
      continue;
    }
    OpeningFlight flight;
    flight.kind = row.kind;
    flight.speed = row.speed;
    flight.delays.assign(row.delays.begin(), row.delays.end());
    if (row.kind == Kind::playState) {
      flight.state = row.state.empty()
                         ? std::string(kNumberedFlightPrefix) + std::to_string(levelIndex + 1)
                         : std::string(row.state);
    }
    return flight;
  }
  return OpeningFlight{Kind::none, {}, 0, {kNoFlightDelay}};
}

void General::Animation_work() {
  OpeningFlight flight = openingFlightFor(Progress::getInt(keys::kLevelNumber));
  // Without an animator nothing plays, but the delays below still run and bring up the controls.
  if (flight.kind == Kind::playState && anim) {
    anim->setSpeed(flight.speed);
    anim->play(flight.state);
  } else if (flight.kind == Kind::loadController && topCamera) {
    // A missing controller leaves the animator without one; the controls still appear.
    auto controller =
        platform::AssetLibrary::load<platform::AnimatorController>(kSharedFlightController);
    if (auto* animator = topCamera->getComponent<platform::Animator>()) {
      animator->setController(controller);
    }
  }
  // The sequences start together, so their delays overlap instead of adding up: with 7 and 9 the
  // second runs two seconds after the first.
  for (float delay : flight.delays) {
    startSequence(cam_Enable(delay));
  }
}

// Ends the flight and hands the level to the player. It runs twice on levels with two delays, so
// every step must bear repeating.
platform::Sequence General::cam_Enable(float delay) {
  co_await platform::WaitSeconds(delay);
  if (topCamera) {
    if (auto* animator = topCamera->getComponent<platform::Animator>()) {
      // The flight's animator stops before the driving camera is enabled, so the two don't both
      // control the camera.
      animator->setEnabled(false);
    }
  }
  setActive(mainControls, true);
  if (topCamera) {
    if (auto* driving = topCamera->getComponent<CameraControl>()) {
      driving->setEnabled(true);
    }
  }
  SetInitialControllers();
  showDefaultCamera();
}

// The player may start levels with the overhead camera; a second flight sequence (two-sequence
// levels) switches the driving camera on again, so the overhead one is put back each time.
void General::showDefaultCamera() {
  if (!PlayerSettings::overheadCamera() || !TDC) {
    return;
  }
  // Switched off first so that ChangeCamera takes its overhead branch; if it were still on from
  // the first sequence, the call would switch to the driving camera instead.
  TDC->setEnabled(false);
  ChangeCamera();
}

}  // namespace game
