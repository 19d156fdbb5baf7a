/*
 * Fills the tables that scene loading draws on: one call adds component types to the registry it
 * is given, the other runs the code that makes assets without files. Each joins the engine's share
 * to the game's, engine first. Both run once at start, before the first scene is loaded, and the
 * component types must also be in place before an input replay is made, since that looks up the
 * level controller's type in its constructor.
 */
#include "app/component_catalogue.h"

#include "game/game.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/procedural_clips.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icon_sprites.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_event_dispatcher.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/touchpad.h"

namespace app {
namespace {

// The quoted string is the key a type is found by, so renaming one here breaks whatever still uses
// the old string.
void registerEngineComponents(platform::ComponentRegistry& registry) {
  registry.add<platform::Animator>("Animator");
  // Operations are methods that can be called by name; among the engine's types here, AudioSource
  // alone offers them.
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
  registry.add<platform::Slider>("Slider");
  registry.add<platform::Toggle>("Toggle");
  registry.add<platform::PointerEventDispatcher>("PointerEventDispatcher");
  registry.add<platform::Touchpad>("Touchpad");
  registry.add<platform::RigidBody>("RigidBody");
  registry.add<platform::BoxCollider>("BoxCollider");
  registry.add<platform::SphereCollider>("SphereCollider");
  registry.add<platform::CapsuleCollider>("CapsuleCollider");
  registry.add<platform::MeshCollider>("MeshCollider");
  registry.add<platform::WheelCollider>("WheelCollider");
  registry.add<platform::InputField>("InputField");
}

}  // namespace

void registerComponents(platform::ComponentRegistry& registry) {
  registerEngineComponents(registry);
  // No engine type above is called "General", so the level controller that input files call can
  // only come from this step.
  game::registerComponents(registry);
}

void registerBuiltInAssets() {
  platform::registerProceduralClips();
  platform::registerBuiltInRenderAssets();
  platform::registerIconSprites();
  game::registerAssets();
}

}  // namespace app
