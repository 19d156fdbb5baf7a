// Configured fields, object attributes and references, read from scene files.

#include <cmath>
#include <functional>

#include "scene_test_components.h"

namespace scene_test {
namespace {

// Absolute tolerance for values that went through trigonometry or multiplication. It suits the
// small numbers used here; a NaN compares as not near.
bool near(float a, float b) {
  return std::fabs(a - b) < 1e-4f;
}
// The inner calls pick the float overload, so each axis must be within the tolerance by itself.
bool near(Vec3 a, Vec3 b) {
  return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

class SceneFieldsTest : public SceneTest {
 protected:
  // Loads the file straight through the loader, not by scene name. Both pointers are set only
  // after a successful load, and each test has to call this before using them. The accelerator
  // starts inactive, hence the lookup that includes inactive objects.
  void loadFieldKinds() {
    ASSERT_TRUE(loader.loadFile(engine, fixtures() / "scenes/FieldKinds.json"));
    holder = &componentAt<FieldKinds>("Holder");
    accelerator = findIncludingInactive("Canvas/Controls/Accelerator");
  }
  FieldKinds* holder = nullptr;
  SceneObject* accelerator = nullptr;
};

// One row of the table: the field's name for the failure message, and a check that also gets the
// accelerator, since several references in the file lead to it or its parents.
struct FieldCase {
  const char* field;
  std::function<bool(const FieldKinds&, SceneObject& accelerator)> holds;
};

TEST_F(SceneFieldsTest, EveryFieldKindIsReadFromTheFile) {
  loadFieldKinds();
  ASSERT_NE(accelerator, nullptr);
  const Quat yaw90 = Quat::euler(0, 90, 0);
  // The lambdas are generic, so "a" has a dependent type and its getComponent calls need the
  // "template" keyword. A new field kind needs a row here, a member in FieldKinds and a line in
  // its describeFields.
  const std::vector<FieldCase> cases = {
      {"flag", [](auto& f, auto&) { return f.flag; }},
      {"whole", [](auto& f, auto&) { return f.whole == -7; }},
      {"number", [](auto& f, auto&) { return f.number == 2.5f; }},
      {"text", [](auto& f, auto&) { return f.text == "Level 8"; }},
      {"pair", [](auto& f, auto&) { return f.pair == Vec2(1, 2); }},
      {"vector", [](auto& f, auto&) { return f.vector == Vec3(1, 2, 3); }},
      {"turn", [&](auto& f, auto&) { return Quat::angle(f.turn, yaw90) < 0.01f; }},
      {"colour", [](auto& f, auto&) { return f.colour == Color(0.5f, 0.25f, 1, 0.5f); }},
      {"hexColour",
       [](auto& f, auto&) {
         // The alpha comes from one byte, and 128 / 255 is about 0.50196, which has no exact
         // float; red and green are at the ends of the range and compare exactly.
         return f.hexColour.r == 1 && f.hexColour.g == 0 && near(f.hexColour.a, 128 / 255.0f);
       }},
      {"mode", [](auto& f, auto&) { return f.mode == FieldKinds::Mode::tilt; }},
      {"object", [](auto& f, auto& a) { return f.object.get() == &a; }},
      {"place", [](auto& f, auto& a) { return f.place.get() == a.transform().parent(); }},
      {"peer", [](auto& f, auto& a) { return f.peer.get() == a.template getComponent<Peer>(); }},
      {"typedPeer",
       [](auto& f, auto& a) { return f.typedPeer.get() == a.template getComponent<Peer>(); }},
      {"sound", [](auto& f, auto&) { return f.sound && f.sound->name() == "horn"; }},
      {"plainSound", [](auto& f, auto&) { return f.plainSound && f.plainSound->name() == "beep"; }},
      {"numbers",
       [](auto& f, auto&) {
         return f.numbers == std::vector<float>{1, 2.5f, 3};
       }},
      {"texts",
       [](auto& f, auto&) {
         return f.texts == std::vector<std::string>{"left", "right"};
       }},
      {"objects",
       [](auto& f, auto& a) {
         // The middle entry is an empty reference. It has to keep its place in the list, or the
         // third entry would move to index 1.
         return f.objects.size() == 3 && f.objects[0]->name() == "Canvas" && !f.objects[1] &&
                f.objects[2].get() == a.parent();
       }},
      {"grid",
       [](auto& f, auto&) {
         // The empty inner list must survive as a row of its own, giving three rows and not two.
         return f.grid == std::vector<std::vector<int>>{{1, 2}, {}, {3}};
       }},
      {"onPress", [](auto& f, auto&) { return f.onPress.persistentCalls().size() == 6; }},
  };
  // EXPECT rather than ASSERT, so one run names each field that is wrong.
  for (const FieldCase& c : cases) {
    EXPECT_TRUE(c.holds(*holder, *accelerator)) << "field " << c.field;
  }
}

TEST_F(SceneFieldsTest, WiredCallsReachTheirOperationsWithTheirArguments) {
  loadFieldKinds();
  holder->onPress.invoke();
  // The second call tells counting from setting: presses reaches 2, while the other operations
  // just store the same argument again. The target sits on an inactive object, and the calls reach
  // it all the same.
  holder->onPress.invoke();
  Pressable& target = *accelerator->getComponent<Pressable>();
  EXPECT_EQ(target.presses, 2);
  EXPECT_TRUE(target.flag);
  EXPECT_EQ(target.number, 1.5f);
  EXPECT_EQ(target.whole, 3);
  EXPECT_EQ(target.text, "hi");
  EXPECT_EQ(target.name, "found by operation");
}

TEST_F(SceneFieldsTest, ObjectsGetTheirNamesTagsLayersActiveFlagsAndTransforms) {
  loadFieldKinds();
  SceneObject& holderObject = holder->sceneObject();
  EXPECT_EQ(holderObject.tag(), "Untagged");
  EXPECT_EQ(holderObject.layer(), 0);
  EXPECT_TRUE(holderObject.activeInHierarchy());

  EXPECT_EQ(accelerator->tag(), "Pedal");
  EXPECT_EQ(accelerator->layer(), 5);
  EXPECT_FALSE(accelerator->activeSelf());
  // The enabled flag belongs to the component, not the object: two components of one object differ
  // here.
  EXPECT_FALSE(accelerator->getComponent<Peer>()->enabled());
  EXPECT_TRUE(accelerator->getComponent<Pressable>()->enabled());

  // Position and angles are compared with a tolerance because they are computed from parents and a
  // quaternion; the scale is read back as stored and compares exactly.
  Transform& controls = *accelerator->transform().parent();
  EXPECT_TRUE(near(controls.position(), Vec3(10, 5, 0)));
  EXPECT_TRUE(near(controls.localEulerAngles(), Vec3(0, 0, 90)));
  EXPECT_EQ(controls.localScale(), Vec3(2, 2, 2));
  // An object that starts inactive is built but not created until it is activated.
  EXPECT_FALSE(accelerator->getComponent<Peer>()->awoken);
}

TEST_F(SceneFieldsTest, EveryObjectIsConfiguredBeforeAnyIsCreated) {
  // A looks forward at B and B back at A; each sees the other's configured number when created.
  ASSERT_TRUE(loader.loadText(engine, R"({"objects": [
      {"name": "A", "components": [{"type": "Peer", "fields": {"Number": 3, "other": "B"}}]},
      {"name": "B", "components": [{"type": "Peer", "fields": {"Number": 7, "other": "A"}}]}
    ]})",
                              "pair.json"));
  // A comes first in the file and still sees 7. If objects were configured and created one by one,
  // A would find B's default 0, or no B at all and keep -1.
  EXPECT_EQ(componentAt<Peer>("A").seenOtherNumber, 7);
  EXPECT_EQ(componentAt<Peer>("B").seenOtherNumber, 3);
}

