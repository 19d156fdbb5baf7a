#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {
namespace {

struct Face {
  Vec3 normal;
  Vec3 u;
  Vec3 v;
};

constexpr Face kBoxFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

constexpr Color kTyreColor{0.07f, 0.07f, 0.08f, 1.0f};
constexpr Color kRimColor{0.78f, 0.79f, 0.81f, 1.0f};
constexpr Color kHubColor{0.45f, 0.46f, 0.48f, 1.0f};
// Seen between the spokes: the inside of the rim and the brake behind it.
constexpr Color kDishColor{0.1f, 0.1f, 0.11f, 1.0f};

// Proportions of a wheel, as shares of its radius or of its half width.
constexpr float kRimShare = 0.66f;
constexpr float kShoulderShare = 0.08f;
constexpr float kHubShare = 0.2f;
constexpr float kLipShare = 0.88f;
constexpr float kRimInsetShare = 0.2f;
constexpr float kDishDepthShare = 0.35f;
constexpr int kSpokes = 5;
// Half the angle a spoke covers, in radians, where it leaves the hub and where it meets the rim.
constexpr float kSpokeHalfAngleAtHub = 0.3f;
constexpr float kSpokeHalfAngleAtRim = 0.15f;

float absDot(Vec3 a, Vec3 b) {
  return std::abs(Vec3::dot(a, b));
}

Vec3 radialAt(float angle) {
  return {0, std::cos(angle), std::sin(angle)};
}

// A ring band about the wheel's axis between two points of a profile given as (radius, x),
// facing to the right of the way from `from` to `to` in the (radius, x) plane.
void revolveBand(MeshBuilder& builder, Vec3 centre, Vec2 from, Vec2 to, int segments, Color color) {
  Vec2 along = to - from;
  Vec2 normal2{along.y, -along.x};
  float length = normal2.length();
  if (length <= 0) {
    return;
  }
  normal2 = normal2 / length;
  std::vector<std::uint32_t> ring;
  ring.reserve(static_cast<std::size_t>(segments + 1) * 2);
  for (int i = 0; i <= segments; ++i) {
    float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 radial = radialAt(angle);
    Vec3 normal = radial * normal2.x + Vec3::right() * normal2.y;
    float u = static_cast<float>(i) / static_cast<float>(segments);
    ring.push_back(
        builder.vertex(centre + radial * from.x + Vec3::right() * from.y, normal, {u, 0}, color));
    ring.push_back(
        builder.vertex(centre + radial * to.x + Vec3::right() * to.y, normal, {u, 1}, color));
  }
  for (int i = 0; i < segments; ++i) {
    auto k = static_cast<std::size_t>(i) * 2;
    Vec3 facing = builder.at(ring[k]).normal + builder.at(ring[k + 2]).normal;
    builder.quad(ring[k], ring[k + 1], ring[k + 3], ring[k + 2], facing);
  }
}

// A flat ring between two radii at `x` about the axis, facing along `side` (±1 on x); an inner
// radius of 0 makes a disc.
void annulus(MeshBuilder& builder, Vec3 centre, float x, float inner, float outer, float side,
             int segments, Color color) {
  Vec3 normal{side, 0, 0};
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec3 offset = centre + Vec3{x, 0, 0};
    auto corner = [&](float angle, float radius) {
      Vec3 radial = radialAt(angle);
      return builder.vertex(offset + radial * radius, normal,
                            {0.5f + radial.y * 0.5f, 0.5f + radial.z * 0.5f}, color);
    };
    if (inner <= 0) {
      builder.triangle(corner(a0, 0), corner(a0, outer), corner(a1, outer), normal);
    } else {
      builder.quad(corner(a0, inner), corner(a0, outer), corner(a1, outer), corner(a1, inner),
                   normal);
    }
  }
}

