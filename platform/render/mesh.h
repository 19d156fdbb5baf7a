#pragma once

// Meshes: triangles with normals, texture coordinates and vertex colours. Shared between mesh
// renderers as named assets; meshes made in code are registered with AssetLibrary::add.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/render/gpu_resource.h"

namespace platform {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  // Multiplies the material's colour: lets one mesh carry a black tyre and a silver rim.
  Color color = Color::white();
};

class Mesh : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "Mesh";

  // A mesh made in code may be built the first time its geometry is wanted: `build` is then
  // given the mesh once, to set its geometry, so a run that never looks at it never builds it.
  void buildWhenWanted(std::function<void(Mesh&)> build);

  const std::vector<Vertex>& vertices() const {
    buildIfWanted();
    return vertices_;
  }
  // Three indices a triangle; seen from the side its normal points to, a triangle runs
  // clockwise (the engine's axes are left-handed).
  const std::vector<std::uint32_t>& indices() const {
    buildIfWanted();
    return indices_;
  }
  std::size_t triangleCount() const { return indices().size() / 3; }

  void setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  // For geometry that moves every frame (particles, tyre marks): the vertices as built, to be
  // rewritten in place, then verticesChanged(). Their number and the triangles stay, so
  // nothing is allocated and only the vertices go to the GPU again.
  std::span<Vertex> editVertices() {
    buildIfWanted();
    return vertices_;
  }
  void verticesChanged();
  // Appends a triangle list with its own vertices; indices are relative to `vertices`.
  void append(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);

  // Bounding sphere and box in the mesh's own space, for culling. Found when first asked after
  // the vertices moved: a run that draws nothing never asks for the bounds of the meshes
  // its effects rewrite every frame.
  Vec3 boundsCentre() const { return bounds().centre; }
  float boundsRadius() const { return bounds().radius; }
  Vec3 boundsMin() const { return bounds().min; }
  Vec3 boundsMax() const { return bounds().max; }

  unsigned version() const {
    buildIfWanted();
    return version_;
  }
  // Changes only with the number of vertices or the triangles, not with vertices moved.
  unsigned shapeVersion() const {
    buildIfWanted();
    return shapeVersion_;
  }
  GpuSlot& gpu() const { return gpu_; }

 private:
  struct Bounds {
    Vec3 centre;
    float radius = 0;
    Vec3 min;
    Vec3 max;
  };
  const Bounds& bounds() const;
  void moved();
  void buildIfWanted() const {
    if (build_) {
      buildNow();
    }
  }
  void buildNow() const;

  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  mutable Bounds bounds_;
  mutable bool boundsStale_ = false;
  unsigned version_ = 1;
  unsigned shapeVersion_ = 1;
  mutable GpuSlot gpu_;
  mutable std::function<void(Mesh&)> build_;
};

}  // namespace platform
