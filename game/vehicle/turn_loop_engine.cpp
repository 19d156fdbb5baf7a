/*
 * Subscribes to StartCarNow in start() and plays the object's audio source when the event comes.
 * The handler unsubscribes before playing, so a repeated event does not restart the sound, and
 * disabling or destroying the component drops the subscription too.
 */
#include "game/vehicle/turn_loop_engine.h"

#include "game/vehicle/play_car_engine_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace game {

void TurnLoopEngine::start() {
  PlayCarEngineSound::StartCarNow.add(this, &TurnLoopEngine::TurnLoopEngineON);
}

void TurnLoopEngine::onDisable() {
  PlayCarEngineSound::StartCarNow.remove(this, &TurnLoopEngine::TurnLoopEngineON);
}

void TurnLoopEngine::onDestroy() {
  PlayCarEngineSound::StartCarNow.remove(this, &TurnLoopEngine::TurnLoopEngineON);
}

void TurnLoopEngine::TurnLoopEngineON() {
  PlayCarEngineSound::StartCarNow.remove(this, &TurnLoopEngine::TurnLoopEngineON);
  if (auto* sound = getComponent<platform::AudioSource>()) {
    sound->play();
  }
}

}  // namespace game
