/*
 * Checks that an Event calls its pairs of object and method in order, stands changes during a
 * raise and skips destroyed components, and that a new Engine resets class-wide state. Handlers
 * report by appending to one shared list, which the fixture empties before each test, so the
 * list's order is the order of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace platform {
namespace {

std::vector<std::string> calls;

struct Listener {
  std::string name;
  Event* event = nullptr;
  void hear() { calls.push_back(name); }
  // Takes itself off the list while the event is still going through it, so the event pointer must
  // be set before this handler is raised.
  void hearOnce() {
    calls.push_back(name + " once");
    event->remove(this, &Listener::hearOnce);
  }
};

struct Holder {
  static inline Event Happened;
  static inline ClassWide<bool> flag{false};
  static inline ClassWide<int> counter{3};
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Engine engine;
  Event event;
};

TEST_F(EventTest, RaisingCallsHandlersInTheOrderAdded) {
  Listener a{"a"}, b{"b"};
  event.raise();  // empty: nothing happens
  event.add(&a, &Listener::hear);
  event.add(&b, &Listener::hear);
  event.add(&a, &Listener::hear);
  event.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(EventTest, RemoveTakesOutOnePairOrNothing) {
  Listener a{"a"}, b{"b"};
  event.add(&a, &Listener::hear);
  event.add(&b, &Listener::hear);
  event.add(&a, &Listener::hear);
  // The pair was added twice and one call removes one entry. The result "b", "a" shows that the
  // earlier entry went; removing the later one would give "a", "b".
  event.remove(&a, &Listener::hear);
  event.remove(&b, &Listener::hearOnce);  // never added
  Listener c{"c"};
  event.remove(&c, &Listener::hear);
  event.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
}

TEST_F(EventTest, HandlerMayRemoveItselfDuringTheRaise) {
  Listener a{"a", &event}, b{"b", &event};
  event.add(&a, &Listener::hearOnce);
  event.add(&b, &Listener::hear);
  // Removing "a" must not make this raise skip "b", which moves up into its place.
  event.raise();
  event.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a once", "b", "b"}));
  EXPECT_EQ(event.size(), 1u);
}

class Subscriber : public Component {
 public:
  void hear() { calls.push_back(sceneObject().name()); }
};

TEST_F(EventTest, DestroyedSubscribersAreNotCalled) {
  Subscriber& s = engine.createObject("S").addComponent<Subscriber>();
  event.add(&s, &Subscriber::hear);
  engine.destroy(s.sceneObject());
  // The frame carries out the destruction, and nobody calls remove, so the event itself has to
  // notice that its subscriber is gone.
  engine.runFrame();
  event.raise();
  EXPECT_TRUE(calls.empty());
}

TEST(ClassStateTest, ANewEngineStartsClassWideStateFromItsInitialValues) {
  Listener a{"a"};
  {
    Engine first;
    Holder::flag = true;
    Holder::counter = 7;
    Holder::Happened.add(&a, &Listener::hear);
  }
  // Making the engine is what resets the values; the end of the first one is not relied on here.
  Engine second;
  EXPECT_FALSE(Holder::flag);
  EXPECT_EQ(Holder::counter, 3);
  EXPECT_TRUE(Holder::Happened.empty());
}

}  // namespace
}  // namespace platform
