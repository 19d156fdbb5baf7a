// The back ends the executable attaches take their places in the frame by their phase, not by
// the order the program happened to touch them in.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_event_system.h"

namespace platform {
namespace {

TEST(SystemOrderTest, TheBackEndsRunInTheDeclaredOrderWhateverOrderTheyWereTouchedIn) {
  Engine engine;
  AudioSystem audio(engine, AudioSystem::Output::silent);
  PhysicsWorld& physics = PhysicsWorld::install(engine);
  UiEventSystem& pointerEvents = UiEventSystem::current();  // brings the input model with it
  std::unique_ptr<SdlInput> deviceInput = SdlInput::install();
  engine.addSystem(*deviceInput);
  auto renderer = Renderer::createHeadless(320, 240);
  engine.addSystem(*renderer);

  std::vector<EngineSystem*> declared{renderer.get(), deviceInput.get(), &InputSystem::current(),
                                      &pointerEvents, &physics,          &audio};
  EXPECT_EQ(engine.systems(), declared);

  engine.removeSystem(*renderer);
  engine.removeSystem(*deviceInput);
}

}  // namespace
}  // namespace platform
