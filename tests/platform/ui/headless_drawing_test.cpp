/*
 * Runs three frames with a label on a canvas and an overlay on a headless renderer, and expects
 * the overlay to have counted no graphics.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"

namespace platform {
namespace {

TEST(HeadlessDrawingTest, AHeadlessRendererNeverAsksTheInterfaceToDraw) {
  Engine engine;
  auto renderer = Renderer::createHeadless(320, 240);
  UiRenderer ui;
  engine.addSystem(*renderer);
  renderer->addOverlay(ui);
  Canvas& canvas = engine.createObject("Canvas").addComponent<Canvas>();
  engine.createObject("Label", &canvas.transform()).addComponent<Text>().setText("3 stars");
  engine.runFrames(3);
  EXPECT_EQ(ui.stats().graphics, 0);
  // The renderer is destroyed before the engine, so it leaves the engine first.
  engine.removeSystem(*renderer);
}

}  // namespace
}  // namespace platform
