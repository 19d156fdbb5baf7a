// Car bodies built from a side view: the shape a small saloon's measurements give, checked
// where a person would look: arches clear of the wheels, the glass above the belt, darker
// paint underneath than on top, and wheels only when asked for.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/car_body_mesh.h"

namespace platform {
namespace {

// Side and roof points are {z, y} pairs running from z 2.1 back to z -2.1. The roof line starts
// and ends on points of the side line, {0.9, 0.93} and {-1.3, 0.96}, so the two outlines meet. The
// tests repeat these numbers as literals, such as 2.1 and 1.37, so change them together.
CarBodyShape saloon() {
  CarBodyShape s;
  s.sideLine = {{2.1f, 0.7f}, {2.0f, 0.82f}, {0.9f, 0.93f}, {-1.3f, 0.96f}, {-2.1f, 0.8f}};
  s.roofLine = {{0.9f, 0.93f}, {0.2f, 1.36f}, {-0.8f, 1.37f}, {-1.3f, 0.96f}};
  s.pillars = {-0.3f};
  return s;
}

float shade(const Vertex& v) {
  return (v.color.r + v.color.g + v.color.b) / 3;
}

// The cross product of two edges gives the side a triangle is wound to face. A negative dot
// product with the sum of its corner normals means winding and shading disagree. A triangle
// without area gives 0 and is not counted.
void expectTrianglesFaceTheirNormals(const Mesh& mesh, const char* part) {
  const auto& v = mesh.vertices();
  const auto& i = mesh.indices();
  int inwards = 0;
  for (std::size_t t = 0; t < i.size(); t += 3) {
    Vec3 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
    Vec3 normals = v[i[t]].normal + v[i[t + 1]].normal + v[i[t + 2]].normal;
    inwards += Vec3::dot(Vec3::cross(b - a, c - a), normals) < 0 ? 1 : 0;
  }
  EXPECT_EQ(inwards, 0) << part;
}

TEST(CarBodyMeshTest, BodyGlassAndTrimFaceOutwardsWithinTheCarsMeasurements) {
  CarBodyShape shape = saloon();
  CarBodyMeshes car = makeCarBody(shape);
  for (auto [part, mesh] : {std::pair{"paint", car.paint}, std::pair{"glass", car.glass},
                            std::pair{"trim", car.trim}}) {
    ASSERT_GT(mesh->triangleCount(), 0u) << part;
    expectTrianglesFaceTheirNormals(*mesh, part);
  }
  EXPECT_NEAR(car.paint->boundsMax().z, 2.1f, 0.01f);
  EXPECT_NEAR(car.paint->boundsMin().z, -2.1f, 0.01f);
  EXPECT_NEAR(car.paint->boundsMin().y, shape.sill, 0.01f);
  EXPECT_NEAR(car.paint->boundsMax().y, 1.37f, 0.03f);
  EXPECT_LT(car.paint->boundsMax().x, shape.halfWidth * 1.03f);
  EXPECT_GT(car.paint->boundsMax().x, shape.halfWidth * 0.98f);
  std::size_t triangles =
      car.paint->triangleCount() + car.glass->triangleCount() + car.trim->triangleCount();
  EXPECT_GT(triangles, 2000u);
  EXPECT_LT(triangles, 5000u);
}

TEST(CarBodyMeshTest, ArchesLeaveRoomForTheWheelsAndAreShadedInside) {
  CarBodyShape shape = saloon();
  CarBodyMeshes car = makeCarBody(shape);
  int inWheel = 0;
  int nearArch = 0;
  float archShade = 0;
  for (const Vertex& v : car.paint->vertices()) {
    for (float axle : {shape.frontAxle, shape.rearAxle}) {
      // Distance is measured in the side view, ignoring x, so the wheel's circle must be free of
      // paint across the whole width of the car.
      float fromCentre = Vec2::distance({v.position.z, v.position.y}, {axle, shape.wheelY});
      inWheel += fromCentre < shape.wheelRadius + shape.archGap * 0.5f ? 1 : 0;
      if (fromCentre < shape.wheelRadius + shape.archGap + 0.03f) {
        ++nearArch;
        archShade += shade(v);
      }
    }
  }
  EXPECT_EQ(inWheel, 0) << "paint inside a wheel's circle";
  // This must stop the test when nothing was found, because the next line divides by the count.
  ASSERT_GT(nearArch, 0);
  EXPECT_LT(archShade / static_cast<float>(nearArch), 0.6f);
}

TEST(CarBodyMeshTest, GlassSitsAboveTheBeltAndTheRoofIsLighterThanTheUnderside) {
  CarBodyShape shape = saloon();
  CarBodyMeshes car = makeCarBody(shape);
  for (const Vertex& v : car.glass->vertices()) {
    // The lowest point where roof and side lines meet is at 0.93, so 0.9 leaves a small margin
    // below the belt.
    ASSERT_GT(v.position.y, 0.9f);
    EXPECT_LT(shade(v), 0.2f) << "glass is dark";
  }
  // The starting values are the failing ends: if no vertex matches, roof stays 0 and under stays
  // 1, and both checks below fail.
  float roof = 0, under = 1;
  for (const Vertex& v : car.paint->vertices()) {
    // The side line rises no higher than 0.96, so an upward normal above 1.3 picks out the roof
    // and leaves out bonnet and boot.
    if (v.normal.y > 0.9f && v.position.y > 1.3f) {
      roof = std::max(roof, shade(v));
    }
    if (v.normal.y < -0.9f) {
      under = std::min(under, shade(v));
    }
  }
  EXPECT_GT(roof, 0.9f);
  EXPECT_LT(under, 0.3f);
}

TEST(CarBodyMeshTest, ParkedCarsCarryDarkTyresUnderTheirArches) {
  CarBodyShape shape = saloon();
  CarBodyMeshes bare = makeCarBody(shape);
  shape.withWheels = true;
  CarBodyMeshes parked = makeCarBody(shape);
  auto tyreVerticesAtGround = [&](const Mesh& mesh) {
    int found = 0;
    for (const Vertex& v : mesh.vertices()) {
      found += v.position.y < 0.05f && shade(v) < 0.1f ? 1 : 0;
    }
    return found;
  };
  // The bare car has no dark trim near the ground, so whatever is counted on the parked one comes
  // from its wheels.
  EXPECT_EQ(tyreVerticesAtGround(*bare.trim), 0);
  EXPECT_GT(tyreVerticesAtGround(*parked.trim), 4 * 4);
  EXPECT_NEAR(parked.trim->boundsMin().y, 0, 0.01f);
}

}  // namespace
}  // namespace platform
