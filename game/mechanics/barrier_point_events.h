#pragma once

// What the car's arrival at a barrier point ("CBarrierPoint") sets off on the course: the
// closing barriers start their swing, then the barrier clock its count. The car raises both; it
// knows them as CarController::CloseToBarrierNow and CarController::ClockStartNow.

#include "platform/core/event.h"

namespace game {

struct BarrierPointEvents {
  // The car has reached a barrier point: the closing barrier starts.
  static inline platform::Event CloseToBarrierNow;
  // Raised right after CloseToBarrierNow: the barrier clock starts.
  static inline platform::Event ClockStartNow;
};

}  // namespace game
