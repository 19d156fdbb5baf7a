/*
 * Builds and combines the column-vector matrices that take a mesh from its own space through the
 * world and the camera to clip space. Every builder starts from the identity a new Mat4 holds and
 * writes only the elements that differ. Products read right to left, so projection * view * model
 * applies the model first.
 */
#include "platform/render/matrix.h"

#include <cmath>

namespace platform {

Mat4 Mat4::translation(Vec3 offset) {
  Mat4 r;
  r.at(0, 3) = offset.x;
  r.at(1, 3) = offset.y;
  r.at(2, 3) = offset.z;
  return r;
}

Mat4 Mat4::scaling(Vec3 scale) {
  Mat4 r;
  r.at(0, 0) = scale.x;
  r.at(1, 1) = scale.y;
  r.at(2, 2) = scale.z;
  return r;
}

// Each column is where the rotation sends one axis, so three turned vectors give the whole matrix.
Mat4 Mat4::rotation(Quat q) {
  Mat4 r;
  Vec3 x = q * Vec3::right();
  Vec3 y = q * Vec3::up();
  Vec3 z = q * Vec3::forward();
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) = x[row];
    r.at(row, 1) = y[row];
    r.at(row, 2) = z[row];
  }
  return r;
}

// Scaling the columns equals multiplying by a scale matrix on the right, without the full product.
// Scaling rows instead would stretch along the parent's axes, after the turn.
Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r = Mat4::rotation(rotation);
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) *= scale.x;
    r.at(row, 1) *= scale.y;
    r.at(row, 2) *= scale.z;
  }
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

// With near 1 and far 3 the depth row is 2 and -3: z = 1 gives -1 over w = 1, and z = 3 gives 3
// over w = 3, so -1 and 1. The planes must differ, and near must be above 0.
Mat4 Mat4::perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(verticalFovDegrees * kDegToRad * 0.5f);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  // Copies camera z into w, positive because the camera looks along +z; the identity's 1 at (3, 3)
  // must then go.
  r.at(3, 2) = 1.0f;
  r.at(3, 3) = 0.0f;
  return r;
}

// Each axis is scaled and shifted onto -1..1: left 0 and right 10 give 0.2 and -1, so 0 maps to -1
// and 10 to 1. Opposite sides must differ.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearPlane,
                        float farPlane) {
  Mat4 r;
  r.at(0, 0) = 2.0f / (right - left);
  r.at(1, 1) = 2.0f / (top - bottom);
  r.at(2, 2) = 2.0f / (farPlane - nearPlane);
  r.at(0, 3) = -(right + left) / (right - left);
  r.at(1, 3) = -(top + bottom) / (top - bottom);
  r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
  // The inverse of a rotation followed by a translation.
  Mat4 r = Mat4::rotation(rotation.inverse());
  // The offset is turned as well, because the inverse undoes the move before the turn.
  Vec3 t = rotation.inverse() * -position;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

// The sum goes into a separate matrix, so assigning the result over either operand is fine.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) {
        sum += at(row, k) * o.at(k, column);
      }
      r.at(row, column) = sum;
    }
  }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = clipW(p);
  // A point level with a perspective camera has w 0 and comes back undivided. Points behind it
  // have negative w and come out mirrored, so check clipW first where that matters.
  if (std::fabs(w) < 1e-12f) {
    return {x, y, z};
  }
  return {x / w, y / w, z / w};
}

float Mat4::clipW(Vec3 p) const {
  return at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
}

// Leaves out the fourth column, so translation has no effect; the length is not restored after a
// scale.
Vec3 Mat4::transformDirection(Vec3 d) const {
  return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
          at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
          at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

Mat4 Mat4::transposed() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      r.at(row, column) = at(column, row);
    }
  }
  return r;
}

Mat4 Mat4::inverse() const {
  // Cofactor expansion; the matrices here are well conditioned (cameras, placements).
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Until here inv holds the undivided cofactors; four of them with the first column give the
  // determinant.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix that flattens space has no inverse, and r is still the identity here. An even scale
  // of 1e-7 has determinant 1e-21 and falls under this limit; 1e-6 gives 1e-18 and is inverted.
  if (std::fabs(det) < 1e-20f) {
    return r;
  }
  float scale = 1.0f / det;
  for (int i = 0; i < 16; ++i) {
    r.m[i] = inv[i] * scale;
  }
  return r;
}

}  // namespace platform
