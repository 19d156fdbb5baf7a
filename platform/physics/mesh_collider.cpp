/*
 * Holds a collider's vertex data and finds the nearest point on it. A new mesh or convex flag goes
 * through shapeChanged(). The nearest point comes from a search over the triangles, or, for a
 * convex mesh or one without a whole triangle, from Bullet's distance to a temporary hull of the
 * scaled vertices.
 */
#include "platform/physics/mesh_collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <limits>

#include "platform/core/fields.h"
#include "platform/physics/bullet_world.h"

namespace platform {
namespace {

// The point of triangle abc nearest to p (by the triangle's Voronoi regions).
Vec3 closestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  // The values d1 to d6 project p, seen from each corner, onto the two edges that leave a. The
  // corner and edge tests return first, so the last lines meet only points over the face, where
  // va, vb and vc are barycentric weights still to be divided by their sum.
  Vec3 ab = b - a;
  Vec3 ac = c - a;
  Vec3 ap = p - a;
  float d1 = Vec3::dot(ab, ap);
  float d2 = Vec3::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) {
    return a;
  }
  Vec3 bp = p - b;
  float d3 = Vec3::dot(ab, bp);
  float d4 = Vec3::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) {
    return b;
  }
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    // With d1 = 3 and d3 = -1 the point lies 3 / 4 of the way from a to b.
    return a + ab * (d1 / (d1 - d3));
  }
  Vec3 cp = p - c;
  float d5 = Vec3::dot(ab, cp);
  float d6 = Vec3::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) {
    return c;
  }
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    return a + ac * (d2 / (d2 - d6));
  }
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  float denominator = 1.0f / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace

void MeshCollider::setConvex(bool convex) {
  if (convex_ != convex) {
    convex_ = convex;
    shapeChanged();
  }
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shapeChanged();
}

void MeshCollider::describeFields(FieldVisitor& fields) {
  Collider::describeFields(fields);
  fields("convex", convex_);
  fields("vertices", vertices_);
  fields("triangles", triangles_);
}

Vec3 MeshCollider::closestLocalPoint(Vec3 localPoint, Vec3 scale) const {
  if (vertices_.empty()) {
    return localPoint;
  }
  Vec3 centre = Vec3::scale(center(), scale);
  Vec3 p = localPoint - centre;
  if (!convex_ && triangles_.size() >= 3) {
    // An open surface has no inside: the nearest point of its triangles.
    Vec3 best;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Indices left over after the last whole triangle are ignored: of 8 indices 6 are used.
    std::size_t usable = triangles_.size() - triangles_.size() % 3;
    for (std::size_t i = 0; i < usable; i += 3) {
      auto vertex = [&](std::size_t k) {
        int index = triangles_[i + k];
        // An index outside the vertex list gives a default Vec3 instead of reading past the array.
        return index >= 0 && index < static_cast<int>(vertices_.size())
                   ? Vec3::scale(vertices_[static_cast<std::size_t>(index)], scale)
                   : Vec3{};
      };
      Vec3 q = closestOnTriangle(p, vertex(0), vertex(1), vertex(2));
      float distance = (q - p).sqrLength();
      if (distance < bestDistance) {
        bestDistance = distance;
        best = q;
      }
    }
    return centre + best;
  }
  btConvexHullShape hull;
  for (Vec3 v : vertices_) {
    // The false puts off the bounds, which are then computed once for all points.
    hull.addPoint(toBt(Vec3::scale(v, scale)), false);
  }
  hull.recalcLocalAabb();
  // A margin would swell the hull and put the result off its real surface.
  hull.setMargin(0);
  btGjkEpaSolver2::sResults results;
  btScalar distance =
      btGjkEpaSolver2::SignedDistance(toBt(p), 0, &hull, btTransform::getIdentity(), results);
  // Zero or less means the point is on or in the hull, and infinity that the solver found no
  // answer; both return the point unchanged.
  if (distance <= 0 || distance == SIMD_INFINITY) {
    return localPoint;
  }
  return centre + fromBt(results.witnesses[0]);
}

}  // namespace platform
