#pragma once

// What game code reads of the player's input, the same for the whole frame:
//
//   if (platform::Input::touchCount() == 2) { const Touch& first = Input::getTouch(0); ... }
//   float dx = platform::Input::getAxis("Mouse X");
//   float tilt = platform::Input::acceleration().x;
//   if (platform::Input::getKeyDown(platform::Key::escape)) { ... }
//
// Screen positions are pixels with the origin bottom-left, y up. The pointer axes "Mouse X"
// and "Mouse Y" are the pointer's movement this frame in pixels times 0.1 (a drag of 10 pixels
// in one frame reads 1), taken from the first finger on a touch screen and from the mouse
// otherwise; they are not scaled by frame time.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key.h"
#include "platform/input/touch.h"

namespace platform {

inline constexpr std::string_view kMouseXAxis = "Mouse X";
inline constexpr std::string_view kMouseYAxis = "Mouse Y";

struct Input {
  static int touchCount();
  // An index outside 0..touchCount()-1 gives an empty touch (finger id -1, phase canceled).
  static const Touch& getTouch(int index);
  static const std::vector<Touch>& touches();

  static Vec2 mousePosition();
  // Buttons 0 left, 1 right, 2 middle.
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);

  // "Mouse X" or "Mouse Y"; an unknown name reads 0 and is reported once in the log.
  static float getAxis(std::string_view name);

  // Device acceleration in g (see InputFeed::setAcceleration for the axes), its sideways
  // reading adjusted to the player's hold (tilt_adjustment.h); zero without a sensor.
  static Vec3 acceleration();
  // The same as the device reported it, before the adjustment.
  static Vec3 rawAcceleration();

  // Text typed since the last frame (UTF-8), for text fields.
  static const std::string& inputString();

  static bool getKey(Key key);
  static bool getKeyDown(Key key);
  static bool getKeyUp(Key key);

  static int screenWidth();
  static int screenHeight();
};

}  // namespace platform
