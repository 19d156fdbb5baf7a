#include "platform/render/mesh.h"

#include <algorithm>

namespace platform {

void Mesh::buildWhenWanted(std::function<void(Mesh&)> build) {
  build_ = std::move(build);
}

// Built once; the building itself sets the geometry without building again.
void Mesh::buildNow() const {
  auto build = std::move(build_);
  build_ = nullptr;
  build(const_cast<Mesh&>(*this));
}

void Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  build_ = nullptr;
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ++shapeVersion_;
  moved();
}

void Mesh::append(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  buildIfWanted();
  auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (std::uint32_t index : indices) {
    indices_.push_back(base + index);
  }
  ++shapeVersion_;
  moved();
}

void Mesh::verticesChanged() {
  moved();
}

void Mesh::moved() {
  ++version_;
  boundsStale_ = true;
}

const Mesh::Bounds& Mesh::bounds() const {
  buildIfWanted();
  if (!boundsStale_) {
    return bounds_;
  }
  boundsStale_ = false;
  if (vertices_.empty()) {
    bounds_ = {};
    return bounds_;
  }
  Vec3 lo = vertices_.front().position;
  Vec3 hi = lo;
  for (const Vertex& v : vertices_) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  bounds_.min = lo;
  bounds_.max = hi;
  bounds_.centre = (lo + hi) * 0.5f;
  // Half the box's diagonal holds every vertex: a sphere a little looser than the tightest one,
  // for one pass over the vertices in place of two (meshes rewritten every frame, tyre marks and
  // effect pieces, pay it each frame they are drawn).
  bounds_.radius = Vec3::distance(hi, bounds_.centre);
  return bounds_;
}

}  // namespace platform
