#pragma once

// 4×4 matrices for cameras, shadows and mesh placement. Column-major, as GL reads them:
// element (row, column) lives at m[column * 4 + row]. Camera space follows the engine's axes
// (+x right, +y up, +z forward), so a camera looks along its +z.

#include "platform/core/math.h"

namespace platform {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 offset);
  static Mat4 scaling(Vec3 scale);
  static Mat4 rotation(Quat rotation);
  // Scale first, then rotation, then translation: how a transform places its mesh.
  static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
  // Maps camera space to GL clip space; depth runs from -1 at `nearPlane` to 1 at `farPlane`.
  static Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane);
  // World to the space of a viewer at `position` turned by `rotation` (no scale).
  static Mat4 view(Vec3 position, Quat rotation);

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  // Full transform with the perspective divide.
  Vec3 transformPoint(Vec3 point) const;
  // The clip-space w of a point (its depth in front of a perspective camera).
  float clipW(Vec3 point) const;
  Vec3 transformDirection(Vec3 direction) const;
  Mat4 inverse() const;
  Mat4 transposed() const;
};

}  // namespace platform
