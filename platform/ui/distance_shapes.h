#pragma once

// Signed distances to simple shapes, negative inside, in whatever units the point is given in.
// Icons are built from these by union (min), cut (max with the negated cut) and rounding
// (subtracting a radius), then sampled into a distance-field picture.

#include <initializer_list>

#include "platform/core/math.h"

namespace platform::shapes {

float circle(Vec2 p, Vec2 centre, float radius);
// A ring of the given thickness around a circle of `radius`.
float ring(Vec2 p, Vec2 centre, float radius, float thickness);
// An axis-aligned box with rounded corners; `halfSize` includes the rounding.
float roundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float cornerRadius);
// A stroke from a to b with round ends.
float capsule(Vec2 p, Vec2 a, Vec2 b, float radius);
// Any simple polygon, corners in order.
float polygon(Vec2 p, std::initializer_list<Vec2> corners);
// A regular star with its first point straight up.
float star(Vec2 p, Vec2 centre, int points, float outerRadius, float innerRadius);

inline float unite(float a, float b) {
  return a < b ? a : b;
}
inline float cut(float shape, float hole) {
  return shape > -hole ? shape : -hole;
}
inline float intersect(float a, float b) {
  return a > b ? a : b;
}

// `p` turned by `degrees` clockwise about `centre` (to draw a shape turned anticlockwise).
Vec2 turned(Vec2 p, Vec2 centre, float degrees);

}  // namespace platform::shapes
