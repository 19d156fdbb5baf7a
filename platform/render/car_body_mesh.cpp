#include "platform/render/car_body_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_builder.h"

namespace platform {
namespace {

// Stations along the car are this far apart at most.
constexpr float kStationSpacing = 0.1f;
// Side views are softened over two steps of this each way.
constexpr float kSmoothingStep = 0.07f;
constexpr int kMinStations = 24;
// The body's sides swell by this share of the half width at half height.
constexpr float kSideSwell = 0.025f;
// Corners seen from above also pull the top in a little and the bottom up, as pressed steel
// does.
constexpr float kCornerDropShare = 0.15f;
constexpr float kCornerLiftShare = 0.25f;
constexpr float kUndersideRadius = 0.05f;
// A windscreen or rear window is where the glasshouse's top slopes more steeply than this.
constexpr float kWindowSlope = 0.35f;
constexpr float kPillarHalfWidth = 0.06f;
// Glasshouse sections lower than this show no side window (the pillars at its ends).
constexpr float kLowestSideWindow = 0.08f;
// The glasshouse sinks this far into the body so no gap shows at its foot.
constexpr float kGlasshouseSink = 0.02f;

// Baked ambient occlusion.
constexpr float kOcclusionReach = 0.35f;
constexpr float kLowDarkening = 0.3f;
constexpr float kUndersideShade = 0.6f;
constexpr float kArchReach = 0.2f;
constexpr float kArchShade = 0.45f;

constexpr Color kArchLinerColor{0.04f, 0.04f, 0.045f, 1.0f};
constexpr Color kBezelColor{0.22f, 0.22f, 0.24f, 1.0f};
constexpr int kParkedWheelSegments = 16;
constexpr int kArchSegments = 12;

// Heights of a side view given front first, at `z`, clamped to its ends.
float heightAt(const std::vector<Vec2>& line, float z) {
  if (line.empty()) {
    return 0;
  }
  if (z >= line.front().x) {
    return line.front().y;
  }
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec2 a = line[i];
    const Vec2 b = line[i + 1];
    if (z <= a.x && z >= b.x) {
      float t = a.x > b.x ? (a.x - z) / (a.x - b.x) : 0;
      return a.y + (b.y - a.y) * t;
    }
  }
  return line.back().y;
}

// The same with the corners of the line softened, so the bonnet runs into the windscreen.
float smoothHeightAt(const std::vector<Vec2>& line, float z) {
  constexpr float kWeights[5] = {1, 2, 3, 2, 1};
  float sum = 0;
  for (int k = -2; k <= 2; ++k) {
    float at =
        mathf::clamp(z + static_cast<float>(k) * kSmoothingStep, line.back().x, line.front().x);
    sum += kWeights[k + 2] * heightAt(line, at);
  }
  return sum / 9.0f;
}

int stationCount(float length) {
  return std::max(kMinStations, static_cast<int>(std::ceil(length / kStationSpacing))) + 1;
}

// How far the body draws in at distance `d` from its nose or tail, seen from above.
float cornerInset(float radius, float d) {
  if (d >= radius) {
    return 0;
  }
  float r = radius - d;
  return radius - std::sqrt(std::max(radius * radius - r * r, 0.0f));
}

// How far behind the front (or tail) face the body's surface is at `x` from the middle.
float faceSetBack(const CarBodyShape& shape, float x) {
  float flat = shape.halfWidth - shape.cornerRadius;
  float out = std::abs(x) - flat;
  if (out <= 0) {
    return 0;
  }
  out = std::min(out, shape.cornerRadius);
  float r = shape.cornerRadius;
  return r - std::sqrt(std::max(r * r - out * out, 0.0f));
}

// Where the underside is at `z`: the sill, raised into an arch over each wheel.
float undersideAt(const CarBodyShape& shape, float z) {
  float bottom = shape.sill;
  float arch = shape.wheelRadius + shape.archGap;
  for (float axle : {shape.frontAxle, shape.rearAxle}) {
    float dz = z - axle;
    if (std::abs(dz) < arch) {
      bottom = std::max(bottom, shape.wheelY + std::sqrt(arch * arch - dz * dz));
    }
  }
  return bottom;
}

Color grey(float shade) {
  return {shade, shade, shade, 1.0f};
}

Color occlusion(const CarBodyShape& shape, Vec3 position, Vec3 normal) {
  float shade = 1;
  float low = mathf::clamp01(1 - (position.y - shape.sill) / kOcclusionReach);
  shade *= 1 - kLowDarkening * low;
  if (normal.y < -0.2f) {
    shade *= kUndersideShade;
  }
  for (float axle : {shape.frontAxle, shape.rearAxle}) {
    float fromWheel = Vec2::distance({position.z, position.y}, {axle, shape.wheelY}) -
                      (shape.wheelRadius + shape.archGap);
    if (fromWheel < kArchReach) {
      shade *= kArchShade + (1 - kArchShade) * mathf::clamp01(fromWheel / kArchReach);
    }
  }
  return grey(shade);
}

// A corner arc of a section: `count` + 1 points from angle `from` to `to` (radians).
void arc(std::vector<Vec2>& points, Vec2 centre, float radius, float from, float to, int count) {
  for (int i = 0; i <= count; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(count);
    points.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
  }
}

// `count` points evenly between two, not including either.
void between(std::vector<Vec2>& points, Vec2 from, Vec2 to, int count) {
  for (int i = 1; i <= count; ++i) {
    points.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(count + 1)));
  }
}

