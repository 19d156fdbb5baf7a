#include "game/level/course_dressing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/cameras/reflection_manager.h"
#include "game/level/course_plan.h"
#include "game/level/tree_cards.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/surroundings_textures.h"

namespace game {
namespace {

using platform::Color;
using platform::MeshBuilder;
using platform::Vec2;
using platform::Vec3;

// Outwards from the floor's edge, in metres.
constexpr float kKerbWidth = 0.3f;
constexpr float kKerbHeight = 0.14f;
constexpr float kPavementWidth = 3.2f;
constexpr float kPavementHeight = 0.1f;
constexpr float kPavementEdge = kKerbWidth + kPavementWidth;
constexpr float kLampSetback = 1.5f;
constexpr float kLampSpacing = 16.0f;
constexpr float kLampHeight = 6.0f;
constexpr float kLampArm = 1.3f;
constexpr float kLampPole = 0.14f;
constexpr float kFenceSetback = kPavementEdge + 0.5f;
constexpr float kFenceHeight = 1.9f;
constexpr float kFencePostSpacing = 3.0f;
constexpr float kFencePost = 0.07f;
// One diamond of the wire mesh, in metres.
constexpr float kWireDiamond = 0.16f;
constexpr float kTreeSetback = 7.5f;
constexpr float kTreeSpacing = 10.0f;
// The grass under a tree is shaded out to this share of its crown's width from the trunk, a little
// over the grass, darkest (this share of the grass's colour) at the trunk.
constexpr float kTreeShadowShare = 0.7f;
constexpr float kTreeShadowLift = 0.015f;
constexpr float kTreeShadowDepth = 0.5f;
constexpr int kTreeShadowSides = 8;
constexpr float kHouseSetback = 12.0f;
constexpr float kFarHouseSetback = 46.0f;
constexpr float kStorey = 3.0f;
constexpr float kParapet = 0.6f;
// Grass reaches this far beyond the floor, well into the haze.
constexpr float kGroundReach = 240.0f;
constexpr float kGrassDrop = 0.02f;
// One repeat of the built-in ground materials' coordinates (their grain repeats 4 times in it).
constexpr float kGrainMetres = 10.0f;
// Cells of the floor no surface covers are filled with asphalt in squares this size.
constexpr float kFillCell = 1.0f;
// Bays painted beside a marked one: their width, how many on each side, the paint.
constexpr float kBayPitch = 2.7f;
constexpr int kBaysEachSide = 3;
constexpr float kLineHalfWidth = 0.07f;
constexpr float kLineMetresPerRepeat = 2.0f;
// Paint lies this far over the highest plane laid on the floor.
constexpr float kPaintLift = 0.002f;
// Lanes: asphalt at most this wide and this many times as long as wide; their edge lines lie
// this far in from the edges and are painted in pieces this long where the way is clear.
constexpr float kWidestLane = 12.0f;
constexpr float kLaneShape = 2.5f;
constexpr float kLaneLineInset = 0.35f;
constexpr float kLanePiece = 1.0f;
// Painted lines keep this far from anything solid and from the floor's edge.
constexpr float kClearOfSolids = 0.5f;

constexpr Color kGrassColor{0.36f, 0.47f, 0.25f, 1.0f};
constexpr Color kPavementColor{0.66f, 0.65f, 0.62f, 1.0f};
constexpr Color kKerbColor{0.86f, 0.85f, 0.82f, 1.0f};
constexpr Color kLampColor{0.26f, 0.28f, 0.3f, 1.0f};
constexpr Color kFenceColor{0.3f, 0.35f, 0.33f, 1.0f};
constexpr float kRoofShade = 0.5f;
// A spot of the facade texture in one colour (the ledge under a window row): roofs, kerbs,
// posts and lamps share the houses' mesh and draw through it.
constexpr Vec2 kPlainTexel{0.01f, 0.01f};
constexpr std::array<Color, 6> kHouseTints = {{{1.0f, 0.96f, 0.88f, 1.0f},
                                               {0.92f, 0.7f, 0.6f, 1.0f},
                                               {0.82f, 0.84f, 0.86f, 1.0f},
                                               {0.95f, 0.86f, 0.68f, 1.0f},
                                               {0.74f, 0.8f, 0.86f, 1.0f},
                                               {0.86f, 0.8f, 0.74f, 1.0f}}};

// The dressing's own chance, so it never takes a draw from the game's and every run of a course
// shows the same place.
class Chance {
 public:
  explicit Chance(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
  float next01() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffffu) / static_cast<float>(0xffffff);
  }
  float between(float low, float high) { return low + (high - low) * next01(); }
  int between(int low, int high) {
    return std::min(high, low + static_cast<int>(next01() * static_cast<float>(high - low + 1)));
  }

