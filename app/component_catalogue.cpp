#include "app/component_catalogue.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"

namespace app {
namespace {

void registerEngineComponents(platform::ComponentRegistry& registry) {
  registry.add<platform::Animator>("Animator");
  registry.add<platform::AudioSource>("AudioSource")
      .operation("Play", &platform::AudioSource::play)
      .operation("Stop", &platform::AudioSource::stop);
}

}  // namespace

void registerComponents(platform::ComponentRegistry& registry) {
  registerEngineComponents(registry);
}

}  // namespace app