// The body's section as a closed ring of (x, y) points; the same number of points always.
std::vector<Vec2> bodySection(float halfWidth, float bottom, float top, float bevel) {
  const float height = top - bottom;
  const float rt = std::min({bevel, height * 0.45f, halfWidth * 0.45f});
  const float rb = std::min(kUndersideRadius, height * 0.2f);
  const float w = halfWidth;
  const float half = kPi * 0.5f;
  std::vector<Vec2> ring;
  arc(ring, {w - rb, bottom + rb}, rb, -half, 0, 2);
  between(ring, {w, bottom + rb}, {w, top - rt}, 2);
  arc(ring, {w - rt, top - rt}, rt, 0, half, 4);
  between(ring, {w - rt, top}, {-w + rt, top}, 2);
  arc(ring, {-w + rt, top - rt}, rt, half, 2 * half, 4);
  between(ring, {-w, top - rt}, {-w, bottom + rb}, 2);
  arc(ring, {-w + rb, bottom + rb}, rb, 2 * half, 3 * half, 2);
  between(ring, {-w + rb, bottom}, {w - rb, bottom}, 1);
  const float middle = (top + bottom) * 0.5f;
  for (Vec2& p : ring) {
    float t = (p.y - middle) / (height * 0.5f);
    p.x *= 1 + kSideSwell * (1 - t * t);
  }
  return ring;
}

// A grid of points, stations by ring positions, with normals from its neighbours.
struct Loft {
  int stations = 0;
  int around = 0;
  bool closed = true;
  std::vector<Vec3> points;
  std::vector<Vec3> normals;
  std::vector<Vec3> middles;  // a point inside each station's section, to tell out from in

  Vec3& at(int i, int j) { return points[static_cast<std::size_t>(i * around + j)]; }
  Vec3 normal(int i, int j) const { return normals[static_cast<std::size_t>(i * around + j)]; }

  void computeNormals() {
    normals.resize(points.size());
    for (int i = 0; i < stations; ++i) {
      for (int j = 0; j < around; ++j) {
        Vec3 along = at(std::min(i + 1, stations - 1), j) - at(std::max(i - 1, 0), j);
        int prev = closed ? (j + around - 1) % around : std::max(j - 1, 0);
        int next = closed ? (j + 1) % around : std::min(j + 1, around - 1);
        Vec3 across = at(i, next) - at(i, prev);
        Vec3 n = Vec3::cross(along, across);
        Vec3 out = at(i, j) - middles[static_cast<std::size_t>(i)];
        if (n.sqrLength() < 1e-12f) {
          n = out;
        }
        if (Vec3::dot(n, out) < 0) {
          n = -n;
        }
        normals[static_cast<std::size_t>(i * around + j)] = n.normalized();
      }
    }
  }
};

