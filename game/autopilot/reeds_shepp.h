#pragma once

// Reeds-Shepp curves: the shortest ways for a car that drives forwards and backwards at one
// turning radius from one pose to another, made of at most five arcs and straights (Reeds and
// Shepp, 1990; the formulas in the form of their section 8).

#include <vector>

#include "game/autopilot/car_shape.h"

namespace game::autopilot {

struct CurvePiece {
  int gear = 1;         // +1 forwards, -1 backwards
  float curvature = 0;  // 1 / radius, positive to the left, 0 straight
  float length = 0;     // metres, positive
};

using Curve = std::vector<CurvePiece>;

// Every Reeds-Shepp curve from `from` to `to` at turning curvature `curvature`, each checked to
// end at `to` (within a centimetre and half a degree), in no particular order.
std::vector<Curve> reedsSheppCurves(const Pose& from, const Pose& to, float curvature);

float curveLength(const Curve& curve);
int curveGearChanges(const Curve& curve);

}  // namespace game::autopilot
