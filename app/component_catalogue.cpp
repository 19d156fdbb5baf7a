#include "app/component_catalogue.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event_dispatcher.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace app {
namespace {

void registerEngineComponents(platform::ComponentRegistry& registry) {
  registry.add<platform::Animator>("Animator");
  registry.add<platform::AudioSource>("AudioSource")
      .operation("Play", &platform::AudioSource::play)
      .operation("Stop", &platform::AudioSource::stop);
  registry.add<platform::Camera>("Camera");
  registry.add<platform::Environment>("Environment");
  registry.add<platform::Light>("Light");
  registry.add<platform::MeshRenderer>("MeshRenderer");
  registry.add<platform::Canvas>("Canvas");
  registry.add<platform::RectTransform>("RectTransform");
  registry.add<platform::Image>("Image");
  registry.add<platform::Text>("Text");
  registry.add<platform::Button>("Button");
  registry.add<platform::PointerEventDispatcher>("PointerEventDispatcher");
}

}  // namespace

void registerComponents(platform::ComponentRegistry& registry) {
  registerEngineComponents(registry);
}

}  // namespace app