// Emits one quad of a loft into `builder`, with colours chosen per corner by `colour`.
template <class ColourOf>
void emitQuad(MeshBuilder& builder, Loft& loft, int i, int j, ColourOf colour) {
  int jn = loft.closed ? (j + 1) % loft.around : j + 1;
  const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, jn}, {i, jn}};
  std::uint32_t index[4];
  Vec3 facing = Vec3::zero();
  for (int c = 0; c < 4; ++c) {
    Vec3 p = loft.at(corners[c][0], corners[c][1]);
    Vec3 n = loft.normal(corners[c][0], corners[c][1]);
    facing += n;
    index[c] = builder.vertex(p, n, {p.z, p.y}, colour(p, n));
  }
  builder.quad(index[0], index[1], index[2], index[3], facing);
}

void buildLowerBody(const CarBodyShape& shape, MeshBuilder& paint) {
  const float front = shape.sideLine.front().x;
  const float rear = shape.sideLine.back().x;
  Loft loft;
  loft.stations = stationCount(front - rear);
  for (int i = 0; i < loft.stations; ++i) {
    float z = rear + (front - rear) * static_cast<float>(i) / static_cast<float>(loft.stations - 1);
    float inset = cornerInset(shape.cornerRadius, std::min(front - z, z - rear));
    float top = smoothHeightAt(shape.sideLine, z) - inset * kCornerDropShare;
    float bottom = undersideAt(shape, z) + inset * kCornerLiftShare;
    std::vector<Vec2> ring = bodySection(shape.halfWidth - inset, bottom, top, shape.bevel);
    loft.around = static_cast<int>(ring.size());
    for (Vec2 p : ring) {
      loft.points.push_back({p.x, p.y, z});
    }
    loft.middles.push_back({0, (top + bottom) * 0.5f, z});
  }
  loft.computeNormals();
  auto shade = [&](Vec3 p, Vec3 n) { return occlusion(shape, p, n); };
  for (int i = 0; i + 1 < loft.stations; ++i) {
    for (int j = 0; j < loft.around; ++j) {
      emitQuad(paint, loft, i, j, shade);
    }
  }
  // Flat nose and tail faces close the ends.
  for (int end : {0, loft.stations - 1}) {
    Vec3 normal = end == 0 ? Vec3::back() : Vec3::forward();
    Vec3 middle = loft.middles[static_cast<std::size_t>(end)];
    std::uint32_t centre = paint.vertex(middle, normal, {0.5f, 0.5f}, shade(middle, normal));
    for (int j = 0; j < loft.around; ++j) {
      Vec3 a = loft.at(end, j);
      Vec3 b = loft.at(end, (j + 1) % loft.around);
      paint.triangle(centre, paint.vertex(a, normal, {a.x, a.y}, shade(a, normal)),
                     paint.vertex(b, normal, {b.x, b.y}, shade(b, normal)), normal);
    }
  }
}

// Where each part of the glasshouse's section runs, by index of its points.
constexpr int kGlassSidePoints = 3;
constexpr int kGlassArcSteps = 4;
constexpr int kGlassTopPoints = 3;
constexpr int kLeftArcStart = 1 + kGlassSidePoints;
constexpr int kTopStart = kLeftArcStart + kGlassArcSteps;
constexpr int kRightArcStart = kTopStart + kGlassTopPoints + 1;
constexpr int kRightSideStart = kRightArcStart + kGlassArcSteps;

std::vector<Vec2> glassSection(const CarBodyShape& shape, float base, float roof) {
  const float height = std::max(roof - base, 0.001f);
  const float wb = shape.halfWidth - shape.glassInset;
  const float wt = wb - shape.tumblehome * mathf::clamp01(height / kOcclusionReach);
  const float r = std::min({shape.roofBevel, height * 0.45f, wt * 0.5f});
  const float half = kPi * 0.5f;
  std::vector<Vec2> ring;
  ring.push_back({-wb, base});
  // The first point above the foot is low: the strip below it is the window sill.
  ring.push_back({-wb + (wb - wt) * 0.12f, base + (height - r) * 0.12f});
  between(ring, ring.back(), {-wt, roof - r}, kGlassSidePoints - 1);
  arc(ring, {-wt + r, roof - r}, r, 2 * half, half, kGlassArcSteps);
  between(ring, {-wt + r, roof}, {wt - r, roof}, kGlassTopPoints);
  arc(ring, {wt - r, roof - r}, r, half, 0, kGlassArcSteps);
  Vec2 sill{wb - (wb - wt) * 0.12f, base + (height - r) * 0.12f};
  between(ring, {wt, roof - r}, sill, kGlassSidePoints - 1);
  ring.push_back(sill);
  ring.push_back({wb, base});
  return ring;
}

