// A mesh's bounds, found lazily, follow vertices rewritten in place as they were asked for.

#include "platform/render/mesh.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

Vertex at(Vec3 position) {
  Vertex vertex;
  vertex.position = position;
  return vertex;
}

TEST(MeshTest, BoundsFollowVerticesRewrittenInPlace) {
  Mesh mesh;
  mesh.setGeometry({at({0, 0, 0}), at({2, 0, 0}), at({0, 4, 0})}, {0, 1, 2});
  EXPECT_EQ(mesh.boundsMax().x, 2);
  EXPECT_EQ(mesh.boundsCentre().y, 2);
  const unsigned asked = mesh.version();

  mesh.editVertices()[1].position = {-6, 0, 0};
  mesh.verticesChanged();
  EXPECT_GT(mesh.version(), asked) << "the GPU copy is stale";
  EXPECT_EQ(mesh.boundsMin().x, -6);
  EXPECT_EQ(mesh.boundsMax().x, 0);
  EXPECT_FLOAT_EQ(mesh.boundsRadius(), Vec3::distance({0, 4, 0}, {-3, 2, 0}));

  mesh.setGeometry({}, {});
  EXPECT_EQ(mesh.boundsRadius(), 0);
  EXPECT_EQ(mesh.boundsCentre(), Vec3::zero());
}

// A mesh built when wanted is built once, by whichever look at its geometry comes first, and
// never when its geometry is set outright before anything looked.
TEST(MeshTest, AMeshBuiltWhenWantedIsBuiltOnceByTheFirstLook) {
  struct Look {
    const char* name;
    void (*look)(Mesh& mesh);
  };
  const Look looks[] = {
      {"vertices", [](Mesh& mesh) { EXPECT_EQ(mesh.vertices().size(), 3u); }},
      {"indices", [](Mesh& mesh) { EXPECT_EQ(mesh.indices().size(), 3u); }},
      {"triangles", [](Mesh& mesh) { EXPECT_EQ(mesh.triangleCount(), 1u); }},
      {"bounds", [](Mesh& mesh) { EXPECT_EQ(mesh.boundsMax().y, 4); }},
      {"editing", [](Mesh& mesh) { EXPECT_EQ(mesh.editVertices().size(), 3u); }},
      {"appending",
       [](Mesh& mesh) {
         // Onto the built geometry, each time it is looked with.
         mesh.append({at({9, 9, 9})}, {0, 0, 0});
         EXPECT_GE(mesh.vertices().size(), 4u);
         EXPECT_EQ(mesh.vertices()[2].position.y, 4);
       }},
  };
  for (const Look& look : looks) {
    Mesh mesh;
    int builds = 0;
    mesh.buildWhenWanted([&builds](Mesh& built) {
      ++builds;
      built.setGeometry({at({0, 0, 0}), at({2, 0, 0}), at({0, 4, 0})}, {0, 1, 2});
    });
    EXPECT_EQ(builds, 0) << look.name;
    look.look(mesh);
    look.look(mesh);
    EXPECT_EQ(builds, 1) << look.name;
  }

  Mesh replaced;
  bool built = false;
  replaced.buildWhenWanted([&built](Mesh&) { built = true; });
  replaced.setGeometry({at({1, 1, 1})}, {0, 0, 0});
  EXPECT_EQ(replaced.vertices().size(), 1u);
  EXPECT_FALSE(built);
}

}  // namespace
}  // namespace platform
