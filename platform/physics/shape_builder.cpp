/*
 * Turns a collider's settings and its object's scale into a Bullet shape, and estimates the volume
 * of the same collider. buildShape drops the sign of the scale and picks a builder by shape kind;
 * a mesh becomes a triangle mesh where it can, and otherwise a convex hull or a tiny sphere. A
 * triangle mesh reads its vertices and indices in place from the ColliderRecord, so the record
 * must outlive the shape. Building a triangle mesh for the same record again overwrites that data,
 * so the earlier shape must no longer be in use.
 */
#include "platform/physics/shape_builder.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace platform {
namespace {

// Bullet keeps convex shapes this far apart; small shapes get a smaller margin.
constexpr float kConvexMargin = 0.04f;
constexpr float kHullMargin = 0.005f;
// Floor for half extents and radii, so that a zero size or scale still gives a shape with some
// thickness. It is also the radius of the sphere used where there is no real shape.
constexpr float kSmallestExtent = 0.001f;

Vec3 absolute(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float largest(Vec3 v) {
  return std::max({v.x, v.y, v.z});
}

std::unique_ptr<btCollisionShape> box(const BoxCollider& collider, Vec3 scale) {
  // Bullet takes half extents. A size of (2, -1, 0) at scale (1, 2, 1) becomes (2, 2, 0), then
  // halves to (1, 1, 0), and the floor lifts z to 0.001.
  Vec3 half = Vec3::scale(absolute(collider.size()), scale) * 0.5f;
  btVector3 extents(std::max(half.x, kSmallestExtent), std::max(half.y, kSmallestExtent),
                    std::max(half.z, kSmallestExtent));
  auto shape = std::make_unique<btBoxShape>(extents);
  // A box's margin lies inside its extents, so it must stay below the thinnest half extent: at
  // 0.001 it is 0.0005 instead of 0.04.
  shape->setMargin(std::min(kConvexMargin, extents[extents.minAxis()] * 0.5f));
  return shape;
}

std::unique_ptr<btCollisionShape> capsule(const CapsuleCollider& collider, Vec3 scale) {
  float radius = std::max(collider.scaledRadius(scale), kSmallestExtent);
  // Bullet measures a capsule's height between the centres of its two end caps, so the segment is
  // passed without the caps.
  float segment = collider.scaledSegment(scale);
  switch (collider.direction()) {
    case CapsuleCollider::Direction::x:
      return std::make_unique<btCapsuleShapeX>(radius, segment);
    case CapsuleCollider::Direction::y:
      return std::make_unique<btCapsuleShape>(radius, segment);
    case CapsuleCollider::Direction::z:
      return std::make_unique<btCapsuleShapeZ>(radius, segment);
  }
  // Reached only by a direction outside the three named ones, which is treated as y.
  return std::make_unique<btCapsuleShape>(radius, segment);
}

std::unique_ptr<btCollisionShape> hull(const MeshCollider& collider, Vec3 scale) {
  auto shape = std::make_unique<btConvexHullShape>();
  for (Vec3 v : collider.vertices()) {
    // Passing false puts off the bounds update that each added point would cause; recalcLocalAabb
    // then does it once for all points and must not be left out.
    shape->addPoint(toBt(Vec3::scale(v, scale)), false);
  }
  shape->recalcLocalAabb();
  // Bullet adds a hull's margin outside its points, so a small one keeps the shape close to the
  // mesh.
  shape->setMargin(kHullMargin);
  return shape;
}

std::unique_ptr<btCollisionShape> mesh(ColliderRecord& record, const MeshCollider& collider,
                                       Vec3 scale, bool onDynamicBody) {
  const auto& vertices = collider.vertices();
  if (vertices.empty()) {
    Log::warning("Mesh collider on '" + quotedForLine(collider.sceneObject().name()) +
                 "' has no vertices; it collides as a point");
    return std::make_unique<btSphereShape>(kSmallestExtent);
  }
  // Bullet's triangle mesh shape is meant for bodies that do not move dynamically, so a dynamic
  // body gets the hull. Fewer than three indices make no triangle, and the hull needs only the
  // vertices. The warning is kept for the case where the collider did not ask to be convex.
  if (collider.convex() || onDynamicBody || collider.triangles().size() < 3) {
    if (!collider.convex() && onDynamicBody) {
      Log::warning("Mesh collider on '" + quotedForLine(collider.sceneObject().name()) +
                   "' rides on a dynamic body and collides as its convex hull");
    }
    return hull(collider, scale);
  }
  record.meshVertices.clear();
  for (Vec3 v : vertices) {
    record.meshVertices.push_back(toBt(Vec3::scale(v, scale)));
  }
  record.meshIndices.clear();
  const auto& triangles = collider.triangles();
  // Drops indices left over after the last whole triangle: of 8 indices, 8 - 8 % 3 = 6 are used.
  std::size_t usable = triangles.size() - triangles.size() % 3;
  for (std::size_t i = 0; i < usable; ++i) {
    int index = triangles[i];
    // Checked before Bullet sees the data, since it would read outside the vertex array. One bad
    // index gives up the whole triangle mesh, not just its triangle.
    if (index < 0 || index >= static_cast<int>(vertices.size())) {
      Log::warning("Mesh collider on '" + quotedForLine(collider.sceneObject().name()) +
                   "' names vertex " + std::to_string(index) + " of " +
                   std::to_string(vertices.size()) + "; it collides as its convex hull");
      return hull(collider, scale);
    }
    record.meshIndices.push_back(index);
  }
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(record.meshIndices.size() / 3);
  // These pointers lead into the record's vectors, so the vectors must not grow or be cleared
  // while the shape lives.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(record.meshIndices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(record.meshVertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(record.meshVertices.data());
  // A btVector3 holds a fourth, padding component, so the stride is its full size and not that of
  // three floats.
  part.m_vertexStride = sizeof(btVector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  record.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
  record.meshInterface->addIndexedMesh(part, PHY_INTEGER);
  // The shape does not own the mesh interface, which is why the record holds it. The flag asks for
  // a quantized bounding tree, which takes less memory.
  return std::make_unique<btBvhTriangleMeshShape>(record.meshInterface.get(), true);
}

}  // namespace

std::unique_ptr<btCollisionShape> buildShape(ColliderRecord& record, Vec3 scale,
                                             bool onDynamicBody) {
  const Collider& collider = *record.collider;
  Vec3 size = absolute(scale);
  switch (collider.shapeKind()) {
    case ColliderShape::box:
      return box(static_cast<const BoxCollider&>(collider), size);
    case ColliderShape::sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      // A sphere cannot be stretched, so the largest scale counts: a radius of 0.5 at scale (1, 3,
      // 2) becomes 1.5.
      return std::make_unique<btSphereShape>(
          std::max(std::fabs(sphere.radius()) * largest(size), kSmallestExtent));
    }
    case ColliderShape::capsule:
      return capsule(static_cast<const CapsuleCollider&>(collider), size);
    case ColliderShape::mesh:
      return mesh(record, static_cast<const MeshCollider&>(collider), size, onDynamicBody);
  }
  return std::make_unique<btSphereShape>(kSmallestExtent);
}

float shapeVolume(const Collider& collider, Vec3 scale) {
  Vec3 size = absolute(scale);
  switch (collider.shapeKind()) {
    case ColliderShape::box: {
      Vec3 s = Vec3::scale(absolute(static_cast<const BoxCollider&>(collider).size()), size);
      return s.x * s.y * s.z;
    }
    case ColliderShape::sphere: {
      float r = static_cast<const SphereCollider&>(collider).radius() * largest(size);
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      float r = capsule.scaledRadius(size);
      // A cylinder plus two half spheres, with the common factor taken out. Radius 1 and segment 2
      // give pi * (2 + 4/3), about 10.47.
      return kPi * r * r * (capsule.scaledSegment(size) + 4.0f / 3.0f * r);
    }
    case ColliderShape::mesh: {
      // The bounding box stands in for the hull.
      const auto& vertices = static_cast<const MeshCollider&>(collider).vertices();
      if (vertices.empty()) {
        return 0;
      }
      // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
      // lies away from it.
      Vec3 lo = vertices.front();
      Vec3 hi = vertices.front();
      for (Vec3 v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
      Vec3 s = Vec3::scale(hi - lo, size);
      // A flat mesh has no volume, for example 2 by 0 by 2, but still gets a small positive one.
      return std::max(s.x * s.y * s.z, 1e-6f);
    }
  }
  return 0;
}

}  // namespace platform