 private:
  std::uint32_t state_;
};

// One edge of the floor, walked with the floor on the left: `t` along it from `start`, `d`
// outwards from it.
struct Edge {
  Vec3 start, along, outward;
  float length = 0;
  // The edges that run along x own the corners beyond their ends.
  bool ownsCorners = false;

  Vec3 at(float t, float d, float y) const {
    Vec3 p = start + along * t + outward * d;
    return {p.x, y, p.z};
  }
};

std::array<Edge, 4> edgesOf(const PlanRect& f) {
  return {{{{f.minX, 0, f.minZ}, {1, 0, 0}, {0, 0, -1}, f.width(), true},
           {{f.maxX, 0, f.minZ}, {0, 0, 1}, {1, 0, 0}, f.depth(), false},
           {{f.maxX, 0, f.maxZ}, {-1, 0, 0}, {0, 0, 1}, f.width(), true},
           {{f.minX, 0, f.maxZ}, {0, 0, -1}, {-1, 0, 0}, f.depth(), false}}};
}

// The band from `near` to `far` outside the floor, as four rectangles that do not overlap.
std::array<PlanRect, 4> bandAround(const PlanRect& f, float near, float far) {
  return {{{f.minX - far, f.maxX + far, f.minZ - far, f.minZ - near},
           {f.minX - far, f.maxX + far, f.maxZ + near, f.maxZ + far},
           {f.minX - far, f.minX - near, f.minZ - near, f.maxZ + near},
           {f.maxX + near, f.maxX + far, f.minZ - near, f.maxZ + near}}};
}

Vec2 grainAt(float x, float z) {
  return {x / kGrainMetres, z / kGrainMetres};
}

// A level rectangle at height `y`, its texture laid by the world's metres.
void slab(MeshBuilder& mesh, const PlanRect& r, float y, Color color) {
  const Vec3 up = Vec3::up();
  auto corner = [&](float x, float z) { return mesh.vertex({x, y, z}, up, grainAt(x, z), color); };
  mesh.quad(corner(r.minX, r.minZ), corner(r.maxX, r.minZ), corner(r.maxX, r.maxZ),
            corner(r.minX, r.maxZ), up);
}

// An upright quad from `a` to `b` (both at its foot) `height` tall, seen from the side to the
// left of the way from `a` to `b` looking down (or from both sides when `twoSided`: surfaces
// turned away are not drawn); the texture runs by the metre over `metresPerRepeat`, from
// `uStart` along it; a `metresPerRepeat` of 0 shows one plain texel of the texture instead.
void wall(MeshBuilder& mesh, Vec3 a, Vec3 b, float height, float metresPerRepeat, Color color,
          float uStart = 0, bool twoSided = false) {
  Vec3 run = b - a;
  float length = run.length();
  if (length <= 0) {
    return;
  }
  Vec3 facing = Vec3::cross(Vec3::up(), run / length);
  bool plain = metresPerRepeat <= 0;
  Vec2 foot0 = kPlainTexel, foot1 = kPlainTexel, top0 = kPlainTexel, top1 = kPlainTexel;
  if (!plain) {
    float u0 = uStart / metresPerRepeat, u1 = (uStart + length) / metresPerRepeat;
    float v1 = height / metresPerRepeat;
    foot0 = {u0, 0};
    foot1 = {u1, 0};
    top0 = {u0, v1};
    top1 = {u1, v1};
  }
  Vec3 rise{0, height, 0};
  for (Vec3 side : {facing, facing * -1.0f}) {
    mesh.quad(mesh.vertex(a, side, foot0, color), mesh.vertex(b, side, foot1, color),
              mesh.vertex(b + rise, side, top1, color), mesh.vertex(a + rise, side, top0, color),
              side);
    if (!twoSided) {
      return;
    }
  }
}

// A box standing on the ground plan from `bottom` to `top`: four walls textured by the metre and
// a roof showing one plain texel of the texture, shaded by `roof`.
void block(MeshBuilder& mesh, const PlanRect& r, float bottom, float top, float metresPerRepeat,
           Color color, Color roof) {
  const std::array<Vec3, 4> foot = {{{r.minX, bottom, r.minZ},
                                     {r.maxX, bottom, r.minZ},
                                     {r.maxX, bottom, r.maxZ},
                                     {r.minX, bottom, r.maxZ}}};
  float walked = 0;
  for (std::size_t i = 0; i < foot.size(); ++i) {
    Vec3 a = foot[i], b = foot[(i + 1) % foot.size()];
    wall(mesh, a, b, top - bottom, metresPerRepeat, color, walked);
    walked += Vec3::distance(a, b);
  }
  const Vec3 up = Vec3::up();
  auto corner = [&](float x, float z) { return mesh.vertex({x, top, z}, up, kPlainTexel, roof); };
  mesh.quad(corner(r.minX, r.minZ), corner(r.maxX, r.minZ), corner(r.maxX, r.maxZ),
            corner(r.minX, r.maxZ), up);
}

// A post, a rail or a lamp's arm: a box about `centre` in one plain colour, its underside too
// (a lamp's arm is seen from below).
void beam(MeshBuilder& mesh, Vec3 centre, Vec3 size, Color color) {
  Vec3 half = size * 0.5f;
  PlanRect r{centre.x - half.x, centre.x + half.x, centre.z - half.z, centre.z + half.z};
  block(mesh, r, centre.y - half.y, centre.y + half.y, 0, color, color);
  const Vec3 down = Vec3::down();
  float y = centre.y - half.y;
  auto corner = [&](float x, float z) { return mesh.vertex({x, y, z}, down, kPlainTexel, color); };
  mesh.quad(corner(r.minX, r.minZ), corner(r.maxX, r.minZ), corner(r.maxX, r.maxZ),
            corner(r.minX, r.maxZ), down);
}

// A painted stripe lying on the floor, `halfLength` each way from `centre` along `along`.
void stripe(MeshBuilder& mesh, Vec3 centre, Vec3 along, float halfLength) {
  Vec3 across = Vec3::cross(Vec3::up(), along) * kLineHalfWidth;
  Vec3 reach = along * halfLength;
  float v = 2 * halfLength / kLineMetresPerRepeat;
  const Vec3 up = Vec3::up();
  mesh.quad(mesh.vertex(centre - reach - across, up, {0, 0}),
            mesh.vertex(centre - reach + across, up, {1, 0}),
            mesh.vertex(centre + reach + across, up, {1, v}),
            mesh.vertex(centre + reach - across, up, {0, v}), up);
}

PlanRect footprintOfStripe(Vec3 centre, Vec3 along, float halfLength) {
  Vec3 across = Vec3::cross(Vec3::up(), along) * kLineHalfWidth;
  Vec3 reach = along * halfLength;
  PlanRect r{1e9f, -1e9f, 1e9f, -1e9f};
  for (Vec3 p : {centre - reach - across, centre - reach + across, centre + reach + across,
                 centre + reach - across}) {
    r.minX = std::min(r.minX, p.x);
    r.maxX = std::max(r.maxX, p.x);
    r.minZ = std::min(r.minZ, p.z);
    r.maxZ = std::max(r.maxZ, p.z);
  }
  return r;
}

bool insideAny(float x, float z, const std::vector<PlanRect>& rects) {
  return std::any_of(rects.begin(), rects.end(), [&](const PlanRect& r) {
    return x >= r.minX && x <= r.maxX && z >= r.minZ && z <= r.maxZ;
  });
}

bool overlapsAny(const PlanRect& rect, const std::vector<PlanRect>& rects) {
  return std::any_of(rects.begin(), rects.end(),
                     [&](const PlanRect& r) { return rect.overlaps(r); });
}

// The meshes of one course, one for each material, so the whole dressing is a few draws.
struct Dressing {
  // Pavement and grass share the ground material; kerbs, lamp posts and fence posts are drawn
  // with the houses, through a plain spot of their texture.
  MeshBuilder asphalt, ground, built, lampGlass, fence, paint;
  std::vector<TreeCard> trees;
};

// Asphalt where the floor shows nothing of its own, in runs of cells along x.
void fillBareFloor(const CoursePlan& plan, Dressing& out) {
  const PlanRect& f = plan.floor;
  int columns = std::max(1, static_cast<int>(std::ceil(f.width() / kFillCell)));
  int rows = std::max(1, static_cast<int>(std::ceil(f.depth() / kFillCell)));
  for (int row = 0; row < rows; ++row) {
    float z0 = f.minZ + static_cast<float>(row) * kFillCell;
    float z1 = std::min(f.maxZ, z0 + kFillCell);
    int runStart = -1;
    for (int column = 0; column <= columns; ++column) {
      float x = f.minX + (static_cast<float>(column) + 0.5f) * kFillCell;
      bool bare = column < columns && !insideAny(x, (z0 + z1) * 0.5f, plan.surfaces);
      if (bare && runStart < 0) {
        runStart = column;
      } else if (!bare && runStart >= 0) {
        float x0 = f.minX + static_cast<float>(runStart) * kFillCell;
        float x1 = std::min(f.maxX, f.minX + static_cast<float>(column) * kFillCell);
        slab(out.asphalt, {x0, x1, z0, z1}, plan.floorTop, Color::white());
        runStart = -1;
      }
    }
  }
}

void kerbAndPavement(const CoursePlan& plan, Dressing& out) {
  const float top = plan.floorTop;
  for (const PlanRect& r : bandAround(plan.floor, 0, kKerbWidth)) {
    block(out.built, r, top - kGrassDrop, top + kKerbHeight, 0, kKerbColor, kKerbColor);
  }
  for (const PlanRect& r : bandAround(plan.floor, kKerbWidth, kPavementEdge)) {
    block(out.ground, r, top - kGrassDrop, top + kPavementHeight, kGrainMetres, kPavementColor,
          kPavementColor);
  }
  for (const PlanRect& r : bandAround(plan.floor, kPavementEdge, kGroundReach)) {
    slab(out.ground, r, top - kGrassDrop, kGrassColor);
  }
}

// Evenly along an edge, `spacing` apart at most, half a space in from each end.
void alongEdge(const Edge& edge, float spacing, const std::function<void(float)>& place) {
  int count = std::max(1, static_cast<int>(edge.length / spacing));
  for (int i = 0; i < count; ++i) {
    place((static_cast<float>(i) + 0.5f) * edge.length / static_cast<float>(count));
  }
}

void lamps(const CoursePlan& plan, Dressing& out) {
  const float foot = plan.floorTop + kPavementHeight;
  for (const Edge& edge : edgesOf(plan.floor)) {
    alongEdge(edge, kLampSpacing, [&](float t) {
      Vec3 base = edge.at(t, kLampSetback, foot);
      Vec3 up{0, 1, 0};
      beam(out.built, base + up * (kLampHeight * 0.5f), {kLampPole, kLampHeight, kLampPole},
           kLampColor);
      Vec3 armMiddle = base + up * kLampHeight - edge.outward * (kLampArm * 0.5f);
      Vec3 armSize = Vec3::scale(edge.outward, edge.outward) * kLampArm;
      armSize = {std::max(armSize.x, 0.08f), 0.08f, std::max(armSize.z, 0.08f)};
      beam(out.built, armMiddle, armSize, kLampColor);
      Vec3 head = base + up * (kLampHeight - 0.1f) - edge.outward * kLampArm;
      beam(out.lampGlass, head, {0.34f, 0.1f, 0.34f}, Color::white());
    });
  }
}

void fenceRound(const CoursePlan& plan, Dressing& out) {
  const float foot = plan.floorTop - kGrassDrop;
  for (const Edge& edge : edgesOf(plan.floor)) {
    // Each side runs on to the corner, where it meets the next.
    float from = -kFenceSetback, to = edge.length + kFenceSetback;
    Vec3 a = edge.at(from, kFenceSetback, foot), b = edge.at(to, kFenceSetback, foot);
    wall(out.fence, a, b, kFenceHeight, kWireDiamond, Color::white(), 0, true);
    int posts = std::max(1, static_cast<int>((to - from) / kFencePostSpacing));
    for (int i = 0; i <= posts; ++i) {
      float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(posts);
      Vec3 post = edge.at(t, kFenceSetback, foot + kFenceHeight * 0.5f);
      beam(out.built, post, {kFencePost, kFenceHeight, kFencePost}, kFenceColor);
    }
    Vec3 rail = (a + b) * 0.5f + Vec3{0, kFenceHeight, 0};
    Vec3 railSize = Vec3::scale(edge.along, edge.along) * (to - from);
    beam(out.built, rail, {std::max(railSize.x, 0.05f), 0.05f, std::max(railSize.z, 0.05f)},
         kFenceColor);
  }
}

// The grass darkened round a tree's foot, fading out to the grass's own colour at `radius`: part
// of the ground's mesh, so it costs no draw of its own.
void shadeUnder(Vec3 foot, float radius, MeshBuilder& ground) {
  const Vec3 up = Vec3::up();
  Vec3 centre = foot + up * kTreeShadowLift;
  Color dark{kGrassColor.r * kTreeShadowDepth, kGrassColor.g * kTreeShadowDepth,
             kGrassColor.b * kTreeShadowDepth, 1.0f};
  std::uint32_t middle = ground.vertex(centre, up, grainAt(centre.x, centre.z), dark);
  std::array<std::uint32_t, kTreeShadowSides> rim{};
  for (int i = 0; i < kTreeShadowSides; ++i) {
    float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kTreeShadowSides;
    Vec3 p = centre + Vec3{std::cos(angle), 0, std::sin(angle)} * radius;
    rim[static_cast<std::size_t>(i)] = ground.vertex(p, up, grainAt(p.x, p.z), kGrassColor);
  }
  for (std::size_t i = 0; i < rim.size(); ++i) {
    ground.triangle(middle, rim[i], rim[(i + 1) % rim.size()], up);
  }
}

void treesRound(const CoursePlan& plan, Chance& chance, Dressing& out) {
  const float foot = plan.floorTop - kGrassDrop;
  for (const Edge& edge : edgesOf(plan.floor)) {
    float reach = edge.ownsCorners ? kTreeSetback : 0;
    for (float t = -reach; t < edge.length + reach;
         t += kTreeSpacing * chance.between(0.7f, 1.3f)) {
      float height = chance.between(5.0f, 8.5f);
      float shade = chance.between(0.8f, 1.1f);
      Color tint{shade, shade * chance.between(0.95f, 1.05f), shade * 0.9f, 1.0f};
      Vec3 at = edge.at(t, kTreeSetback + chance.between(-0.8f, 0.8f), foot);
      out.trees.push_back({at, height, tint});
      shadeUnder(at, height * TreeCards::kWidthShare * kTreeShadowShare, out.ground);
    }
  }
}

// A row of houses facing the floor, `setback` beyond its edge; the storeys from `fewest` to
// `most`, the widths in whole bays of the facade.
struct HouseRow {
  float setback;
  int fewest, most;
  int narrowest, widest;  // bays
  float gapLow, gapHigh;
};

constexpr HouseRow kNearRow{kHouseSetback, 2, 4, 3, 6, 2.0f, 8.0f};
constexpr HouseRow kFarRow{kFarHouseSetback, 4, 8, 5, 8, 8.0f, 20.0f};

void housesAlong(const CoursePlan& plan, const HouseRow& row, Chance& chance, Dressing& out) {
  const float foot = plan.floorTop - kGrassDrop;
  for (const Edge& edge : edgesOf(plan.floor)) {
    float reach = edge.ownsCorners ? row.setback + kStorey * 4 : 0;
    for (float t = -reach + chance.between(0.0f, row.gapHigh); t < edge.length + reach;) {
      float width = static_cast<float>(chance.between(row.narrowest, row.widest)) * kStorey;
      float depth = chance.between(8.0f, 13.0f);
      float height = static_cast<float>(chance.between(row.fewest, row.most)) * kStorey + kParapet;
      Vec3 a = edge.at(t, row.setback, foot), b = edge.at(t + width, row.setback + depth, foot);
      PlanRect r{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.z, b.z), std::max(a.z, b.z)};
      Color tint = kHouseTints[static_cast<std::size_t>(
          chance.between(0, static_cast<int>(kHouseTints.size()) - 1))];
      Color roof{tint.r * kRoofShade, tint.g * kRoofShade, tint.b * kRoofShade, 1.0f};
      block(out.built, r, foot, foot + height, kStorey * platform::kFacadeBays, tint, roof);
      t += width + chance.between(row.gapLow, row.gapHigh);
    }
  }
}

