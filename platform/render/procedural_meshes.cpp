#include "platform/render/procedural_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr float kPlaneSize = 10.0f;

constexpr Color kTyreColor{0.07f, 0.07f, 0.08f, 1.0f};
constexpr Color kRimColor{0.78f, 0.79f, 0.81f, 1.0f};
constexpr Color kHubColor{0.38f, 0.39f, 0.41f, 1.0f};
constexpr float kTyreRadius = 0.5f;
constexpr float kTyreHalfWidth = 0.15f;
constexpr float kRimRadius = 0.33f;
constexpr float kRimInset = 0.03f;
constexpr float kHubRadius = 0.09f;

// Collects triangles, turning each so it faces the way its surface does.
class MeshBuilder {
 public:
  std::uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv, Color color = Color::white()) {
    vertices_.push_back({position, normal.normalized(), uv, color});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
  }

  // `facing` is the side the triangle is seen from; the winding is chosen to match it.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 facing) {
    Vec3 pa = vertices_[a].position;
    Vec3 pb = vertices_[b].position;
    Vec3 pc = vertices_[c].position;
    if (Vec3::dot(Vec3::cross(pb - pa, pc - pa), facing) < 0) {
      std::swap(b, c);
    }
    indices_.insert(indices_.end(), {a, b, c});
  }

  // Corners in order around the quad.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 facing) {
    triangle(a, b, c, facing);
    triangle(a, c, d, facing);
  }

  const Vertex& at(std::uint32_t index) const { return vertices_[index]; }

  std::shared_ptr<Mesh> build() {
    auto mesh = std::make_shared<Mesh>();
    mesh->setGeometry(std::move(vertices_), std::move(indices_));
    return mesh;
  }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

struct Face {
  Vec3 normal;
  Vec3 u;
  Vec3 v;
};

constexpr Face kCubeFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

Vec3 around(float angle) {
  return {std::cos(angle), 0, std::sin(angle)};
}

// A ring band about the x axis between two points of a profile given as (radius, x). The band
// faces to the right of the way from `from` to `to` in the (radius, x) plane.
void revolveBand(MeshBuilder& builder, Vec2 from, Vec2 to, int segments, Color color) {
  Vec2 along = to - from;
  Vec2 normal2{along.y, -along.x};
  float length = normal2.length();
  if (length <= 0) {
    return;
  }
  normal2 = normal2 / length;
  std::vector<std::uint32_t> ring;
  for (int i = 0; i <= segments; ++i) {
    float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 radial{0, std::cos(angle), std::sin(angle)};
    Vec3 normal = radial * normal2.x + Vec3::right() * normal2.y;
    float u = static_cast<float>(i) / static_cast<float>(segments);
    ring.push_back(builder.vertex(radial * from.x + Vec3::right() * from.y, normal, {u, 0}, color));
    ring.push_back(builder.vertex(radial * to.x + Vec3::right() * to.y, normal, {u, 1}, color));
  }
  for (int i = 0; i < segments; ++i) {
    auto k = static_cast<std::size_t>(i) * 2;
    Vec3 facing = builder.at(ring[k]).normal + builder.at(ring[k + 2]).normal;
    builder.quad(ring[k], ring[k + 1], ring[k + 3], ring[k + 2], facing);
  }
}

// A flat disc at `x`, facing along `side` (±1 on the x axis).
void disc(MeshBuilder& builder, float x, float radius, float side, int segments, Color color) {
  Vec3 normal{side, 0, 0};
  std::uint32_t centre = builder.vertex({x, 0, 0}, normal, {0.5f, 0.5f}, color);
  std::vector<std::uint32_t> rim;
  for (int i = 0; i <= segments; ++i) {
    float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float c = std::cos(angle);
    float s = std::sin(angle);
    rim.push_back(builder.vertex({x, c * radius, s * radius}, normal,
                                 {0.5f + c * 0.5f, 0.5f + s * 0.5f}, color));
  }
  for (int i = 0; i < segments; ++i) {
    builder.triangle(centre, rim[static_cast<std::size_t>(i)], rim[static_cast<std::size_t>(i) + 1],
                     normal);
  }
}

}  // namespace

std::shared_ptr<Mesh> makeBox() {
  MeshBuilder builder;
  for (const Face& face : kCubeFaces) {
    Vec3 centre = face.normal * 0.5f;
    auto corner = [&](float su, float sv) {
      return builder.vertex(centre + face.u * (su * 0.5f) + face.v * (sv * 0.5f), face.normal,
                            {(su + 1) * 0.5f, (sv + 1) * 0.5f});
    };
    builder.quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), face.normal);
  }
  return builder.build();
}

