#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/input/device_motion.h"

namespace platform {
namespace {

constexpr double kStandardGravity = 9.80665;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

std::function<void(Vec3)>& listener() {
  static std::function<void(Vec3)> reading;
  return reading;
}

// How far the page is turned from the device's natural (portrait) orientation, clockwise, in
// degrees: the sensor reads in the device's frame, the game in the screen's.
// clang-format off
EM_JS(int, screenAngle, (), {
  if (screen.orientation && typeof screen.orientation.angle == 'number') {
    return screen.orientation.angle;
  }
  return typeof window.orientation == 'number' ? (window.orientation + 360) % 360 : 0;
});

// iOS reports acceleration with the opposite sign to the standard (and to Android); an iPad
// calls itself a Mac with a touch screen. (The script reaches the page as the preprocessor
// spells it, so it keeps to plain operators: no === and no regular expressions.)
EM_JS(int, reportsInvertedAcceleration, (), {
  var agent = navigator.userAgent;
  var apple = agent.indexOf('iPhone') >= 0 || agent.indexOf('iPad') >= 0 ||
              agent.indexOf('iPod') >= 0;
  return apple || (navigator.platform == 'MacIntel' && navigator.maxTouchPoints > 1) ? 1 : 0;
});
// clang-format on

EM_BOOL onDeviceMotion(int, const EmscriptenDeviceMotionEvent* event, void*) {
  double x = event->accelerationIncludingGravityX;
  double y = event->accelerationIncludingGravityY;
  double z = event->accelerationIncludingGravityZ;
  if (x == 0 && y == 0 && z == 0) {
    return EM_FALSE;  // no sensor behind it
  }
  // The standard's reading of a phone lying face up is +g out of the face; the game's is -1.
  double scale = (reportsInvertedAcceleration() ? 1.0 : -1.0) / kStandardGravity;
  double angle = screenAngle() * kDegreesToRadians;
  double c = std::cos(angle);
  double s = std::sin(angle);
  Vec3 g{static_cast<float>((x * c - y * s) * scale), static_cast<float>((x * s + y * c) * scale),
         static_cast<float>(z * scale)};
  if (listener()) {
    listener()(g);
  }
  return EM_FALSE;
}

}  // namespace

bool listenToDeviceMotion(std::function<void(Vec3 g)> reading) {
  listener() = std::move(reading);
  return emscripten_set_devicemotion_callback(nullptr, EM_FALSE, onDeviceMotion) ==
         EMSCRIPTEN_RESULT_SUCCESS;
}

void stopListeningToDeviceMotion() {
  emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
  listener() = nullptr;
}

}  // namespace platform