// Where paint may not go: near anything solid and over a marked bay.
std::vector<PlanRect> keptClearOfPaint(const CoursePlan& plan) {
  std::vector<PlanRect> keepOff;
  for (const PlanRect& solid : plan.solids) {
    keepOff.push_back(solid.grown(kClearOfSolids));
  }
  for (const PlanBay& bay : plan.bays) {
    PlanRect marked = footprintOfStripe(bay.centre, bay.along, bay.halfLength)
                          .grown(bay.halfWidth + kLineHalfWidth);
    keepOff.push_back(marked);
  }
  return keepOff;
}

// Bays painted beside each marked one, as far as the floor is clear of anything solid.
void bayLines(const CoursePlan& plan, const std::vector<PlanRect>& keepOff, Dressing& out) {
  const PlanRect clearFloor = plan.floor.grown(-kClearOfSolids);
  for (const PlanBay& bay : plan.bays) {
    for (float side : {-1.0f, 1.0f}) {
      for (int k = 1; k <= kBaysEachSide; ++k) {
        float offset = bay.halfWidth + static_cast<float>(k) * kBayPitch;
        Vec3 centre = bay.centre + bay.across * (side * offset);
        centre.y = plan.surfaceTop + kPaintLift;
        PlanRect line = footprintOfStripe(centre, bay.along, bay.halfLength);
        if (!clearFloor.contains(line) || overlapsAny(line, keepOff)) {
          break;
        }
        stripe(out.paint, centre, bay.along, bay.halfLength);
      }
    }
  }
}

