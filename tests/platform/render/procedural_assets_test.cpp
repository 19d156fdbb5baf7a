/*
 * Checks the meshes, textures and materials that the program makes in code instead of loading from
 * files. One parameterised test puts every listed shape through the same checks of winding,
 * normals, bounds and, for closed shapes, volume. The texture tests sample single pixels to check
 * tone, transparency and tiling, and follow when a painted texture drops its pixels and paints
 * them again. The last test registers the built-in assets and loads them by name, since scenes
 * refer to them that way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/procedural_meshes.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

// Enclosed volume by the divergence theorem: positive only when every triangle faces out.
float enclosedVolume(const Mesh& mesh) {
  float volume = 0;
  const auto& v = mesh.vertices();
  const auto& i = mesh.indices();
  for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
    Vec3 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) / 6.
    // The corners {1,0,0}, {0,1,0}, {0,0,1} give 1/6. On a closed surface the parts outside the
    // shape cancel, so the position of the origin does not matter; on an open one the sum means
    // nothing.
    volume += Vec3::dot(a, Vec3::cross(b, c)) / 6.0f;
  }
  return volume;
}

// One row of the shape table: how to make the mesh and the measurements it must come out with.
struct MeshCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  Vec3 boundsMin;
  Vec3 boundsMax;
  float volume;  // negative: the mesh is not closed
};

class ProceduralMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ProceduralMeshTest, TrianglesFaceTheirNormalsAndTheMeshFillsItsBox) {
  const MeshCase& c = GetParam();
  std::shared_ptr<Mesh> mesh = c.make();
  ASSERT_GT(mesh->triangleCount(), 0u);
  const auto& v = mesh->vertices();
  const auto& i = mesh->indices();
  for (std::size_t t = 0; t < i.size(); t += 3) {
    // Stops the test at an index out of range, because the lines below use the indices to read
    // vertices.
    ASSERT_LT(std::max({i[t], i[t + 1], i[t + 2]}), v.size());
    Vec3 a = v[i[t]].position, b = v[i[t + 1]].position, cc = v[i[t + 2]].position;
    Vec3 face = Vec3::cross(b - a, cc - a);
    Vec3 normals = v[i[t]].normal + v[i[t + 1]].normal + v[i[t + 2]].normal;
    // Zero is allowed, so triangles without area pass, such as those where a ring closes to a
    // point.
    EXPECT_GE(Vec3::dot(face, normals), 0) << "triangle " << t / 3 << " faces inwards";
  }
  for (const Vertex& vertex : v) {
    // Normals must have unit length, since lighting takes them as directions.
    EXPECT_NEAR(vertex.normal.length(), 1, 1e-4f);
  }
  EXPECT_NEAR(mesh->boundsMin().x, c.boundsMin.x, 1e-3f);
  EXPECT_NEAR(mesh->boundsMin().y, c.boundsMin.y, 1e-3f);
  EXPECT_NEAR(mesh->boundsMin().z, c.boundsMin.z, 1e-3f);
  EXPECT_NEAR(mesh->boundsMax().x, c.boundsMax.x, 1e-3f);
  EXPECT_NEAR(mesh->boundsMax().y, c.boundsMax.y, 1e-3f);
  EXPECT_NEAR(mesh->boundsMax().z, c.boundsMax.z, 1e-3f);
  // Open shapes carry -1 and skip this. The 3 % allowance leaves room for round shapes made of
  // flat sides.
  if (c.volume > 0) {
    EXPECT_NEAR(enclosedVolume(*mesh), c.volume, c.volume * 0.03f);
  }
}

// π r² h with radius 0.5 and height 1, about 0.785. A prism of 64 flat sides inside that circle
// holds about 0.784, well within the allowance.
const float kCylinderVolume = kPi * 0.25f;

// The rounded box's volume is an inner cube, six slabs, twelve quarter cylinders and eight sphere
// corners: 0.512 + 0.384 + 0.0754 + 0.0042 = 0.9756. A cone holds a third of the cylinder around
// it. The function at the end names each test after its shape, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ProceduralMeshTest,
    ::testing::Values(
        MeshCase{"Box", makeBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
        // Rounding a unit cube's edges to 0.1 takes off about 2.4 % of it.
        MeshCase{"RoundedBox",
                 [] { return makeRoundedBox(0.1f); },
                 {-0.5f, -0.5f, -0.5f},
                 {0.5f, 0.5f, 0.5f},
                 0.9756f},
        MeshCase{"Cylinder",
                 [] { return makeCylinder(64); },
                 {-0.5f, -0.5f, -0.5f},
                 {0.5f, 0.5f, 0.5f},
                 kCylinderVolume},
        MeshCase{"Cone",
                 [] { return makeCone(64); },
                 {-0.5f, -0.5f, -0.5f},
                 {0.5f, 0.5f, 0.5f},
                 kCylinderVolume / 3},
        MeshCase{
            "Wheel", [] { return makeWheel(); }, {-0.15f, -0.5f, -0.5f}, {0.15f, 0.5f, 0.5f}, -1},
        MeshCase{"Plane", makePlane, {-5, 0, -5}, {5, 0, 5}, -1},
        MeshCase{"Quad", makeQuad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, -1}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param.name); });

// The shared test would also pass a flat shape whose winding and normals were both turned round,
// and its bounds would be the same. So the facing direction is checked here.
TEST(ProceduralMeshTest, FlatShapesFaceTheWayTheySay) {
  EXPECT_EQ(makePlane()->vertices().front().normal, Vec3::up());
  EXPECT_EQ(makeQuad()->vertices().front().normal, Vec3::back());
}

TEST(ProceduralMeshTest, WheelShowsADarkTyreAroundALightRim) {
  auto wheel = makeWheel();
  float darkest = 1;
  float lightest = 0;
  for (const Vertex& v : wheel->vertices()) {
    // The wheel's axle lies along x, as its bounds show with 0.15 in x against 0.5 in y and z, so
    // the distance from the axle uses y and z.
    float radius = std::hypot(v.position.y, v.position.z);
    if (radius > 0.45f) {
      darkest = std::min(darkest, v.color.r);
      EXPECT_LT(v.color.r, 0.2f) << "tread must be tyre-coloured";
    }
    lightest = std::max(lightest, v.color.r);
  }
  // Vertices beyond 0.45 have to be darker than 0.2, so a value this light can come only from the
  // rim inside them.
  EXPECT_GT(lightest, 0.6f);
}

TEST(ProceduralTextureTest, AsphaltTilesWithoutASeam) {
  auto asphalt = makeAsphaltTexture(128);
  // Neighbouring columns differ by grit alone; the wrap from the last to the first must too.
  float wrapStep = 0;
  float innerStep = 0;
  for (int y = 0; y < 128; ++y) {
    wrapStep += std::fabs(asphalt->pixel(127, y).r - asphalt->pixel(0, y).r);
    innerStep += std::fabs(asphalt->pixel(63, y).r - asphalt->pixel(64, y).r);
  }
  // Both sums run over 128 rows. The added 1.0 allows about 0.008 a row, which keeps the check
  // from failing by chance when the inner columns hardly differ.
  EXPECT_LT(wrapStep, innerStep * 1.5f + 1.0f);
  Color middle = asphalt->pixel(64, 64);
  EXPECT_GT(middle.r, 0.1f);
  EXPECT_LT(middle.r, 0.5f);
  EXPECT_NEAR(middle.r, middle.b, 0.05f);  // grey
}

TEST(ProceduralTextureTest, PaintAndSpotAreOpaqueWherePaintedAndClearElsewhere) {
  auto line = makePaintedLineTexture(32, 64);
  // Column 0 is the edge of the 32 wide texture and must be clear; column 16 is its middle and
  // must be painted.
  EXPECT_LT(line->pixel(0, 10).a, 0.05f);
  EXPECT_GT(line->pixel(16, 10).a, 0.6f);
  EXPECT_GT(line->pixel(16, 10).r, 0.8f);

  auto spot = makeParkingSpotTexture(128, 256);
  EXPECT_GT(spot->pixel(2, 128).a, 0.95f);  // the frame
  EXPECT_LT(spot->pixel(64, 128).a, 0.6f);  // the tinted floor
  EXPECT_GT(spot->pixel(2, 128).r, 0.8f);
}

// A colour painted over the grain keeps its tone; the shadow under a car darkens only there.
TEST(ProceduralTextureTest, GrainIsNearWhiteAndTheContactShadowFadesToItsEdges) {
  auto grain = makeGroundDetailTexture(64);
  float darkest = 1, lightest = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      darkest = std::min(darkest, grain->pixel(x, y).r);
      lightest = std::max(lightest, grain->pixel(x, y).r);
    }
  }
  EXPECT_GT(darkest, 0.65f);
  EXPECT_GT(lightest - darkest, 0.1f) << "a grain, not a flat grey";

  auto shadow = makeContactShadowTexture(64);
  EXPECT_GT(shadow->pixel(32, 32).a, 0.5f);
  EXPECT_LT(shadow->pixel(32, 32).r, 0.01f);
  EXPECT_LT(shadow->pixel(0, 32).a, 0.05f);
  EXPECT_LT(shadow->pixel(32, 63).a, 0.05f);
  // Sixteen pixels in from the left edge must be darker than four pixels in, so the shadow fades
  // gradually instead of ending in a step.
  EXPECT_GT(shadow->pixel(16, 32).a, shadow->pixel(4, 32).a);
}

// Once on the graphics card a painted picture keeps no copy of its own; read again, it is
// painted again, the same. Pixels drawn on after the painting are the only copy, so they stay.
TEST(ProceduralTextureTest, APaintedPictureLetsGoOfItsPixelsUnlessDrawnOn) {
  const Color red{1, 0, 0, 1};
  const Color green{0, 1, 0, 1};
  int paintings = 0;
  // The painter is stored, not run, and it counts its runs so the test can tell a kept picture
  // from one painted again.
  Texture painted(4, 2, [&](Texture& picture) {
    ++paintings;
    picture.setPixel(1, 1, red);
  });
  painted.releasePaintedPixels();
  EXPECT_EQ(paintings, 0) << "nothing to let go of before the first painting";
  // The first read runs the painter. The release that follows drops the pixels, and the next read
  // paints them a second time, hence the count of two.
  EXPECT_EQ(painted.pixel(1, 1).r, 1.0f);
  painted.releasePaintedPixels();
  EXPECT_FALSE(painted.holdsPixels());
  EXPECT_EQ(painted.pixel(1, 1).r, 1.0f);
  EXPECT_EQ(paintings, 2);

  // This pixel does not come from the painter, so painting again would lose it. From here on a
  // release must leave the pixels alone, and the count stays at two.
  painted.setPixel(0, 0, green);
  painted.releasePaintedPixels();
  ASSERT_TRUE(painted.holdsPixels());
  EXPECT_EQ(painted.pixel(0, 0).g, 1.0f);
  EXPECT_EQ(paintings, 2);

  Texture filled(2, 2, green);
  filled.releasePaintedPixels();
  EXPECT_TRUE(filled.holdsPixels()) << "a picture with no painter has no other copy";
}

TEST(BuiltInAssetsTest, ScenesFindEveryBuiltInByName) {
  registerBuiltInRenderAssets();
  registerBuiltInRenderAssets();  // twice is harmless
  using namespace built_in;
  for (std::string_view name :
       {kBoxMesh, kRoundedBoxMesh, kCylinderMesh, kConeMesh, kWheelMesh, kPlaneMesh, kQuadMesh}) {
    auto mesh = AssetLibrary::load<Mesh>(name);
    ASSERT_TRUE(mesh) << name;
    // The mesh carries the name it is registered under, so it can be traced back to its library
    // entry.
    EXPECT_EQ(mesh->name(), name);
  }
  for (std::string_view name : {kAsphaltTexture, kPaintedLineTexture, kParkingSpotTexture,
                                kGroundDetailTexture, kConcreteTexture, kContactShadowTexture}) {
    EXPECT_TRUE(AssetLibrary::load<Texture>(name)) << name;
  }
  for (std::string_view name :
       {kDefaultMaterial, kAsphaltMaterial, kPaintedLineMaterial, kParkingSpotMaterial,
        kGroundMaterial, kConcreteMaterial, kContactShadowMaterial, kUnlitMaterial}) {
    EXPECT_TRUE(AssetLibrary::load<Material>(name)) << name;
  }
  // Compares pointers: the material uses the library's own texture, not a second copy of it.
  EXPECT_EQ(AssetLibrary::load<Material>(kAsphaltMaterial)->mainTexture,
            AssetLibrary::load<Texture>(kAsphaltTexture));
  EXPECT_TRUE(AssetLibrary::load<Material>(kParkingSpotMaterial)->transparent);
  EXPECT_TRUE(AssetLibrary::load<Material>(kUnlitMaterial)->unlit);
  EXPECT_TRUE(AssetLibrary::load<Material>(kContactShadowMaterial)->transparent);
}

}  // namespace
}  // namespace platform
