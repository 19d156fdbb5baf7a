#include "platform/render/mesh.h"

#include <algorithm>

namespace platform {

void Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ++shapeVersion_;
  updateBounds();
}

void Mesh::append(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (std::uint32_t index : indices) {
    indices_.push_back(base + index);
  }
  ++shapeVersion_;
  updateBounds();
}

void Mesh::verticesChanged() {
  updateBounds();
}

void Mesh::updateBounds() {
  ++version_;
  if (vertices_.empty()) {
    boundsMin_ = boundsMax_ = boundsCentre_ = Vec3::zero();
    boundsRadius_ = 0;
    return;
  }
  Vec3 lo = vertices_.front().position;
  Vec3 hi = lo;
  for (const Vertex& v : vertices_) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  boundsMin_ = lo;
  boundsMax_ = hi;
  boundsCentre_ = (lo + hi) * 0.5f;
  // Half the box's diagonal holds every vertex: a sphere a little looser than the tightest one,
  // for one pass over the vertices in place of two (meshes rewritten every frame, tyre marks and
  // effect pieces, pay it each time).
  boundsRadius_ = Vec3::distance(hi, boundsCentre_);
}

}  // namespace platform