// One edge line of a lane from `from` along `along` for `length`, painted in the runs of pieces
// that keep clear of anything solid and of the bays.
void edgeLine(Vec3 from, Vec3 along, float length, const std::vector<PlanRect>& keepOff,
              Dressing& out) {
  int pieces = static_cast<int>(length / kLanePiece);
  int runStart = -1;
  auto paintRun = [&](int first, int end) {
    float half = static_cast<float>(end - first) * kLanePiece * 0.5f;
    Vec3 centre = from + along * (static_cast<float>(first) * kLanePiece + half);
    stripe(out.paint, centre, along, half);
  };
  for (int i = 0; i <= pieces; ++i) {
    bool clear = false;
    if (i < pieces) {
      Vec3 centre = from + along * ((static_cast<float>(i) + 0.5f) * kLanePiece);
      clear = !overlapsAny(footprintOfStripe(centre, along, kLanePiece * 0.5f), keepOff);
    }
    if (clear && runStart < 0) {
      runStart = i;
    } else if (!clear && runStart >= 0) {
      paintRun(runStart, i);
      runStart = -1;
    }
  }
}

// Asphalt laid as a lane, much longer than it is wide, gets a line along each of its long
// edges, a little in from them.
void laneLines(const CoursePlan& plan, const std::vector<PlanRect>& keepOff, Dressing& out) {
  const float y = plan.surfaceTop + kPaintLift;
  for (const PlanRect& lane : plan.asphalt) {
    bool alongZ = lane.depth() >= lane.width();
    float length = alongZ ? lane.depth() : lane.width();
    float width = alongZ ? lane.width() : lane.depth();
    if (width > kWidestLane || length < kLaneShape * width) {
      continue;
    }
    Vec3 along = alongZ ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    for (float side : {-1.0f, 1.0f}) {
      float offset = width * 0.5f - kLaneLineInset;
      Vec3 from = alongZ ? Vec3{(lane.minX + lane.maxX) * 0.5f + side * offset, y, lane.minZ}
                         : Vec3{lane.minX, y, (lane.minZ + lane.maxZ) * 0.5f + side * offset};
      edgeLine(from, along, length, keepOff, out);
    }
  }
}

