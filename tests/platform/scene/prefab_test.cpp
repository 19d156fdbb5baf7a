// Prefab instances in scene files, with their overrides, and prefabs built at run time.

#include "platform/scene/prefab.h"
#include "scene_test_components.h"

namespace scene_test {
namespace {

class PrefabTest : public SceneTest {
 protected:
  // Goes through componentAt, which throws when the object or its Peer is absent, so a mistyped
  // path fails with a message instead of dereferencing null.
  Peer& peer(std::string_view path) { return componentAt<Peer>(path); }
};

TEST_F(PrefabTest, AnInstanceWithoutOverridesIsThePrefabWithItsOwnReferences) {
  ASSERT_TRUE(engine.loadSceneNow("Parking"));
  SceneObject& plain = *findIncludingInactive("Plain");
  EXPECT_EQ(plain.tag(), "Vehicle");
  EXPECT_EQ(plain.layer(), 10);
  EXPECT_EQ(peer("Plain").Number, 1);
  // "./" paths reach into this copy, not into the other instance of the same prefab.
  EXPECT_EQ(peer("Plain").other.get(), &peer("Plain/Body/Engine"));
  EXPECT_EQ(peer("Plain/Body/Engine").other.get(), &peer("Plain/Body/FrontWheel"));
  // The wheel is a prefab inside the car; the car's file overrides its rim.
  SceneObject& wheel = *findIncludingInactive("Plain/Body/FrontWheel");
  EXPECT_EQ(wheel.tag(), "Wheel");
  EXPECT_EQ(wheel.transform().localPosition(), Vec3(1, 0, 2));
  EXPECT_EQ(peer("Plain/Body/FrontWheel/Rim").Number, 6);
  EXPECT_EQ(peer("Plain/Body/FrontWheel/Rim").other.get(), &peer("Plain/Body/FrontWheel"));
  EXPECT_EQ(findIncludingInactive("Plain/Body")->transform().localPosition(), Vec3(0, 1, 0));
}

TEST_F(PrefabTest, OverridesChangeOnlyTheirInstance) {
  ASSERT_TRUE(engine.loadSceneNow("Parking"));
  SceneObject& tuned = *findIncludingInactive("Tuned");
  EXPECT_EQ(tuned.tag(), "Player");
  EXPECT_EQ(tuned.layer(), 10);
  EXPECT_EQ(tuned.transform().position(), Vec3(5, 0, 0));
  EXPECT_FALSE(peer("Tuned").enabled());
  EXPECT_FALSE(peer("Tuned").other);
  EXPECT_EQ(peer("Tuned/Body/Engine").Number, 20);
  // An override may also point out of the instance: this one lands on the scene's own root object
  // "Spot".
  EXPECT_EQ(peer("Tuned/Body/Engine").other.get(), &peer("Spot"));
  // The scene's override of the rim wins over the car file's own.
  EXPECT_EQ(peer("Tuned/Body/FrontWheel/Rim").Number, 60);
  // The same object has a height of 1 in "Plain", so the 2 here can come from nowhere but the
  // override.
  EXPECT_EQ(findIncludingInactive("Tuned/Body")->transform().localPosition(), Vec3(0, 2, 0));
  EXPECT_FALSE(findIncludingInactive("Tuned/Body/FrontWheel")->activeSelf());
  EXPECT_NE(tuned.getComponent<Recorder>(), nullptr);
  EXPECT_EQ(peer("Tuned/Trailer").other.get(), &peer("Tuned/Body/Engine"));

  // "Plain" is read again with both instances in the scene. Had an override been written into the
  // shared prefab, the engine's number here would be 20 rather than 2.
  EXPECT_TRUE(peer("Plain").enabled());
  EXPECT_EQ(peer("Plain/Body/Engine").Number, 2);
  EXPECT_TRUE(findIncludingInactive("Plain/Body/FrontWheel")->activeSelf());
}

TEST_F(PrefabTest, APrefabBuiltAtRunTimeIsCreatedWhenInstantiateReturns) {
  std::shared_ptr<Prefab> car = AssetLibrary::load<Prefab>("Car");
  ASSERT_NE(car, nullptr);
  SceneObject& garage = engine.createObject("Garage");
  // The parent stands away from the origin so that world and local positions differ in the checks
  // below.
  garage.transform().setPosition({0, 0, 10});

  // The position given is a world position: a local one would put the copy at (3, 0, 10) under
  // this parent. The second call gives none and ends up where the garage is.
  SceneObject* first = instantiate(*car, &garage.transform(), {3, 0, 0}, Quat::euler(0, 180, 0));
  SceneObject* second = instantiate(*car, &garage.transform());

  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->parent(), &garage);
  EXPECT_EQ(first->transform().position(), Vec3(3, 0, 0));
  // Compared as an angle with a tolerance, because converting and combining rotations rounds the
  // components.
  EXPECT_LT(Quat::angle(first->transform().rotation(), Quat::euler(0, 180, 0)), 0.01f);
  EXPECT_EQ(second->transform().position(), Vec3(0, 0, 10));
  Peer& root = *first->getComponent<Peer>();
  // No frame has run yet, so awake() must have happened inside instantiate(). The 2 is the
  // engine's number; a reference resolved after awake() would have left seenOtherNumber at -1.
  EXPECT_TRUE(root.awoken);
  EXPECT_EQ(root.seenOtherNumber, 2);
  EXPECT_EQ(root.other.get(),
            first->transform().find("Body/Engine")->sceneObject().getComponent<Peer>());
  // Each copy resolves "./" paths within itself, so the two roots must not share one engine.
  EXPECT_NE(second->getComponent<Peer>()->other.get(), root.other.get());
}

TEST_F(PrefabTest, APrefabThatCannotBeBuiltLeavesNothingAndOneLine) {
  // The text is well formed, so parsing succeeds. The reference to "./Leg", which no child is
  // called, is looked up only when the prefab is built.
  std::shared_ptr<Prefab> bad = Prefab::fromText(
      R"({"name": "Bad", "components": [{"type": "Recorder"}],
          "children": [{"name": "Arm", "components": [{"type": "Peer", "fields": {"other": "./Leg"}}]}]})",
      "Bad.json");
  ASSERT_NE(bad, nullptr);
  SceneObject& holder = engine.createObject("Holder");
  // Counted after the holder is made, so the later comparison covers just what the failed build
  // might leave behind.
  std::size_t objects = engine.objectCount();

  EXPECT_EQ(instantiate(*bad, &holder.transform()), nullptr);

  EXPECT_EQ(errorLines(), std::vector<std::string>{
                              "Bad.json: Holder/Bad/Arm: field \"other\" of Peer: no object at "
                              "\"./Leg\" in prefab \"Bad\""});
  EXPECT_EQ(engine.objectCount(), objects);
  EXPECT_EQ(holder.transform().childCount(), 0);
  // The root's Recorder is valid in itself. Its count of zero shows that the build is given up
  // before any awake() runs, not undone afterwards.
  EXPECT_EQ(Recorder::awakes.get(), 0);
}

TEST_F(PrefabTest, AMissingPrefabAssetLeavesOneLine) {
  EXPECT_EQ(AssetLibrary::load<Prefab>("Nope"), nullptr);
  EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace
}  // namespace scene_test
