/*
 * Computes how far a point lies from the outline of a shape, with the sign telling inside from
 * outside. The functions keep no state and can be called in any order. Circle, ring, box and
 * capsule are closed formulas, the polygon walks its edges, and the star folds the point into half
 * a wedge and measures one edge with the capsule.
 */
#include "platform/ui/distance_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::shapes {
namespace {

constexpr float kPi = 3.14159265358979f;

float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

}  // namespace

float circle(Vec2 p, Vec2 centre, float radius) {
  return (p - centre).length() - radius;
}

float ring(Vec2 p, Vec2 centre, float radius, float thickness) {
  // With radius 10 and thickness 4 the band runs from 8 to 12, so a point 9 from the centre gives
  // 1 - 2 = -1.
  return std::fabs((p - centre).length() - radius) - thickness * 0.5f;
}

float roundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float cornerRadius) {
  // Measures against the box shrunk by the corner radius, which is taken off again at the end. For
  // half size 10 and radius 2 the centre gives q = -8 on both axes, and -8 - 2 = -10.
  Vec2 q{std::fabs(p.x - centre.x) - halfSize.x + cornerRadius,
         std::fabs(p.y - centre.y) - halfSize.y + cornerRadius};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float capsule(Vec2 p, Vec2 a, Vec2 b, float radius) {
  Vec2 pa = p - a;
  Vec2 ba = b - a;
  // The lower bound on the divisor makes a stroke with a equal to b a plain circle instead of
  // dividing by zero.
  float along = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-12f), 0.0f, 1.0f);
  return (pa - ba * along).length() - radius;
}

float polygon(Vec2 p, std::initializer_list<Vec2> cornerList) {
  const Vec2* corners = cornerList.begin();
  const std::size_t count = cornerList.size();
  // Reads the first corner unchecked, so the list must not be empty; neighbouring corners must
  // differ, as the edge length is a divisor. Distances stay squared until the return.
  float nearest = dot(p - corners[0], p - corners[0]);
  float sign = 1.0f;
  for (std::size_t i = 0, j = count - 1; i < count; j = i, ++i) {
    Vec2 edge = corners[j] - corners[i];
    Vec2 w = p - corners[i];
    Vec2 b = w - edge * std::clamp(dot(w, edge) / dot(edge, edge), 0.0f, 1.0f);
    nearest = std::min(nearest, dot(b, b));
    // Flips the sign for each edge crossed by a ray going right from p. Counting one end of an
    // edge and not the other makes a ray through a shared corner count properly.
    bool c1 = p.y >= corners[i].y;
    bool c2 = p.y < corners[j].y;
    bool c3 = edge.x * w.y > edge.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
      sign = -sign;
    }
  }
  return sign * std::sqrt(nearest);
}

float star(Vec2 p, Vec2 centre, int points, float outerRadius, float innerRadius) {
  // One wedge of the star, folded so every point is measured against the same two edges.
  const float wedge = 2.0f * kPi / static_cast<float>(points);
  Vec2 q = p - centre;
  float angle = std::atan2(q.x, q.y);  // from straight up, clockwise
  // With 5 points the wedge is 72 degrees, and a point at 80 degrees folds to 8. The added 100
  // wedges keep the argument of fmod positive, since atan2 can be negative.
  float folded = std::fabs(std::fmod(angle + wedge * 0.5f + 100.0f * wedge, wedge) - wedge * 0.5f);
  float radius = q.length();
  Vec2 local{radius * std::sin(folded), radius * std::cos(folded)};
  Vec2 tip{0, outerRadius};
  Vec2 valley{innerRadius * std::sin(wedge * 0.5f), innerRadius * std::cos(wedge * 0.5f)};
  float toEdge = capsule(local, tip, valley, 0.0f);
  // Inside when on the centre's side of the tip-valley edge.
  Vec2 edge = valley - tip;
  Vec2 w = local - tip;
  // The cross product is negative on the centre's side: there w is (0, -outerRadius) while edge.x
  // is positive.
  bool inside = edge.x * w.y - edge.y * w.x < 0;
  return inside ? -toEdge : toEdge;
}

Vec2 turned(Vec2 p, Vec2 centre, float degrees) {
  float radians = degrees * kPi / 180.0f;
  float c = std::cos(radians), s = std::sin(radians);
  Vec2 q = p - centre;
  // About the origin, (0, 1) turned by 90 degrees becomes (1, 0).
  return {centre.x + q.x * c + q.y * s, centre.y - q.x * s + q.y * c};
}

}  // namespace platform::shapes
