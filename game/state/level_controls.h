#pragma once

// What the level controller shares with the car, its cameras, the course and the offers below
// it: how the level ended, whether sounds are off, the pedals and steering held, the gear, the
// on-screen buttons held, the stars left and the car being driven. The level controller
// (General, game/level/general.h) is the one component of this kind; the rest reach it through
// LevelControls::current without knowing the level flow above them.

#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class CarController;

// How the level ended, as the level controller's frame step saw it.
enum class LevelEnd { none, gameOver, levelComplete };

class LevelControls : public platform::Component {
 public:
  static constexpr int kStartingStars = 3;

  // --- class-wide state, reset by every level start ---
  static inline platform::ClassWide<platform::Ref<LevelControls>> current;
  static inline platform::ClassWide<bool> gameOver{false};
  static inline platform::ClassWide<bool> levelComplete{false};
  static inline platform::ClassWide<bool> soundsOff{false};

  int CurrentStars = kStartingStars;

  // --- driving controls, read by the car and its cameras ---
  platform::Ref<CarController> thisCarController;
  bool Accelerate = false;
  bool Brake = false;
  bool Left = false;
  bool Right = false;
  bool isGasPressed = false;
  bool isBrakePressed = false;
  bool isGUIButtonPressed = false;
  bool isRightButtonPressed = false;
  bool reverseGear = false;

  // No banner advertisements are shown; the sequences still ask at their moments.
  void ShowLargeBanner() {}
  void ShowSmallBanner() {}

  // Which end sequence this level started, if any.
  LevelEnd levelEnd() const { return levelEnd_; }

 protected:
  LevelEnd levelEnd_ = LevelEnd::none;
};

}  // namespace game
