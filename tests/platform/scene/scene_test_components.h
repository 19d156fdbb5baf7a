/*
 * Supplies the components, the asset kind and the fixture that the scene tests build on. SceneTest
 * registers the components under the names that scene files use, installs the loader in a new
 * engine and points the asset library at the fixtures. Scene data then reaches a component through
 * describeFields(), after which awake() runs and may rely on its configured fields and references.
 * Results are left in public members, or in class-wide counters where a test needs totals over
 * several objects or scenes. The asset root is shared by the whole process, so the fixture puts
 * the former one back when it ends.
 */
#pragma once

// Components, an asset kind and a test fixture shared by the scene loading tests.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"

namespace scene_test {

using namespace platform;

struct TestSound final : Asset {
  static constexpr std::string_view kAssetKind = "TestSound";
};

// Counts every lifecycle call, so a test can tell that nothing of a rejected file ran.
class Recorder : public Component {
 public:
  // Totals over all Recorders, so they can be read even when no object exists, as after a prefab
  // that failed to build.
  static inline ClassWide<int> awakes{0};
  static inline ClassWide<int> enables{0};
  static inline ClassWide<int> updates{0};

 protected:
  void awake() override { awakes.get() += 1; }
  void onEnable() override { enables.get() += 1; }
  void update() override { updates.get() += 1; }
};

// Points at another Peer and, when created, notes what that one was configured with.
class Peer : public Component {
 public:
  int Number = 0;
  Ref<Peer> other;
  // Stays -1 when there was no other Peer at awake(), which differs from a Peer whose Number was
  // left at 0.
  int seenOtherNumber = -1;
  bool awoken = false;

  void describeFields(FieldVisitor& fields) override {
    fields("Number", Number);
    fields("other", other);
  }

 protected:
  void awake() override {
    awoken = true;
    // Reads the other's configured value, not anything its awake() sets, so it doesn't matter
    // which of two Peers is created first.
    if (other) {
      seenOtherNumber = other->Number;
    }
  }
};

class Pressable : public Component {
 public:
  int presses = 0;
  bool flag = false;
  float number = 0;
  int whole = 0;
  std::string text;
  std::string name;

  void Press() { ++presses; }
  void SetFlag(bool value) { flag = value; }
  void SetNumber(float value) { number = value; }
  void SetWhole(int value) { whole = value; }
  // Takes its text by reference and SetName by value, so that wired calls are tried with both
  // forms of parameter.
  void SetText(const std::string& value) { text = value; }
  void SetName(std::string value) { name = std::move(value); }
};

// One field of every kind a scene file can set.
class FieldKinds : public Component {
 public:
  // Keep the order in step with the list of names given in describeFields().
  enum class Mode { buttons, steering, tilt };

  bool flag = false;
  int whole = 0;
  float number = 0;
  std::string text;
  Vec2 pair;
  Vec3 vector;
  Quat turn;
  Color colour;
  Color hexColour;
  Mode mode = Mode::buttons;
  Ref<SceneObject> object;
  Ref<Transform> place;
  Ref<Peer> peer;
  Ref<Peer> typedPeer;
  std::shared_ptr<TestSound> sound;
  std::shared_ptr<TestSound> plainSound;
  std::vector<float> numbers;
  std::vector<std::string> texts;
  std::vector<Ref<SceneObject>> objects;
  std::vector<std::vector<int>> grid;
  CallList onPress;

  // The strings are the keys in scene files. A member that isn't listed here keeps its default
  // whatever the file says.
  void describeFields(FieldVisitor& fields) override {
    fields("flag", flag);
    fields("whole", whole);
    fields("number", number);
    fields("text", text);
    fields("pair", pair);
    fields("vector", vector);
    fields("turn", turn);
    fields("colour", colour);
    fields("hexColour", hexColour);
    fields("mode", mode, {"buttons", "steering", "tilt"});
    fields("object", object);
    fields("place", place);
    fields("peer", peer);
    fields("typedPeer", typedPeer);
    fields("sound", sound);
    fields("plainSound", plainSound);
    fields("numbers", numbers);
    fields("texts", texts);
    fields("objects", objects);
    fields("grid", grid);
    fields("onPress", onPress);
  }
};

// Stays across loads; a later copy removes its own object as soon as it is created.
class KeptSingleton : public Component {
 public:
  // A reference shared by the class. It outlives a single scene, which is how a later copy can
  // recognise that another one came first.
  static inline ClassWide<Ref<KeptSingleton>> instance;
  static inline ClassWide<int> created{0};
  static inline ClassWide<int> updates{0};
  int Value = 0;

  void describeFields(FieldVisitor& fields) override { fields("Value", Value); }

