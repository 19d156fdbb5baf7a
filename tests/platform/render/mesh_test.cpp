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

}  // namespace
}  // namespace platform