bool nearPillar(const CarBodyShape& shape, float z) {
  return std::any_of(shape.pillars.begin(), shape.pillars.end(),
                     [z](float pillar) { return std::abs(z - pillar) < kPillarHalfWidth; });
}

void buildGlasshouse(const CarBodyShape& shape, MeshBuilder& paint, MeshBuilder& glass) {
  if (shape.roofLine.size() < 2) {
    return;
  }
  const float front = shape.roofLine.front().x;
  const float rear = shape.roofLine.back().x;
  Loft loft;
  loft.closed = false;
  loft.stations = stationCount(front - rear);
  std::vector<float> heights;
  std::vector<float> slopes;
  for (int i = 0; i < loft.stations; ++i) {
    float z = rear + (front - rear) * static_cast<float>(i) / static_cast<float>(loft.stations - 1);
    float base = smoothHeightAt(shape.sideLine, z) - kGlasshouseSink;
    float roof = std::max(smoothHeightAt(shape.roofLine, z), base + 0.001f);
    std::vector<Vec2> ring = glassSection(shape, base, roof);
    loft.around = static_cast<int>(ring.size());
    for (Vec2 p : ring) {
      loft.points.push_back({p.x, p.y, z});
    }
    loft.middles.push_back({0, base, z});
    heights.push_back(roof - base);
    float dz = 0.02f;
    slopes.push_back(
        std::abs(smoothHeightAt(shape.roofLine, z + dz) - smoothHeightAt(shape.roofLine, z - dz)) /
        (2 * dz));
  }
  loft.computeNormals();
  for (int i = 0; i + 1 < loft.stations; ++i) {
    float z = (loft.at(i, 0).z + loft.at(i + 1, 0).z) * 0.5f;
    float height =
        std::min(heights[static_cast<std::size_t>(i)], heights[static_cast<std::size_t>(i) + 1]);
    bool window = std::max(slopes[static_cast<std::size_t>(i)],
                           slopes[static_cast<std::size_t>(i) + 1]) > kWindowSlope;
    for (int j = 0; j + 1 < loft.around; ++j) {
      bool side = (j >= 1 && j < kLeftArcStart) || (j >= kRightSideStart && j < loft.around - 2);
      bool top = j >= kTopStart && j < kRightArcStart;
      bool isGlass = side ? height > kLowestSideWindow && !nearPillar(shape, z) : top && window;
      if (isGlass) {
        emitQuad(glass, loft, i, j, [&](Vec3, Vec3) { return shape.glassColor; });
      } else {
        emitQuad(paint, loft, i, j, [&](Vec3 p, Vec3 n) { return occlusion(shape, p, n); });
      }
    }
  }
}

// A lens set a little into a frame, on the front (`facing` +1) or rear (-1) face.
void addLamp(const CarBodyShape& shape, MeshBuilder& trim, const CarLamps& lamps, float faceZ,
             float facing) {
  constexpr float kDepth = 0.06f;
  constexpr float kFrame = 0.018f;
  constexpr float kStandOut = 0.012f;
  constexpr float kLensInset = 0.007f;
  for (float side : {-1.0f, 1.0f}) {
    float x = side * lamps.x;
    float outerFace = faceZ - facing * (faceSetBack(shape, x) - kStandOut);
    float centreZ = outerFace - facing * kDepth * 0.5f;
    float w = lamps.halfWidth;
    float h = lamps.halfHeight;
    trim.box({x, lamps.y, centreZ - facing * kLensInset}, {2 * w, 2 * h, kDepth}, lamps.color);
    trim.box({x, lamps.y + h + kFrame * 0.5f, centreZ}, {2 * w + 2 * kFrame, kFrame, kDepth},
             kBezelColor);
    trim.box({x, lamps.y - h - kFrame * 0.5f, centreZ}, {2 * w + 2 * kFrame, kFrame, kDepth},
             kBezelColor);
    trim.box({x - w - kFrame * 0.5f, lamps.y, centreZ}, {kFrame, 2 * h, kDepth}, kBezelColor);
    trim.box({x + w + kFrame * 0.5f, lamps.y, centreZ}, {kFrame, 2 * h, kDepth}, kBezelColor);
  }
}

