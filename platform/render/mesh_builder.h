#pragma once

// Collects the triangles of a mesh made in code. Each triangle is turned so it faces the side
// it is seen from, so shape code never has to think about winding.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace platform {

class MeshBuilder {
 public:
  std::uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv, Color color = Color::white());

  // `facing` is the side the triangle is seen from; the winding is chosen to match it.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 facing);
  // Corners in order around the quad.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 facing);

  // A box of `size` about `centre` with flat faces, each face's texture coordinates 0..1.
  void box(Vec3 centre, Vec3 size, Color color);
  // A box of `size` about `centre`, its edges rounded to `radius` with `edgeSegments` steps.
  void roundedBox(Vec3 centre, Vec3 size, float radius, int edgeSegments, Color color);
  // A car wheel turning about x: a tyre round a five-spoke rim, coloured through its vertices.
  // A wheel that never turns its inner face to the camera (one fixed under a body) shows the
  // rim on the `onlyFace` side (-1 or 1) alone; 0 builds both faces.
  void wheel(Vec3 centre, float radius, float halfWidth, int segments, float onlyFace = 0);

  const Vertex& at(std::uint32_t index) const { return vertices_[index]; }
  std::size_t vertexCount() const { return vertices_.size(); }
  std::size_t triangleCount() const { return indices_.size() / 3; }

  std::shared_ptr<Mesh> build();

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace platform
