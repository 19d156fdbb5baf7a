/*
 * Computes the vector, quaternion and angle operations too long for inline code. Interpolations
 * clamp their fraction to 0..1, and lengths too small to divide by give a fixed result instead.
 * The Euler conversions form a pair: eulerAngles undoes the exact order euler multiplies in, so
 * the two must change together.
 */
#include "platform/core/math.h"

namespace platform {

Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * mathf::clamp01(t);
}

Vec3 Vec3::moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 delta = target - current;
  float distance = delta.length();
  // The zero test matters when maxDelta is negative: without it, equal points would divide by zero
  // below.
  if (distance <= maxDelta || distance == 0.0f) {
    return target;
  }
  return current + delta / distance * maxDelta;
}

float Vec3::angle(Vec3 a, Vec3 b) {
  float denominator = std::sqrt(a.sqrLength() * b.sqrLength());
  if (denominator < 1e-15f) {
    return 0.0f;
  }
  // Rounding can push the cosine slightly past 1, where acos gives NaN.
  return std::acos(mathf::clamp(dot(a, b) / denominator, -1.0f, 1.0f)) * kRadToDeg;
}

Vec3 Vec3::project(Vec3 v, Vec3 onNormal) {
  float sqr = onNormal.sqrLength();
  if (sqr < 1e-12f) {
    return {};
  }
  return onNormal * (dot(v, onNormal) / sqr);
}

Vec3 Vec3::projectOnPlane(Vec3 v, Vec3 planeNormal) {
  return v - project(v, planeNormal);
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 degrees) {
  // z first, then x, then y: q = qy * qx * qz.
  return angleAxis(degrees.y, Vec3::up()) * angleAxis(degrees.x, Vec3::right()) *
         angleAxis(degrees.z, Vec3::forward());
}

Quat Quat::normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) {
    return identity();
  }
  return {x / len, y / len, z / len, w / len};
}

namespace {

float wrap360(float degrees) {
  // fmod keeps the sign of its input: -90 stays -90 here and becomes 270 below.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) {
    wrapped += 360.0f;
  }
  // fmod can give 360 after the addition for tiny negatives.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// A rotation matrix's columns, for turning a basis back into a quaternion.
Quat fromBasis(Vec3 right, Vec3 up, Vec3 forward) {
  float m00 = right.x, m01 = up.x, m02 = forward.x;
  float m10 = right.y, m11 = up.y, m12 = forward.y;
  float m20 = right.z, m21 = up.z, m22 = forward.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // For a rotation the trace is 4w² - 1, so a positive one means |w| is above 0.5 and s, which is
  // 4w, is a sound divisor. Otherwise the largest diagonal entry picks the largest of x, y and z
  // to divide by. The identity has trace 3, giving s = 4 and w = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Vec3 Quat::eulerAngles() const {
  // Inverse of qy * qx * qz: read x from the forward axis' height, then y and z.
  Vec3 forward = *this * Vec3::forward();
  Vec3 up = *this * Vec3::up();
  Vec3 right = *this * Vec3::right();
  // Positive pitch lowers the forward axis: 30 degrees gives forward.y = -0.5, and asin(0.5) gives
  // 30 back. asin covers only -90..90, so a pitch of 120 returns as the equal rotation (60, 180,
  // 180).
  float sinX = mathf::clamp(-forward.y, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.99999f) {
    ey = std::atan2(forward.x, forward.z);
    ez = std::atan2(right.y, up.y);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
    ez = 0.0f;
    ey = std::atan2(-right.z, right.x);
  }
  return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrLength() < 1e-12f) {
    return identity();
  }
  Vec3 r = Vec3::cross(up, f);
  if (r.sqrLength() < 1e-12f) {
    // Up and forward are parallel: any right perpendicular to forward will do.
    r = Vec3::cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f);
    // The helper axis is never close to f, as right is used only while |f.x| is below 0.9, so
    // neither cross product vanishes.
    r = Vec3::cross(f, r);
  }
  r = r.normalized();
  // f and r are perpendicular unit vectors, so u needs no normalizing. The operand order matters:
  // forward cross right gives up.
  Vec3 u = Vec3::cross(f, r);
  return fromBasis(r, u, f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized();
  Vec3 b = to.normalized();
  float d = Vec3::dot(a, b);
  if (d > 0.999999f) {
    return identity();
  }
  // Opposite directions have no usable cross product, and any perpendicular axis serves for the
  // half turn. Right is tried first; up replaces it when a lies almost along x.
  if (d < -0.999999f) {
    Vec3 axis = Vec3::cross(Vec3::right(), a);
    if (axis.sqrLength() < 1e-6f) {
      axis = Vec3::cross(Vec3::up(), a);
    }
    return angleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::cross(a, b);
  // The cross product has length sin θ and the last term is 1 + cos θ; normalizing turns them into
  // the half-angle sine and cosine. At 90 degrees both are 1, giving 0.707 each.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::lerp(Quat a, Quat b, float t) {
  t = mathf::clamp01(t);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way.
  if (dot(a, b) < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}
      .normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = mathf::clamp01(t);
  float cosTheta = dot(a, b);
  if (cosTheta < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Near-equal rotations make sinTheta almost zero, so the divisions below would lose precision.
  if (cosTheta > 0.9995f) {
    return lerp(a, b, t);
  }
  float theta = std::acos(cosTheta);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

float Quat::angle(Quat a, Quat b) {
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  // Cosines this close to 1 count as no angle, so rotateTowards returns its target exactly once
  // about 0.16 degrees remain.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
  float total = angle(from, to);
  if (total == 0.0f) {
    return to;
  }
  // The limit becomes a fraction of the whole turn: 30 of 90 degrees gives one third.
  return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

void Quat::toAngleAxis(float& degrees, Vec3& axis) const {
  Quat q = normalized();
  // A non-negative w keeps the reported angle within 0..180.
  if (q.w < 0) {
    q = {-q.x, -q.y, -q.z, -q.w};
  }
  degrees = 2.0f * std::acos(mathf::clamp(q.w, -1.0f, 1.0f)) * kRadToDeg;
  float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  // Without a rotation there is no axis to recover, so right fills in and the division by zero is
  // avoided.
  axis = s < 1e-6f ? Vec3::right() : Vec3{q.x / s, q.y / s, q.z / s};
}

namespace mathf {

float repeat(float t, float length) {
  // floor makes negatives wrap upwards: repeat(-30, 360) is -30 + 360 = 330. The clamp absorbs
  // rounding at the ends.
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float current, float target) {
  // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the 340 becomes -20.
  float delta = repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

float lerpAngle(float a, float b, float t) {
  return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) {
    return target;
  }
  return current + sign(target - current) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  float delta = deltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) {
    return target;
  }
  // The goal is rebuilt next to current so the step takes the shorter way: from 350 towards 10 by
  // 5, the goal is 370 and the result 355. Results are not wrapped to 0..360.
  return moveTowards(current, current + delta, maxDelta);
}

float roundHalfEven(float v) {
  // nearbyint follows the current rounding mode, by default to even: 2.5 gives 2 and 3.5 gives 4.
  return std::nearbyint(v);
}

}  // namespace mathf

}  // namespace platform
