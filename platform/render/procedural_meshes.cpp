/*
 * Builds simple shapes centred on the origin. Each maker fills a local MeshBuilder with vertices,
 * joins them into triangles or quads and returns the mesh from build. The builder picks the
 * winding from the facing direction it is given, so corners only have to follow each other round a
 * face. Vertices are repeated where faces meet at a hard edge or the texture wraps, since one
 * vertex carries one normal and one uv.
 */
#include "platform/render/procedural_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/mesh_builder.h"

namespace platform {
namespace {

constexpr float kPlaneSize = 10.0f;

constexpr float kTyreRadius = 0.5f;
constexpr float kTyreHalfWidth = 0.15f;

// Unit direction in the xz plane: angle 0 is +x and a quarter turn is +z.
Vec3 around(float angle) {
  return {std::cos(angle), 0, std::sin(angle)};
}

}  // namespace

std::shared_ptr<Mesh> makeBox() {
  MeshBuilder builder;
  builder.box(Vec3::zero(), Vec3::one(), Color::white());
  return builder.build();
}

std::shared_ptr<Mesh> makeRoundedBox(float radius, int edgeSegments) {
  MeshBuilder builder;
  // Half the box is 0.5, so a larger radius has no room. roundedBox then limits it to 0.4995,
  // which leaves almost a sphere.
  builder.roundedBox(Vec3::zero(), Vec3::one(), mathf::clamp(radius, 0.001f, 0.5f), edgeSegments,
                     Color::white());
  return builder.build();
}

std::shared_ptr<Mesh> makeCylinder(int segments) {
  // Three sides are the fewest that enclose a volume, and the clamp also keeps 0 out of the
  // divisions below.
  segments = std::max(segments, 3);
  MeshBuilder builder;
  std::vector<std::uint32_t> side;
  // One pair more than there are segments: the last sits where the first does but has u = 1, so
  // the final panel does not run its texture backwards to 0.
  for (int i = 0; i <= segments; ++i) {
    float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 radial = around(angle);
    float u = static_cast<float>(i) / static_cast<float>(segments);
    side.push_back(builder.vertex(radial * 0.5f + Vec3{0, -0.5f, 0}, radial, {u, 0}));
    side.push_back(builder.vertex(radial * 0.5f + Vec3{0, 0.5f, 0}, radial, {u, 1}));
  }
  for (int i = 0; i < segments; ++i) {
    auto k = static_cast<std::size_t>(i) * 2;
    // Each pair is a bottom vertex then a top one. The sum of two neighbouring normals points out
    // through the middle of the panel, even with three sides.
    Vec3 facing = builder.at(side[k]).normal + builder.at(side[k + 2]).normal;
    builder.quad(side[k], side[k + 1], side[k + 3], side[k + 2], facing);
  }
  // The caps get their own vertices because their normals run along y, while those of the side are
  // radial.
  for (float y : {-0.5f, 0.5f}) {
    Vec3 normal{0, y > 0 ? 1.0f : -1.0f, 0};
    std::uint32_t centre = builder.vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int i = 0; i <= segments; ++i) {
      Vec3 radial = around(2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments));
      rim.push_back(builder.vertex(radial * 0.5f + Vec3{0, y, 0}, normal,
                                   {0.5f + radial.x * 0.5f, 0.5f + radial.z * 0.5f}));
    }
    for (int i = 0; i < segments; ++i) {
      builder.triangle(centre, rim[static_cast<std::size_t>(i)],
                       rim[static_cast<std::size_t>(i) + 1], normal);
    }
  }
  return builder.build();
}

std::shared_ptr<Mesh> makeCone(int segments) {
  segments = std::max(segments, 3);
  MeshBuilder builder;
  // The slope's normal leans up by the ratio of radius to height.
  const float lean = 0.5f;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    float mid = (a0 + a1) * 0.5f;
    // The slope from the base (0.5, -0.5) to the tip (0, 0.5) runs (-0.5, 1), and its dot product
    // with (1, 0.5) is 0, so the normal is square to it. It is not of unit length here;
    // MeshBuilder::vertex normalizes it.
    Vec3 n0 = around(a0) + Vec3{0, lean, 0};
    Vec3 n1 = around(a1) + Vec3{0, lean, 0};
    Vec3 nt = around(mid) + Vec3{0, lean, 0};
    float u0 = static_cast<float>(i) / static_cast<float>(segments);
    float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    std::uint32_t b0 = builder.vertex(around(a0) * 0.5f + Vec3{0, -0.5f, 0}, n0, {u0, 0});
    std::uint32_t b1 = builder.vertex(around(a1) * 0.5f + Vec3{0, -0.5f, 0}, n1, {u1, 0});
    // Each segment has its own tip vertex, with the normal of its middle angle; a single shared
    // tip could not lean towards every side.
    std::uint32_t tip = builder.vertex({0, 0.5f, 0}, nt, {(u0 + u1) * 0.5f, 1});
    builder.triangle(b0, b1, tip, nt);
  }
  Vec3 down = Vec3::down();
  // The base repeats the rim positions with a downward normal, which keeps the edge to the slope
  // sharp.
  std::uint32_t centre = builder.vertex({0, -0.5f, 0}, down, {0.5f, 0.5f});
  std::vector<std::uint32_t> rim;
  for (int i = 0; i <= segments; ++i) {
    Vec3 radial = around(2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments));
    rim.push_back(builder.vertex(radial * 0.5f + Vec3{0, -0.5f, 0}, down,
                                 {0.5f + radial.x * 0.5f, 0.5f + radial.z * 0.5f}));
  }
  for (int i = 0; i < segments; ++i) {
    builder.triangle(centre, rim[static_cast<std::size_t>(i)], rim[static_cast<std::size_t>(i) + 1],
                     down);
  }
  return builder.build();
}

std::shared_ptr<Mesh> makeWheel(int segments) {
  MeshBuilder builder;
  // Leaving out onlyFace builds the rim on both sides; wheel itself raises segments to at least 6.
  builder.wheel(Vec3::zero(), kTyreRadius, kTyreHalfWidth, segments);
  return builder.build();
}

std::shared_ptr<Mesh> makePlane() {
  MeshBuilder builder;
  const float h = kPlaneSize * 0.5f;
  Vec3 up = Vec3::up();
  // The corners lie at ±5, and the texture coordinates run 0..1 once over the whole plane.
  builder.quad(builder.vertex({-h, 0, -h}, up, {0, 0}), builder.vertex({h, 0, -h}, up, {1, 0}),
               builder.vertex({h, 0, h}, up, {1, 1}), builder.vertex({-h, 0, h}, up, {0, 1}), up);
  return builder.build();
}

std::shared_ptr<Mesh> makeQuad() {
  MeshBuilder builder;
  // Both triangles are wound to be seen from this side, and none are added for the other.
  Vec3 facing = Vec3::back();
  builder.quad(builder.vertex({-0.5f, -0.5f, 0}, facing, {0, 0}),
               builder.vertex({0.5f, -0.5f, 0}, facing, {1, 0}),
               builder.vertex({0.5f, 0.5f, 0}, facing, {1, 1}),
               builder.vertex({-0.5f, 0.5f, 0}, facing, {0, 1}), facing);
  return builder.build();
}

}  // namespace platform
