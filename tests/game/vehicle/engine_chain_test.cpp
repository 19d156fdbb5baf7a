// The engine start: one use of the start element plays the start sound, starts the loop and
// turns the car's engine on, all in the same frame; a restarted level keeps no old handler.

#include "car_fixture.h"
#include "game/vehicle/play_car_engine_sound.h"
#include "game/vehicle/start_engine.h"
#include "game/vehicle/turn_loop_engine.h"
#include "platform/audio/audio_source.h"

namespace game::testing {
namespace {

// Uses the start element and follows the chain of handlers from the start sound to the loop and
// the car's engine. StartEngine::PlayEngineSoundNow leads to the start sound, and
// PlayCarEngineSound::StartCarNow then reaches the loop and the car. Both lists are static and
// outlive a car, so the tests also check that handlers leave them after use, when disabled and
// when the car is destroyed.
class EngineChain : public CarFixture {
 protected:
  StartEngine* key = nullptr;
  void SetUp() override {
    spawn("Vantor", {0, 0, 0}, 0.1f);
    key = &engine.createObject("StartEngine").addComponent<StartEngine>();
    step();
  }
  platform::AudioSource& sound(const char* name) {
    return *car->transform()
                .find(std::string("Sounds/") + name)
                ->sceneObject()
                .getComponent<platform::AudioSource>();
  }
};

TEST_F(EngineChain, OneUsePlaysStartThenLoopAndTurnsTheEngineOn) {
  platform::Log::clear();
  long frame = engine.time().frameCount;
  key->P_EngineSound();
  // No step is run after this call, so everything checked below must have happened inside it.
  EXPECT_EQ(engine.time().frameCount, frame);
  EXPECT_TRUE(sound("EngineStart").isPlaying());
  EXPECT_TRUE(sound("Engine").isPlaying());
  EXPECT_TRUE(sound("Engine").loop());
  EXPECT_FALSE(key->sceneObject().activeSelf()) << "the element hides itself";
  const auto& lines = platform::Log::lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Playing Engine Start");
  EXPECT_EQ(lines[1].text, "Engine has been turned on");
  EXPECT_TRUE(car->engineOn());
  EXPECT_TRUE(StartEngine::PlayEngineSoundNow.empty());
  EXPECT_TRUE(PlayCarEngineSound::StartCarNow.empty()) << "every handler answers once";
}

TEST_F(EngineChain, RestartedLevelLeavesNoOldHandlerBehind) {
  EXPECT_EQ(StartEngine::PlayEngineSoundNow.size(), 1u);
  EXPECT_EQ(PlayCarEngineSound::StartCarNow.size(), 2u) << "the car and the loop";
  engine.destroy(car->sceneObject());
  // The counts are read after a step, once the destruction has been carried out.
  step();
  EXPECT_TRUE(StartEngine::PlayEngineSoundNow.empty());
  EXPECT_TRUE(PlayCarEngineSound::StartCarNow.empty());
  spawn("Vantor", {0, 0, 0}, 0.1f);
  EXPECT_EQ(PlayCarEngineSound::StartCarNow.size(), 2u);
  // The element outlived the first car, so it must reach the new car's handlers through the static
  // lists.
  key->P_EngineSound();
  EXPECT_TRUE(sound("Engine").isPlaying());
}

TEST_F(EngineChain, LoopDisabledBeforeTheStartNeverPlays) {
  auto* loop = car->transform().find("Sounds/Engine")->sceneObject().getComponent<TurnLoopEngine>();
  loop->setEnabled(false);
  // Disabling withdraws the loop's handler and enabling does not register it again, so the start
  // sound plays without the loop.
  loop->setEnabled(true);
  key->P_EngineSound();
  EXPECT_FALSE(sound("Engine").isPlaying());
  EXPECT_TRUE(sound("EngineStart").isPlaying());
}

TEST_F(EngineChain, InactiveStartSoundPlaysNothingAndStartsNothing) {
  // The start sound is the link between the two lists: with its object off, neither the loop nor
  // the car is told to start.
  car->transform().find("Sounds/EngineStart")->sceneObject().setActive(false);
  key->P_EngineSound();
  EXPECT_FALSE(sound("Engine").isPlaying());
  EXPECT_FALSE(platform::Log::contains("Engine has been turned on"));
}

}  // namespace
}  // namespace game::testing