void addPart(platform::Engine& engine, platform::Transform& parent, const char* name,
             MeshBuilder& mesh, std::string_view material, bool castShadows = false) {
  if (mesh.triangleCount() == 0) {
    return;
  }
  platform::SceneObject& part = engine.createObject(name, &parent);
  part.setLayer(ReflectionManager::kUnmirroredLayer);
  auto& renderer = part.addComponent<platform::MeshRenderer>(
      mesh.build(), platform::AssetLibrary::load<platform::Material>(material));
  renderer.setCastShadows(castShadows);
  renderer.setReceiveShadows(false);
}

void addTrees(platform::Engine& engine, platform::Transform& parent, std::vector<TreeCard> trees) {
  if (trees.empty()) {
    return;
  }
  platform::SceneObject& part = engine.createObject("Trees", &parent);
  part.setLayer(ReflectionManager::kUnmirroredLayer);
  std::shared_ptr<platform::Mesh> mesh = TreeCards::buildMesh(trees);
  auto& renderer = part.addComponent<platform::MeshRenderer>(
      mesh, platform::AssetLibrary::load<platform::Material>(platform::built_in::kTreeMaterial));
  renderer.setCastShadows(false);
  renderer.setReceiveShadows(false);
  part.addComponent<TreeCards>().plant(std::move(trees), std::move(mesh));
}

}  // namespace

