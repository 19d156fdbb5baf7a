// Reaching through a reference whose target is gone is a programming mistake the engine names.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
namespace {

struct Crate final : Component {
  int weight = 3;
};

struct EmptyReference : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Leaves by exception, so that a test can catch the report and the access that set it off is
// abandoned. Both views are copied into one string, since they need not outlive the call.
void throwIt(std::string_view type, std::string_view object) {
  throw EmptyReference(std::string(type) + " to " + std::string(object));
}

class ReferenceTest : public ::testing::Test {
 protected:
  // The handler found here goes back in TearDown; otherwise the throwing one would stay in force
  // for later tests that expect the default.
  void SetUp() override { previous_ = setEmptyReferenceHandler(throwIt); }
  void TearDown() override { setEmptyReferenceHandler(previous_); }

  // What the handler was told when `reach` went through an empty reference.
  template <class Reach>
  std::string toldBy(Reach reach) {
    try {
      reach();
    } catch (const EmptyReference& told) {
      return told.what();
    }
    // Reached only if the access returned normally. The text matches no expected report, so the
    // caller's comparison fails and shows why.
    return "(the handler was not called)";
  }

  Engine engine;

 private:
  EmptyReferenceHandler previous_ = nullptr;
};

TEST_F(ReferenceTest, TheHandlerNamesTheTypeAndTheObjectThatWentAway) {
  SceneObject& object = engine.createObject("Pallet");
  Ref<Crate> crate = &object.addComponent<Crate>();
  Ref<SceneObject> pallet = &object;
  EXPECT_EQ(crate->weight, 3) << "a live target is reached as ever";
  engine.destroy(object);
  // The references are checked after a whole frame has followed destroy, so nothing is claimed
  // about the moment in between.
  engine.runFrame();

  EXPECT_EQ(toldBy([&] { (void)crate->weight; }),
            "platform::(anonymous namespace)::Crate to 'Pallet'");
  EXPECT_EQ(toldBy([&] { (void)(*pallet).name(); }), "platform::SceneObject to 'Pallet'");
  EXPECT_FALSE(crate) << "testing an empty reference stays quiet";
}

TEST_F(ReferenceTest, AReferenceNeverSetPointsToNothing) {
  Ref<SceneObject> unset;
  EXPECT_EQ(toldBy([&] { (void)unset->name(); }), "platform::SceneObject to nothing");
}

TEST(ReferenceDeathTest, ByDefaultTheGameStopsWithTheLine) {
  Ref<SceneObject> unset;
  // The statement runs in a child process, and the pattern is a regular expression matched against
  // its error output, hence the escaped parentheses.
  EXPECT_DEATH((void)unset->name(),
               "reached through an empty Ref<platform::SceneObject> \\(to nothing\\)");
}

}  // namespace
}  // namespace platform