// Five spokes from the hub to the rim's lip on one face, each with walls down to the dish.
void spokes(MeshBuilder& builder, Vec3 centre, float x, float dishX, float hub, float rim,
            float side) {
  Vec3 out{side, 0, 0};
  for (int s = 0; s < kSpokes; ++s) {
    float mid = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(kSpokes);
    Vec3 corners[4] = {
        radialAt(mid - kSpokeHalfAngleAtHub) * hub, radialAt(mid - kSpokeHalfAngleAtRim) * rim,
        radialAt(mid + kSpokeHalfAngleAtRim) * rim, radialAt(mid + kSpokeHalfAngleAtHub) * hub};
    std::uint32_t face[4];
    for (int c = 0; c < 4; ++c) {
      face[c] = builder.vertex(centre + corners[c] + Vec3{x, 0, 0}, out, {0, 0}, kRimColor);
    }
    builder.quad(face[0], face[1], face[2], face[3], out);
    // The two long edges drop to the dish, facing away from the spoke's middle.
    for (int edge = 0; edge < 2; ++edge) {
      Vec3 a = corners[edge == 0 ? 0 : 3];
      Vec3 b = corners[edge == 0 ? 1 : 2];
      Vec3 wall = Vec3::cross(b - a, Vec3::right()).normalized();
      if (Vec3::dot(wall, (a + b) * 0.5f -
                              radialAt(mid) * Vec3::dot((a + b) * 0.5f, radialAt(mid))) < 0) {
        wall = -wall;
      }
      builder.quad(builder.vertex(centre + a + Vec3{x, 0, 0}, wall, {0, 0}, kRimColor),
                   builder.vertex(centre + b + Vec3{x, 0, 0}, wall, {1, 0}, kRimColor),
                   builder.vertex(centre + b + Vec3{dishX, 0, 0}, wall, {1, 1}, kDishColor),
                   builder.vertex(centre + a + Vec3{dishX, 0, 0}, wall, {0, 1}, kDishColor), wall);
    }
  }
}

}  // namespace

std::uint32_t MeshBuilder::vertex(Vec3 position, Vec3 normal, Vec2 uv, Color color) {
  vertices_.push_back({position, normal.normalized(), uv, color});
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 facing) {
  Vec3 pa = vertices_[a].position;
  Vec3 pb = vertices_[b].position;
  Vec3 pc = vertices_[c].position;
  if (Vec3::dot(Vec3::cross(pb - pa, pc - pa), facing) < 0) {
    std::swap(b, c);
  }
  indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                       Vec3 facing) {
  triangle(a, b, c, facing);
  triangle(a, c, d, facing);
}

void MeshBuilder::box(Vec3 centre, Vec3 size, Color color) {
  const Vec3 half = size * 0.5f;
  for (const Face& face : kBoxFaces) {
    Vec3 middle = centre + face.normal * absDot(half, face.normal);
    Vec3 u = face.u * absDot(half, face.u);
    Vec3 v = face.v * absDot(half, face.v);
    auto corner = [&](float su, float sv) {
      return vertex(middle + u * su + v * sv, face.normal, {(su + 1) * 0.5f, (sv + 1) * 0.5f},
                    color);
    };
    quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), face.normal);
  }
}