 protected:
  void awake() override {
    created.get() += 1;
    // The first instance finds the reference empty and goes on to claim it. A copy finds another
    // object there and must return before the lines below, or it would replace the original and be
    // kept as well. The count above comes first so that copies are included.
    if (instance.get() && instance.get() != this) {
      // The object isn't gone at once; it stays among the roots until the end of a frame, so a
      // test must run one before counting.
      engine().destroy(sceneObject());
      return;
    }
    instance = this;
    sceneObject().keepAcrossLoads();
  }
  void update() override { updates.get() += 1; }
};

// Asks for another scene in its first frame and notes what the rest of that frame sees.
class SceneSwitcher : public Component {
 public:
  static inline ClassWide<bool> oldSceneSeenAfterRequest{false};
  std::string next;

  void describeFields(FieldVisitor& fields) override { fields("next", next); }

 protected:
  void update() override {
    // Asks once. Without the flag, each further frame of this component would request the scene
    // again.
    if (!requested_) {
      requested_ = true;
      engine().loadScene(next);
    }
  }
  // Written every frame, so a test reads the answer of the last frame in which the switcher ran.
  void lateUpdate() override { oldSceneSeenAfterRequest = engine().find("OnlyInFirst") != nullptr; }

 private:
  bool requested_ = false;
};

// The names are what "type" means in scene and prefab files and what error lines print. A wired
// call can reach an operation only by a name bound here, as done for Pressable.
inline void registerTestComponents(ComponentRegistry& registry) {
  registry.add<Recorder>("Recorder");
  registry.add<Peer>("Peer");
  registry.add<FieldKinds>("FieldKinds");
  registry.add<KeptSingleton>("KeptSingleton");
  registry.add<SceneSwitcher>("SceneSwitcher");
  registry.add<Pressable>("Pressable")
      .operation("Press", &Pressable::Press)
      .operation("SetFlag", &Pressable::SetFlag)
      .operation("SetNumber", &Pressable::SetNumber)
      .operation("SetWhole", &Pressable::SetWhole)
      .operation("SetText", &Pressable::SetText)
      .operation("SetName", &Pressable::SetName);
}

// The source folder is fixed by a macro at build time, so the tests find their files from any
// working directory.
inline std::filesystem::path fixtures() {
  return std::filesystem::path(TIGHT_SPOT_SOURCE_DIR) / "tests/platform/scene/fixtures";
}

// A fresh engine with the test components, assets and scenes from the fixtures folder.
class SceneTest : public ::testing::Test {
 protected:
  // The old root is saved in the initialiser list, before the body replaces it.
  SceneTest() : previousRoot_(AssetLibrary::root()) {
    registerTestComponents(registry);
    loader.install(engine);
    AssetLibrary::setRoot(fixtures());
    AssetLibrary::addLoader(std::string(TestSound::kAssetKind),
                            [](const std::string& name) -> std::shared_ptr<Asset> {
                              // Just these two names exist; any other gives null. The asset's name
                              // isn't set here, though the field tests read it back, so that is
                              // left to the library.
                              if (name == "horn" || name == "beep") {
                                return std::make_shared<TestSound>();
                              }
                              return nullptr;
                            });
  }
  ~SceneTest() override { AssetLibrary::setRoot(previousRoot_); }

  // Gives the texts in log order and leaves out other levels, so warnings don't disturb tests that
  // expect exactly one error.
  std::vector<std::string> errorLines() const {
    std::vector<std::string> errors;
    for (const LogLine& line : Log::lines()) {
      if (line.level == LogLevel::error) {
        errors.push_back(line.text);
      }
    }
    return errors;
  }

  template <class T>
  T& componentAt(std::string_view path) {
    SceneObject* object = findIncludingInactive(path);
    T* component = object ? object->getComponent<T>() : nullptr;
    if (!component) {
      // The exception makes GoogleTest fail the running test with this path in the message, and
      // lets callers use the result without a null check.
      throw std::runtime_error("no such component at " + std::string(path));
    }
    return *component;
  }

  SceneObject* findIncludingInactive(std::string_view path) {
    // For "Plain/Body/Engine" the root name is "Plain", 5 characters, and the rest starts at index
    // 6. Without a slash find() returns npos, and the whole path is the root name.
    std::string_view rootName = path.substr(0, path.find('/'));
    for (SceneObject* root : engine.rootObjects()) {
      if (root->name() != rootName) {
        continue;
      }
      if (rootName.size() == path.size()) {
        return root;
      }
      // When this root lacks the child, the loop goes on, since another root may have the same
      // name.
      if (Transform* found = root->transform().find(path.substr(rootName.size() + 1))) {
        return &found->sceneObject();
      }
    }
    return nullptr;
  }

  Engine engine;
  ComponentRegistry registry;
  // Members are built in declaration order, so the registry must stay above the loader that is
  // constructed from it.
  SceneLoader loader{registry};

 private:
  std::filesystem::path previousRoot_;
};

}  // namespace scene_test
