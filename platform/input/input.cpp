/*
 * Answers game code's static input queries by forwarding each to the current InputSystem, which
 * holds the input state. What is added here is protection against bad arguments: button numbers,
 * touch indexes and axis names are checked, and a wrong one reads as nothing pressed, an empty
 * touch or 0.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/input/input_system.h"

namespace platform {
namespace {

InputSystem& system() {
  // Looked up on every call, so no reference to an earlier system is kept.
  return InputSystem::current();
}

// Has to be tested before the cast to MouseButton; the callers' && then skips the query for a
// number out of range.
bool validButton(int button) {
  return button >= 0 && button < static_cast<int>(MouseButton::count);
}

void reportUnknownAxis(std::string_view name) {
  // Kept for the rest of the run, because game code may ask for the same wrong name every frame
  // and would flood the log.
  static std::vector<std::string> reported;
  if (std::find(reported.begin(), reported.end(), name) != reported.end()) {
    return;
  }
  reported.emplace_back(name);
  Log::error("No input axis named '" + quotedForLine(name) + "'; it reads 0");
}

}  // namespace

int Input::touchCount() {
  return static_cast<int>(system().touches().size());
}

const Touch& Input::getTouch(int index) {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const Touch none;
  const std::vector<Touch>& touches = system().touches();
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    return none;
  }
  return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
  return system().touches();
}

Vec2 Input::mousePosition() {
  return system().mousePosition();
}

bool Input::getMouseButton(int button) {
  return validButton(button) && system().mouseButton(static_cast<MouseButton>(button));
}

bool Input::getMouseButtonDown(int button) {
  return validButton(button) && system().mouseButtonDown(static_cast<MouseButton>(button));
}

bool Input::getMouseButtonUp(int button) {
  return validButton(button) && system().mouseButtonUp(static_cast<MouseButton>(button));
}

float Input::getAxis(std::string_view name) {
  Vec2 movement = system().pointerMovement() * InputSystem::kPointerAxisSensitivity;
  if (name == kMouseXAxis) {
    return movement.x;
  }
  if (name == kMouseYAxis) {
    return movement.y;
  }
  reportUnknownAxis(name);
  return 0;
}

Vec3 Input::acceleration() {
  return system().acceleration();
}

Vec3 Input::rawAcceleration() {
  return system().rawAcceleration();
}

const std::string& Input::inputString() {
  return system().typedText();
}

bool Input::getKey(Key key) {
  return system().key(key);
}

bool Input::getKeyDown(Key key) {
  return system().keyDown(key);
}

bool Input::getKeyUp(Key key) {
  return system().keyUp(key);
}

int Input::screenWidth() {
  return system().screenWidth();
}

int Input::screenHeight() {
  return system().screenHeight();
}

}  // namespace platform
