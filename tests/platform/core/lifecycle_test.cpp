/*
 * Pins down the order in which the engine calls components and systems, through creation,
 * activation, frames, destruction and quitting. Recorder components write each callback into a
 * journal owned by the fixture, and the tests take the journal after each step and compare it line
 * by line. Systems are covered by a counting type that notes its phase when rendered and can
 * attach or remove others from inside the call. Time moves only when a test runs frames, so the
 * number of physics steps can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {
namespace {

// Records every callback it gets, prefixed with its object's name.
class Recorder : public Component {
 public:
  // Points at the running fixture's journal and is set in SetUp. note() uses it unchecked, so a
  // Recorder may get callbacks only between SetUp and TearDown.
  static inline std::vector<std::string>* journal = nullptr;
  std::function<void()> onAwake;
  std::function<void()> onUpdate;

 protected:
  void awake() override {
    // The line is written before the hook runs, so whatever the hook sets off appears after it in
    // the journal.
    note("awake");
    if (onAwake) {
      onAwake();
    }
  }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override {
    note("update");
    if (onUpdate) {
      onUpdate();
    }
  }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) { journal->push_back(sceneObject().name() + "." + what); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Recorder::journal = &journal; }
  void TearDown() override { Recorder::journal = nullptr; }

  Recorder& make(const std::string& name, bool active = true) {
    SceneObject& object = engine.createObject(name);
    // The state is set before the component is added; otherwise an object meant to be inactive
    // would already have had its awake.
    object.setActive(active);
    return object.addComponent<Recorder>();
  }
  // Hands over the lines and leaves the journal empty, so each check sees only what happened since
  // the last one.
  std::vector<std::string> take() { return std::exchange(journal, {}); }

  Engine engine;
  std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, ActiveObjectRunsTheWholeFrameInOrder) {
  make("A");
  EXPECT_EQ(take(), (Lines{"A.awake", "A.enable"}));
  // 1/60 s frames against a 0.02 s step: the first frame has no physics step yet.
  engine.runFrame();
  EXPECT_EQ(take(), (Lines{"A.start", "A.update", "A.late"}));
  // Two frames make 2/60 = 0.033 s, which passes 0.02 once, so this frame has a single fixed step.
  engine.runFrame();
  EXPECT_EQ(take(), (Lines{"A.fixed", "A.update", "A.late"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsUntilActivated) {
  Recorder& recorder = make("A", false);
  engine.runFrame();
  EXPECT_EQ(take(), Lines{});
  recorder.sceneObject().setActive(true);
  EXPECT_EQ(take(), (Lines{"A.awake", "A.enable"}));
  engine.runFrame();
  // The frame spent inactive still moved the engine's time on, so a fixed step is due already, and
  // start has to come before it.
  EXPECT_EQ(take(), (Lines{"A.start", "A.fixed", "A.update", "A.late"}));
}

TEST_F(LifecycleTest, ActivationInsideAnotherCreationRunsAtOnce) {
  Recorder& car = make("Car", false);
  take();
  {
    // Holds back the callbacks of everything created in this scope and runs them when it ends.
    Engine::ConstructionBatch batch(engine);
    SceneObject& manager = engine.createObject("Manager");
    manager.addComponent<Recorder>().onAwake = [&] { car.sceneObject().setActive(true); };
    engine.createObject("Late").addComponent<Recorder>();
    EXPECT_EQ(take(), Lines{}) << "nothing runs while the batch is being built";
  }
  // Car is activated inside Manager's awake and runs through its own awake and enable at once,
  // before Manager gets its enable. Late waits its turn in creation order.
  EXPECT_EQ(take(), (Lines{"Manager.awake", "Car.awake", "Car.enable", "Manager.enable",
                           "Late.awake", "Late.enable"}));
}

TEST_F(LifecycleTest, DisableAndEnableComponent) {
  Recorder& recorder = make("A");
  engine.runFrame();
  take();
  recorder.setEnabled(false);
  engine.runFrame();
  recorder.setEnabled(true);
  EXPECT_EQ(take(), (Lines{"A.disable", "A.enable"})) << "no start again, no frame while disabled";
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsChildren) {
  Recorder& parent = make("P");
  SceneObject& child = engine.createObject("C", &parent.transform());
  child.addComponent<Recorder>();
  take();
  parent.sceneObject().setActive(false);
  EXPECT_EQ(take(), (Lines{"P.disable", "C.disable"}));
  // Only the state seen through the hierarchy changes. The child's own flag stays on, so the
  // parent's switch does not overwrite it.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
}

TEST_F(LifecycleTest, DestroyIsImmediateToReferencesAndDeferredForCallbacks) {
  Recorder& doomed = make("D");
  Ref<SceneObject> ref = &doomed.sceneObject();
  Ref<Recorder> componentRef = &doomed;
  make("K").onUpdate = [&] {
    // The reference turns false on destruction, so this test also keeps the object from being
    // destroyed twice.
    if (ref) {
      engine.destroy(*ref);
      EXPECT_FALSE(ref) << "the object tests as destroyed at once";
      EXPECT_FALSE(componentRef);
    }
  };
  take();
  engine.runFrame();
  Lines lines = take();
  // D updates before K (creation order); K destroys it; D gets no late update.
  EXPECT_EQ(lines, (Lines{"D.start", "K.start", "D.update", "K.update", "K.late", "D.disable",
                          "D.destroy"}));
  EXPECT_EQ(engine.find("D"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAnObjectInItsOwnAwakeStopsItsOtherComponents) {
  SceneObject* object = nullptr;
  {
    Engine::ConstructionBatch batch(engine);
    object = &engine.createObject("Dup");
    // The hook reads the pointer only when the batch ends, by which time it has been assigned.
    object->addComponent<Recorder>().onAwake = [&] { engine.destroy(*object); };
    object->addComponent<Recorder>();
  }
  EXPECT_EQ(take(), (Lines{"Dup.awake"}));
  engine.runFrame();
  // Two recorders were added but a single destroy is written: the second never woke, so it gets no
  // destroy either. Nor is there a disable, since neither was enabled.
  EXPECT_EQ(take(), (Lines{"Dup.destroy"}));
}

class QuitListener : public Component {
 public:
  int quits = 0;

 protected:
  void onApplicationQuit() override { ++quits; }
};

TEST_F(LifecycleTest, ApplicationQuitReachesEveryWokenComponentOnce) {
  auto& awake = engine.createObject("Awake").addComponent<QuitListener>();
  auto& disabled = engine.createObject("Disabled").addComponent<QuitListener>();
  disabled.setEnabled(false);
  SceneObject& asleep = engine.createObject("Asleep");
  asleep.setActive(false);
  auto& neverWoken = asleep.addComponent<QuitListener>();
  engine.notifyApplicationQuit();
  // Repeated on purpose: the second notice must not reach anyone again.
  engine.notifyApplicationQuit();
  EXPECT_EQ(awake.quits, 1);
  EXPECT_EQ(disabled.quits, 1) << "a disabled component has still woken";
  EXPECT_EQ(neverWoken.quits, 0);
}

// Counts and notes its call before running the hook, so changes the hook makes to the list of
// systems cannot disturb the record. Several systems may share one list of calls to show their
// order.
struct CountingSystem : EngineSystem {
  explicit CountingSystem(SystemPhase phase = SystemPhase::display) : EngineSystem(phase) {}
  int renders = 0;
  std::function<void()> onRender;
  std::vector<SystemPhase>* calls = nullptr;
  void render() override {
    ++renders;
    if (calls) {
      calls->push_back(phase());
    }
    if (onRender) {
      onRender();
    }
  }
};

TEST_F(LifecycleTest, SystemsMayBeAddedAndRemovedWhileTheyAreCalled) {
  CountingSystem first, second, third;
  std::vector<std::unique_ptr<CountingSystem>> added;
  first.onRender = [&] {
    // Enough new systems to move the list's storage.
    for (int i = 0; i < 16 && added.size() < 16; ++i) {
      // The engine is given a reference to the system, so each one lives in its own allocation and
      // keeps its address while this vector grows.
      added.push_back(std::make_unique<CountingSystem>());
      engine.addSystem(*added.back());
    }
    engine.removeSystem(second);
  };
  engine.addSystem(first);
  engine.addSystem(second);
  engine.addSystem(third);
  engine.runFrame();
  EXPECT_EQ(second.renders, 0) << "removed before its turn";
  EXPECT_EQ(third.renders, 1);
  EXPECT_EQ(added.front()->renders, 1) << "added in the pass, called in it";
  // Without its hook the first system leaves the list alone, so this frame shows whether the
  // earlier changes lasted.
  first.onRender = nullptr;
  engine.runFrame();
  EXPECT_EQ(first.renders, 2);
  EXPECT_EQ(second.renders, 0);
  // These systems are local and end before the fixture's engine does, so they are taken off its
  // list first. The second one was removed during the pass.
  for (auto& system : added) {
    engine.removeSystem(*system);
  }
  engine.removeSystem(first);
  engine.removeSystem(third);
}

// Listed in the order the phases must be called, as the array also serves as the expected result.
constexpr std::array kEveryPhase{SystemPhase::display, SystemPhase::deviceInput,
                                 SystemPhase::input,   SystemPhase::pointerEvents,
                                 SystemPhase::physics, SystemPhase::audio};

TEST_F(LifecycleTest, SystemsAreCalledInTheOrderOfTheirPhaseHoweverTheyWereAttached) {
  std::vector<SystemPhase> calls;
  std::vector<std::unique_ptr<CountingSystem>> systems;
  for (SystemPhase phase : kEveryPhase) {
    systems.push_back(std::make_unique<CountingSystem>(phase));
    systems.back()->calls = &calls;
  }
  std::array<std::size_t, kEveryPhase.size()> attachOrder{};
  // Starting from sorted indices lets next_permutation go through all 6! = 720 orders of
  // attachment. The do loop makes sure the sorted one is tried as well.
  std::iota(attachOrder.begin(), attachOrder.end(), 0);
  do {
    for (std::size_t index : attachOrder) {
      engine.addSystem(*systems[index]);
    }
    calls.clear();
    engine.runFrame();
    ASSERT_TRUE(std::ranges::equal(calls, kEveryPhase))
        << "attached as " << ::testing::PrintToString(attachOrder);
    // Emptying the engine's list makes each order of attachment start from nothing.
    for (auto& system : systems) {
      engine.removeSystem(*system);
    }
  } while (std::next_permutation(attachOrder.begin(), attachOrder.end()));
}

TEST_F(LifecycleTest, ASystemAttachedDuringAPassIsCalledInItOnlyIfItsPhaseIsStillToCome) {
  std::vector<SystemPhase> calls;
  CountingSystem pointer(SystemPhase::pointerEvents), display(SystemPhase::display),
      input(SystemPhase::input), audio(SystemPhase::audio), physics(SystemPhase::physics);
  for (CountingSystem* system : {&pointer, &display, &input, &audio, &physics}) {
    system->calls = &calls;
  }
  engine.addSystem(pointer);
  engine.addSystem(physics);
  // Runs in the middle of the pass, in the pointerEvents phase. Display and input come earlier and
  // have missed their turn, while audio is still ahead and is called in the same pass.
  pointer.onRender = [&] {
    engine.addSystem(display);
    engine.addSystem(input);
    engine.addSystem(audio);
    pointer.onRender = nullptr;
  };
  engine.runFrame();
  EXPECT_TRUE(std::ranges::equal(
      calls, std::array{SystemPhase::pointerEvents, SystemPhase::physics, SystemPhase::audio}))
      << "the one passed is not called twice, the ones before it wait for the next pass";
  calls.clear();
  engine.runFrame();
  EXPECT_TRUE(std::ranges::equal(
      calls, std::array{SystemPhase::display, SystemPhase::input, SystemPhase::pointerEvents,
                        SystemPhase::physics, SystemPhase::audio}));
  for (CountingSystem* system : {&pointer, &display, &input, &audio, &physics}) {
    engine.removeSystem(*system);
  }
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyAndTags) {
  SceneObject& a = engine.createObject("Level1");
  a.setTag("Obstacles");
  SceneObject& b = engine.createObject("Level2");
  b.setActive(false);
  engine.createObject("Child", &a.transform());
  EXPECT_EQ(engine.find("Level1"), &a);
  EXPECT_EQ(engine.find("Level2"), nullptr);
  EXPECT_NE(engine.find("Level1/Child"), nullptr);
  EXPECT_EQ(engine.findWithTag("Obstacles"), &a);
  b.setTag("Obstacles");
  // Both objects carry the tag by now, but the inactive one is not counted.
  EXPECT_EQ(engine.findObjectsWithTag("Obstacles").size(), 1u);
  // A layer of 40 is not accepted, and the object stays on layer 0.
  a.setLayer(40);
  EXPECT_EQ(a.layer(), 0);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  make("A");
  engine.runFrame();
  take();
  // Frames go on running at scale 0, but no scaled time builds up for fixed steps.
  engine.time().timeScale = 0;
  engine.runFrames(10);
  for (const std::string& line : take()) {
    EXPECT_NE(line, "A.fixed");
  }
  engine.time().timeScale = 1;
  // The first frame left 1/60 s over. With one second more that is 1.0167 s, and 1.0167 / 0.02 =
  // 50.8, so fifty whole steps fit and the rest is carried on.
  engine.runFrames(60);
  int steps = 0;
  for (const std::string& line : take()) {
    steps += line == "A.fixed";
  }
  EXPECT_EQ(steps, 50) << "one second of frames gives fifty 0.02 s steps";
}

}  // namespace
}  // namespace platform