// The dark inside of an arch over each wheel, seen in the gap above the tyre.
void addArchLiners(const CarBodyShape& shape, MeshBuilder& trim) {
  const float radius = shape.wheelRadius + shape.archGap * 0.9f;
  const float inner = shape.track - shape.tyreHalfWidth - 0.05f;
  const float outer = shape.halfWidth - 0.03f;
  for (float axle : {shape.frontAxle, shape.rearAxle}) {
    for (float side : {-1.0f, 1.0f}) {
      for (int s = 0; s < kArchSegments; ++s) {
        auto pointAt = [&](int step, float x) {
          float a = kPi * (-0.05f + 1.1f * static_cast<float>(step) / kArchSegments);
          return Vec3{side * x, shape.wheelY + std::sin(a) * radius, axle + std::cos(a) * radius};
        };
        Vec3 mid = (pointAt(s, inner) + pointAt(s + 1, inner)) * 0.5f;
        Vec3 towardWheel = Vec3{mid.x, shape.wheelY, axle} - mid;
        std::uint32_t a = trim.vertex(pointAt(s, inner), towardWheel, {0, 0}, kArchLinerColor);
        std::uint32_t b = trim.vertex(pointAt(s, outer), towardWheel, {1, 0}, kArchLinerColor);
        std::uint32_t c = trim.vertex(pointAt(s + 1, outer), towardWheel, {1, 1}, kArchLinerColor);
        std::uint32_t d = trim.vertex(pointAt(s + 1, inner), towardWheel, {0, 1}, kArchLinerColor);
        trim.quad(a, b, c, d, towardWheel);
      }
    }
  }
}

void buildTrim(const CarBodyShape& shape, MeshBuilder& trim) {
  const float front = shape.sideLine.front().x;
  const float rear = shape.sideLine.back().x;
  constexpr float kBumperDepth = 0.22f;
  constexpr float kBumperStandOut = 0.03f;
  const float bumperWidth = 2 * (shape.halfWidth - shape.cornerRadius * 0.35f);
  for (float end : {front, rear}) {
    float facing = end == front ? 1.0f : -1.0f;
    trim.roundedBox({0, shape.bumperY, end + facing * (kBumperStandOut - kBumperDepth * 0.5f)},
                    {bumperWidth, shape.bumperHeight, kBumperDepth}, 0.06f, 1, shape.trimColor);
  }
  // Plates: the front one on the bumper, the rear one on the tail above it.
  constexpr Vec3 kPlateSize{0.5f, 0.11f, 0.012f};
  trim.box({0, shape.bumperY, front + kBumperStandOut + kPlateSize.z * 0.5f}, kPlateSize,
           shape.plateColor);
  trim.box({0, shape.bumperY + shape.bumperHeight * 0.5f + kPlateSize.y * 0.5f + 0.04f,
            rear - kPlateSize.z * 0.5f},
           kPlateSize, shape.plateColor);
  addLamp(shape, trim, shape.headLamps, front, 1);
  addLamp(shape, trim, shape.tailLamps, rear, -1);
  // A grille between the headlamps, where there is room for one.
  float grilleHalf = shape.headLamps.x - shape.headLamps.halfWidth - 0.06f;
  if (grilleHalf > 0.1f) {
    trim.box({0, shape.headLamps.y - 0.01f, front + 0.006f},
             {2 * grilleHalf, 2 * shape.headLamps.halfHeight + 0.03f, 0.02f}, shape.trimColor);
  }
  addArchLiners(shape, trim);
  if (shape.withWheels) {
    for (float axle : {shape.frontAxle, shape.rearAxle}) {
      for (float side : {-1.0f, 1.0f}) {
        trim.wheel({side * shape.track, shape.wheelY, axle}, shape.wheelRadius, shape.tyreHalfWidth,
                   kParkedWheelSegments, side);
      }
    }
  }
}

}  // namespace

CarBodyMeshes makeCarBody(const CarBodyShape& shape) {
  MeshBuilder paint;
  MeshBuilder glass;
  MeshBuilder trim;
  if (shape.sideLine.size() >= 2) {
    buildLowerBody(shape, paint);
    buildGlasshouse(shape, paint, glass);
    buildTrim(shape, trim);
  }
  return {paint.build(), glass.build(), trim.build()};
}

}  // namespace platform