TEST_F(SceneFieldsTest, ReferencesReachKeptObjectsOfAnEarlierScene) {
  ASSERT_TRUE(loader.loadText(
      engine, R"({"objects": [{"name": "Registry", "components": [{"type": "Peer"}]}]})", "a"));
  // "Registry" is the single root at this point. Marking it keeps it alive through the second
  // load, whose reference names an object that its own text doesn't contain.
  engine.rootObjects().front()->keepAcrossLoads();
  ASSERT_TRUE(loader.loadText(
      engine,
      R"({"objects": [{"name": "User", "components": [{"type": "Peer", "fields": {"other": "Registry"}}]}]})",
      "b"));
  EXPECT_EQ(componentAt<Peer>("User").other.get(), &componentAt<Peer>("Registry"));
}

TEST(ComponentRegistryTest, NamesTypesForErrorLinesAndRefusesATakenName) {
  ComponentRegistry registry;
  registerTestComponents(registry);
  EXPECT_EQ(registry.nameOf(typeid(Peer)), "Peer");
  // registerTestComponents adds neither Transform nor SceneObject, so the registry must know these
  // two by itself. That is also why the name "Transform" is refused below.
  EXPECT_EQ(registry.nameOf(typeid(Transform)), "Transform");
  EXPECT_EQ(registry.nameOf(typeid(SceneObject)), "SceneObject");
  EXPECT_THROW(registry.add<Recorder>("Peer"), std::logic_error);
  EXPECT_THROW(registry.add<Recorder>("Transform"), std::logic_error);
}

}  // namespace
}  // namespace scene_test
