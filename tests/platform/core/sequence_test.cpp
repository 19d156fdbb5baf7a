/*
 * Checks when coroutine sequences and delayed calls run, using an engine that is stepped by hand.
 * Waiter's routines append a line to steps around their waits, so one list shows both the order
 * and the timing of what resumed. Tests start a routine or a delayed call on the fixture's Waiter,
 * run frames or seconds, then compare that list or a counter. Game time advances 1/60 s a frame
 * and stands still at time scale 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {
namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> steps;

  // The label is taken by value so that it lives in the coroutine's own frame. A reference to the
  // caller's temporary string would dangle once the routine had suspended.
  Sequence gameTimeRoutine(std::string label) {
    steps.push_back(label + " begins");
    co_await WaitSeconds(1.0f);
    steps.push_back(label + " after 1 s");
  }
  Sequence realTimeRoutine() {
    co_await WaitRealtimeSeconds(0.5f);
    steps.push_back("real 0.5 s");
  }
  Sequence frameRoutine() {
    co_await NextFrame();
    steps.push_back("next frame " + std::to_string(Time::frameCount()));
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() : waiter(engine.createObject("W").addComponent<Waiter>()) {}
  // Declared before waiter because members are built in this order and waiter's initializer
  // already uses the engine.
  Engine engine;
  Waiter& waiter;
};

TEST_F(SequenceTest, GameTimeWaitStopsWhilePausedRealTimeDoesNot) {
  waiter.startSequence(waiter.gameTimeRoutine("game"));
  waiter.startSequence(waiter.realTimeRoutine());
  EXPECT_EQ(waiter.steps, (std::vector<std::string>{"game begins"}))
      << "a sequence runs at once up to its first wait";
  engine.time().timeScale = 0;
  engine.runFor(2.0);
  EXPECT_EQ(waiter.steps, (std::vector<std::string>{"game begins", "real 0.5 s"}));
  engine.time().timeScale = 1;
  // The pause added nothing to the 1 s wait: 59 frames leave it 1/60 s short and the next one
  // completes it.
  engine.runFrames(59);
  EXPECT_EQ(waiter.steps.size(), 2u);
  engine.runFrame();
  EXPECT_EQ(waiter.steps.back(), "game after 1 s") << "exactly 60 frames of 1/60 s";
}

TEST_F(SequenceTest, SeveralOfTheSameRoutineRunAtOnce) {
  waiter.startSequence(waiter.gameTimeRoutine("a"));
  engine.runFrames(30);
  waiter.startSequence(waiter.gameTimeRoutine("b"));
  // b starts 30 frames after a, so the waits end at frames 60 and 90 of the 120 run in total.
  engine.runFrames(90);
  EXPECT_EQ(waiter.steps,
            (std::vector<std::string>{"a begins", "b begins", "a after 1 s", "b after 1 s"}));
}

TEST_F(SequenceTest, NextFrameResumesInTheFollowingFrame) {
  engine.runFrame();
  // Started between frames 1 and 2, so the wait must end in frame 2 and not skip to frame 3.
  waiter.startSequence(waiter.frameRoutine());
  engine.runFrame();
  EXPECT_EQ(waiter.steps, (std::vector<std::string>{"next frame 2"}));
}

struct EndCase {
  const char* name;
  void (*end)(Engine&, Waiter&);
};

class SequenceEndTest : public SequenceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SequenceEndTest, EndsTheSequenceButNotDelayedCalls) {
  int delayedCalls = 0;
  waiter.startSequence(waiter.gameTimeRoutine("x"));
  // Due after the sequence's 1 s wait and before the 2 s run ends, so a missing "x after 1 s"
  // means the sequence was ended, not that time ran short.
  waiter.invoke([&] { ++delayedCalls; }, 1.5f);
  GetParam().end(engine, waiter);
  engine.runFor(2.0);
  EXPECT_EQ(waiter.steps, (std::vector<std::string>{"x begins"}));
  EXPECT_EQ(engine.runningSequenceCount(), 0u);
  EXPECT_EQ(delayedCalls, 1) << "delayed calls outlive disabling and deactivation";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SequenceEndTest,
    ::testing::Values(EndCase{"ComponentDisabled", [](Engine&, Waiter& w) { w.setEnabled(false); }},
                      EndCase{"ObjectDeactivated",
                              [](Engine&, Waiter& w) { w.sceneObject().setActive(false); }},
                      EndCase{"StoppedByOwner", [](Engine&, Waiter& w) { w.stopAllSequences(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, DestroyEndsSequencesAndDelayedCalls) {
  int delayedCalls = 0;
  waiter.startSequence(waiter.gameTimeRoutine("x"));
  waiter.invoke([&] { ++delayedCalls; }, 0.5f);
  engine.destroy(waiter.sceneObject());
  engine.runFor(2.0);
  EXPECT_EQ(delayedCalls, 0);
  EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, DelayedAndRepeatingCallsUseGameTime) {
  int once = 0;
  int repeated = 0;
  waiter.invoke([&] { ++once; }, 1.0f);
  waiter.invokeRepeating([&] { ++repeated; }, 0.5f, 0.25f);
  engine.time().timeScale = 0;
  engine.runFor(3.0);
  EXPECT_EQ(once + repeated, 0);
  engine.time().timeScale = 1;
  engine.runFor(1.0);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3) << "at 0.5, 0.75 and 1.0 s";
  // Left alone, the repeating call would run four more times in the next second, at 1.25, 1.5,
  // 1.75 and 2.0 s.
  waiter.cancelInvoke();
  engine.runFor(1.0);
  EXPECT_EQ(repeated, 3);
  EXPECT_FALSE(waiter.isInvoking());
}

}  // namespace
}  // namespace platform
