#pragma once

// One finger on the screen, as seen in the current frame.
//
// Screen positions are in pixels with the origin at the bottom-left corner of the screen, x to
// the right and y up (a finger at the top edge has y = screen height). Back ends whose window
// system counts y downwards flip it before feeding.

#include "platform/core/math.h"

namespace platform {

enum class TouchPhase {
  began,       // the finger went down this frame
  moved,       // it moved since the last frame
  stationary,  // it is down and did not move
  ended,       // it was lifted this frame; the touch is gone next frame
  canceled,    // the system took it away (a call, a gesture); gone next frame
};

struct Touch {
  int fingerId = -1;
  Vec2 position;
  // Movement since the last frame, pixels; zero in the frame the finger went down.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::canceled;
};

}  // namespace platform
