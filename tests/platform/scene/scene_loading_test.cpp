// Loading scenes by name: when it happens, what survives it, and the active scene's name.

#include "scene_test_components.h"

namespace scene_test {
namespace {

using SceneLoadingTest = SceneTest;

TEST_F(SceneLoadingTest, ALoadAskedForDuringAFrameHappensAfterThatFrame) {
  ASSERT_TRUE(engine.loadSceneNow("First"));
  EXPECT_EQ(engine.activeSceneName(), "First");

  engine.runFrame();  // the switcher asks for "Second" in its update

  // Set by the switcher's lateUpdate(), which runs after the request in the same frame and still
  // finds an object of the old scene.
  EXPECT_TRUE(SceneSwitcher::oldSceneSeenAfterRequest.get());
  EXPECT_EQ(engine.activeSceneName(), "Second");
  EXPECT_EQ(findIncludingInactive("OnlyInFirst"), nullptr);
  ASSERT_NE(engine.find("OnlyInSecond"), nullptr);
  // The new scene's objects are created at the load, after the frame's updates are over. So
  // awake() has run once and update() not yet; the next frame brings the first update.
  EXPECT_EQ(Recorder::awakes.get(), 1);
  EXPECT_EQ(Recorder::updates.get(), 0);
  engine.runFrame();
  EXPECT_EQ(Recorder::updates.get(), 1);
}

TEST_F(SceneLoadingTest, AKeptSingletonSurvivesWithItsValuesAndALaterCopyRemovesItself) {
  ASSERT_TRUE(engine.loadSceneNow("Kept"));
  engine.runFrame();
  KeptSingleton* original = KeptSingleton::instance.get().get();
  ASSERT_NE(original, nullptr);
  original->Value = 42;
  original->transform().setPosition({1, 2, 3});
  SceneObject* oldFloor = engine.find("Floor");

  engine.loadScene("Kept");
  engine.runFrame();

  // Two creations show that the copy really was built and ran awake(). The static reference and
  // the changed values must still be the original's.
  EXPECT_EQ(KeptSingleton::created.get(), 2);
  EXPECT_EQ(KeptSingleton::instance.get().get(), original);
  EXPECT_EQ(original->Value, 42);
  EXPECT_EQ(original->transform().position(), Vec3(1, 2, 3));
  // The floor isn't kept, so the load replaces it with a new object.
  EXPECT_NE(engine.find("Floor"), oldFloor);
  EXPECT_EQ(engine.find("Manager"), &original->sceneObject());

  engine.runFrame();  // the copy's object is removed at the end of this frame
  int managers = 0;
  // Counts the roots because find() returns a single object and could not reveal a second
  // "Manager".
  for (SceneObject* root : engine.rootObjects()) {
    managers += root->name() == "Manager";
  }
  EXPECT_EQ(managers, 1);
  // One update for each of the three frames run, all from the original. An update of the copy in
  // the last frame would make it 4.
  EXPECT_EQ(KeptSingleton::updates.get(), 3);  // the copy never ran
  EXPECT_EQ(engine.activeSceneName(), "Kept");
}

TEST_F(SceneLoadingTest, AMissingSceneLeavesOneLineAndKeepsTheActiveName) {
  ASSERT_TRUE(engine.loadSceneNow("Second"));
  // Drops lines logged so far, so that the comparison below sees just the failed load.
  Log::clear();
  EXPECT_FALSE(engine.loadSceneNow("Nowhere"));
  std::string file = (fixtures() / "scenes/Nowhere.json").string();
  EXPECT_EQ(errorLines(),
            std::vector<std::string>{file + ": cannot be read (No such file or directory)"});
  EXPECT_EQ(engine.activeSceneName(), "Second");
}

}  // namespace
}  // namespace scene_test