void MeshBuilder::roundedBox(Vec3 centre, Vec3 size, float radius, int edgeSegments, Color color) {
  const Vec3 half = size * 0.5f;
  radius = mathf::clamp(radius, 0.0005f, std::min({half.x, half.y, half.z}) * 0.999f);
  edgeSegments = std::max(edgeSegments, 1);
  const Vec3 inner = half - Vec3::one() * radius;
  for (const Face& face : kBoxFaces) {
    // Grid lines across a face: close together in the rounded bands, none across the middle.
    auto stepsAlong = [&](Vec3 axis) {
      float extent = absDot(half, axis);
      std::vector<float> steps;
      for (int i = 0; i <= edgeSegments; ++i) {
        steps.push_back(-extent +
                        radius * static_cast<float>(i) / static_cast<float>(edgeSegments));
      }
      for (int i = 0; i <= edgeSegments; ++i) {
        steps.push_back(extent - radius +
                        radius * static_cast<float>(i) / static_cast<float>(edgeSegments));
      }
      return steps;
    };
    const std::vector<float> us = stepsAlong(face.u);
    const std::vector<float> vs = stepsAlong(face.v);
    const float out = absDot(half, face.normal);
    std::vector<std::uint32_t> grid;
    for (float v : vs) {
      for (float u : us) {
        Vec3 onBox = face.normal * out + face.u * u + face.v * v;
        Vec3 core{mathf::clamp(onBox.x, -inner.x, inner.x),
                  mathf::clamp(onBox.y, -inner.y, inner.y),
                  mathf::clamp(onBox.z, -inner.z, inner.z)};
        Vec3 normal = (onBox - core).normalized();
        Vec2 uv{u / (2 * absDot(half, face.u)) + 0.5f, v / (2 * absDot(half, face.v)) + 0.5f};
        grid.push_back(vertex(centre + core + normal * radius, normal, uv, color));
      }
    }
    const std::size_t n = us.size();
    for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
      for (std::size_t i = 0; i + 1 < n; ++i) {
        std::uint32_t a = grid[j * n + i];
        std::uint32_t b = grid[j * n + i + 1];
        std::uint32_t c = grid[(j + 1) * n + i + 1];
        std::uint32_t d = grid[(j + 1) * n + i];
        if (Vec3::distance(at(a).position, at(c).position) < 1e-6f &&
            Vec3::distance(at(b).position, at(d).position) < 1e-6f) {
          continue;
        }
        quad(a, b, c, d, at(a).normal + at(c).normal);
      }
    }
  }
}

void MeshBuilder::wheel(Vec3 centre, float radius, float halfWidth, int segments, float onlyFace) {
  segments = std::max(segments, 6);
  const float w = halfWidth;
  const float rim = radius * kRimShare;
  const float shoulder = radius * kShoulderShare;
  const float edge = w * 0.07f;
  // The tyre's cross-section from the inner side wall over the tread to the outer one, as
  // (radius, x) points.
  const Vec2 profile[] = {{rim, -w + edge},       {radius - shoulder, -w}, {radius, -w + shoulder},
                          {radius, w - shoulder}, {radius - shoulder, w},  {rim, w - edge}};
  for (std::size_t i = 0; i + 1 < std::size(profile); ++i) {
    revolveBand(*this, centre, profile[i], profile[i + 1], segments, kTyreColor);
  }
  // Each face: the rim's barrel and lip a little inside the side wall, a dark dish further in,
  // and five spokes from the hub to the lip in front of it.
  const float inset = w * kRimInsetShare;
  const float depth = w * kDishDepthShare;
  const float lip = rim * kLipShare;
  const float hub = radius * kHubShare;
  for (float side : {-1.0f, 1.0f}) {
    if (onlyFace != 0 && side != onlyFace) {
      continue;
    }
    float face = side * (w - inset);
    float outer = side * (w - edge);
    // The barrel faces the axle: run it towards the middle.
    revolveBand(*this, centre, {rim, std::max(outer, face)}, {rim, std::min(outer, face)}, segments,
                kRimColor);
    annulus(*this, centre, face, lip, rim, side, segments, kRimColor);
    float dish = face - side * depth;
    revolveBand(*this, centre, {lip, std::max(dish, face)}, {lip, std::min(dish, face)}, segments,
                kRimColor);
    annulus(*this, centre, dish, 0, lip, side, segments, kDishColor);
    float spokeFace = face - side * depth * 0.25f;
    spokes(*this, centre, spokeFace, dish, hub * 0.8f, lip, side);
    annulus(*this, centre, face - side * depth * 0.1f, 0, hub, side, segments / 2, kHubColor);
  }
}

std::shared_ptr<Mesh> MeshBuilder::build() {
  auto mesh = std::make_shared<Mesh>();
  mesh->setGeometry(std::move(vertices_), std::move(indices_));
  vertices_.clear();
  indices_.clear();
  return mesh;
}

}  // namespace platform