void CourseDressing::describeFields(platform::FieldVisitor& fields) {
  fields("seed", seed);
  fields("surroundings", surroundings);
}

void CourseDressing::awake() {
  if (dressed_) {
    return;
  }
  dressed_ = true;
  CoursePlan plan = readCoursePlan(sceneObject(), GetGroundHitScript::kFloorTag,
                                   platform::built_in::kAsphaltMaterial,
                                   platform::built_in::kParkingSpotMaterial);
  if (plan.hasFloor) {
    dress(plan);
  }
}

void CourseDressing::dress(const CoursePlan& plan) {
  Dressing parts;
  Chance chance(static_cast<std::uint32_t>(seed));
  fillBareFloor(plan, parts);
  kerbAndPavement(plan, parts);
  lamps(plan, parts);
  fenceRound(plan, parts);
  std::vector<PlanRect> keepOff = keptClearOfPaint(plan);
  bayLines(plan, keepOff, parts);
  laneLines(plan, keepOff, parts);
  if (surroundings) {
    treesRound(plan, chance, parts);
    housesAlong(plan, kNearRow, chance, parts);
    housesAlong(plan, kFarRow, chance, parts);
  }

  // The meshes are laid out in the world's own space.
  platform::SceneObject& root = engine().createObject(kDressingName, &transform());
  root.transform().setPosition(Vec3::zero());
  root.transform().setRotation(platform::Quat::identity());
  platform::Transform& at = root.transform();
  using namespace platform::built_in;
  addPart(engine(), at, "BareFloor", parts.asphalt, kAsphaltMaterial);
  addPart(engine(), at, "Ground", parts.ground, kVergeMaterial);
  addPart(engine(), at, "LampGlass", parts.lampGlass, kLampGlassMaterial);
  addPart(engine(), at, "Fence", parts.fence, kWireFenceMaterial);
  addTrees(engine(), at, std::move(parts.trees));
  addPart(engine(), at, "Built", parts.built, kFacadeMaterial);
  addPart(engine(), at, "BayLines", parts.paint, kPaintedLineMaterial);
}

}  // namespace game