std::shared_ptr<Mesh> makeRoundedBox(float radius, int edgeSegments) {
  radius = mathf::clamp(radius, 0.001f, 0.5f);
  edgeSegments = std::max(edgeSegments, 1);
  // Grid lines across a face: close together in the rounded bands, none across the flat middle.
  std::vector<float> steps;
  for (int i = 0; i <= edgeSegments; ++i) {
    steps.push_back(-0.5f + radius * static_cast<float>(i) / static_cast<float>(edgeSegments));
  }
  for (int i = 0; i <= edgeSegments; ++i) {
    steps.push_back(0.5f - radius +
                    radius * static_cast<float>(i) / static_cast<float>(edgeSegments));
  }
  const float inner = 0.5f - radius;
  MeshBuilder builder;
  const std::size_t n = steps.size();
  for (const Face& face : kCubeFaces) {
    std::vector<std::uint32_t> grid;
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t i = 0; i < n; ++i) {
        Vec3 onCube = face.normal * 0.5f + face.u * steps[i] + face.v * steps[j];
        Vec3 core{mathf::clamp(onCube.x, -inner, inner), mathf::clamp(onCube.y, -inner, inner),
                  mathf::clamp(onCube.z, -inner, inner)};
        Vec3 normal = (onCube - core).normalized();
        grid.push_back(
            builder.vertex(core + normal * radius, normal, {steps[i] + 0.5f, steps[j] + 0.5f}));
      }
    }
    for (std::size_t j = 0; j + 1 < n; ++j) {
      for (std::size_t i = 0; i + 1 < n; ++i) {
        std::uint32_t a = grid[j * n + i];
        std::uint32_t b = grid[j * n + i + 1];
        std::uint32_t c = grid[(j + 1) * n + i + 1];
        std::uint32_t d = grid[(j + 1) * n + i];
        Vec3 facing = builder.at(a).normal + builder.at(c).normal;
        if (Vec3::distance(builder.at(a).position, builder.at(c).position) < 1e-6f &&
            Vec3::distance(builder.at(b).position, builder.at(d).position) < 1e-6f) {
          continue;
        }
        builder.quad(a, b, c, d, facing);
      }
    }
  }
  return builder.build();
}

std::shared_ptr<Mesh> makeCylinder(int segments) {
  segments = std::max(segments, 3);
  MeshBuilder builder;
  std::vector<std::uint32_t> side;
  for (int i = 0; i <= segments; ++i) {
    float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 radial = around(angle);
    float u = static_cast<float>(i) / static_cast<float>(segments);
    side.push_back(builder.vertex(radial * 0.5f + Vec3{0, -0.5f, 0}, radial, {u, 0}));
    side.push_back(builder.vertex(radial * 0.5f + Vec3{0, 0.5f, 0}, radial, {u, 1}));
  }
  for (int i = 0; i < segments; ++i) {
    auto k = static_cast<std::size_t>(i) * 2;
    Vec3 facing = builder.at(side[k]).normal + builder.at(side[k + 2]).normal;
    builder.quad(side[k], side[k + 1], side[k + 3], side[k + 2], facing);
  }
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
    Vec3 n0 = around(a0) + Vec3{0, lean, 0};
    Vec3 n1 = around(a1) + Vec3{0, lean, 0};
    Vec3 nt = around(mid) + Vec3{0, lean, 0};
    float u0 = static_cast<float>(i) / static_cast<float>(segments);
    float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    std::uint32_t b0 = builder.vertex(around(a0) * 0.5f + Vec3{0, -0.5f, 0}, n0, {u0, 0});
    std::uint32_t b1 = builder.vertex(around(a1) * 0.5f + Vec3{0, -0.5f, 0}, n1, {u1, 0});
    std::uint32_t tip = builder.vertex({0, 0.5f, 0}, nt, {(u0 + u1) * 0.5f, 1});
    builder.triangle(b0, b1, tip, nt);
  }
  Vec3 down = Vec3::down();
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
  segments = std::max(segments, 6);
  MeshBuilder builder;
  // The tyre's cross-section from the inner side wall over the tread to the outer one, as
  // (radius, x) points.
  const float w = kTyreHalfWidth;
  const Vec2 profile[] = {{kRimRadius, -w + 0.01f},  {kTyreRadius - 0.04f, -w},
                          {kTyreRadius, -w + 0.04f}, {kTyreRadius, w - 0.04f},
                          {kTyreRadius - 0.04f, w},  {kRimRadius, w - 0.01f}};
  for (std::size_t i = 0; i + 1 < std::size(profile); ++i) {
    revolveBand(builder, profile[i], profile[i + 1], segments, kTyreColor);
  }
  // The rim's faces sit a little inside the side walls; the hub stands out from them.
  for (float side : {-1.0f, 1.0f}) {
    float face = side * (w - kRimInset);
    // The rim's barrel faces the axle: run it towards -x.
    float outer = side * (w - 0.01f);
    revolveBand(builder, {kRimRadius, std::max(outer, face)}, {kRimRadius, std::min(outer, face)},
                segments, kRimColor);
    disc(builder, face, kRimRadius, side, segments, kRimColor);
    disc(builder, face + side * 0.005f, kHubRadius, side, segments, kHubColor);
  }
  return builder.build();
}

std::shared_ptr<Mesh> makePlane() {
  MeshBuilder builder;
  const float h = kPlaneSize * 0.5f;
  Vec3 up = Vec3::up();
  builder.quad(builder.vertex({-h, 0, -h}, up, {0, 0}), builder.vertex({h, 0, -h}, up, {1, 0}),
               builder.vertex({h, 0, h}, up, {1, 1}), builder.vertex({-h, 0, h}, up, {0, 1}), up);
  return builder.build();
}

std::shared_ptr<Mesh> makeQuad() {
  MeshBuilder builder;
  Vec3 facing = Vec3::back();
  builder.quad(builder.vertex({-0.5f, -0.5f, 0}, facing, {0, 0}),
               builder.vertex({0.5f, -0.5f, 0}, facing, {1, 0}),
               builder.vertex({0.5f, 0.5f, 0}, facing, {1, 1}),
               builder.vertex({-0.5f, 0.5f, 0}, facing, {0, 1}), facing);
  return builder.build();
}

}  // namespace platform
