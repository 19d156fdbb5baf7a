#include "platform/input/device_motion.h"

// A desktop's accelerometer, if any, is one of SDL's sensors (sdl_input.cpp).

namespace platform {

bool listenToDeviceMotion(std::function<void(Vec3 g)>) {
  return false;
}

void stopListeningToDeviceMotion() {}

}  // namespace platform
