#pragma once

// A collider from vertex data, given in the scene file or in code. A convex mesh collider is
// the convex hull of its vertices; otherwise the triangles are used as they are, which only
// static colliders and kinematic bodies can have (a dynamic body takes the hull instead).

#include <vector>

#include "platform/physics/collider.h"

namespace platform {

class MeshCollider final : public Collider {
 public:
  ColliderShape shapeKind() const override { return ColliderShape::mesh; }
  bool convex() const { return convex_; }
  void setConvex(bool convex);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  // Three vertex indices per triangle.
  const std::vector<int>& triangles() const { return triangles_; }
  void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

  void describeFields(FieldVisitor& fields) override;

 protected:
  Vec3 closestLocalPoint(Vec3 localPoint, Vec3 scale) const override;

 private:
  bool convex_ = false;
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace platform
