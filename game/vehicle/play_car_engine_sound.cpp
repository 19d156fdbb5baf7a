/*
 * Relays the engine start: the event from StartEngine runs PlayEngine, which raises StartCarNow
 * for its listeners, the car among them.
 */
#include "game/vehicle/play_car_engine_sound.h"

#include "game/settings/player_settings.h"
#include "game/vehicle/start_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {

void PlayCarEngineSound::start() {
  // The start sound is the engine's, so the player's engine volume turns it down too.
  if (auto* sound = getComponent<platform::AudioSource>()) {
    sound->setGroup(std::string(PlayerSettings::kEngineSoundGroup));
  }
  StartEngine::PlayEngineSoundNow.add(this, &PlayCarEngineSound::PlayEngine);
}

void PlayCarEngineSound::onDestroy() {
  StartEngine::PlayEngineSoundNow.remove(this, &PlayCarEngineSound::PlayEngine);
}

void PlayCarEngineSound::PlayEngine() {
  // Unsubscribing first makes this a one-shot; an inactive object uses up its turn too, without
  // raising StartCarNow.
  StartEngine::PlayEngineSoundNow.remove(this, &PlayCarEngineSound::PlayEngine);
  if (!sceneObject().activeSelf()) {
    return;
  }
  platform::Log::info("Playing Engine Start");
  // A missing audio source costs only the sound, since StartCarNow is raised regardless.
  if (auto* sound = getComponent<platform::AudioSource>()) {
    sound->play();
  }
  StartCarNow.raise();
}

}  // namespace game
