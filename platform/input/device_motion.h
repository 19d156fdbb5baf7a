#pragma once

// The device's motion sensor where the window system has none of its own: a browser's
// devicemotion events. Readings are handed on in the input model's frame (input_feed.h): in g,
// x to the right of the screen as it is shown, y to its top, z out of its face.

#include <functional>

#include "platform/core/math.h"

namespace platform {

// Starts handing readings to `reading` (it replaces any earlier listener); false where there is
// no such sensor to listen to. A browser without a sensor may still send readings of all zeros:
// those are dropped, so `reading` is called only by a real sensor.
bool listenToDeviceMotion(std::function<void(Vec3 g)> reading);
void stopListeningToDeviceMotion();

}  // namespace platform
