/*
 * Opens a window with a renderer, draws frames of an engine into it and hands the picture back as
 * plain bytes that tests can measure. An instance exists only when both parts came up, so its
 * methods use them unchecked. An engine and its overlay are attached, frames are run by the
 * caller, `read` fetches the result, and `detach` undoes the attachment.
 */
#include "tests/platform/ui/screen_capture.h"

#include <cmath>
#include <cstdlib>

#include "platform/input/input_system.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace platform {

struct ScreenCapture::Parts {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

Color CapturedPixels::pixel(int x, int y) const {
  // Rows lie one after another with four bytes a pixel, so in a picture 320 wide pixel (2, 1)
  // starts at (1 * 320 + 2) * 4 = 1288. The caller keeps x and y inside the picture.
  std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) *
                   4;
  return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

int CapturedPixels::count(int x0, int y0, int x1, int y1, Color color, float tolerance) const {
  int found = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Color c = pixel(x, y);
      if (std::fabs(c.r - color.r) <= tolerance && std::fabs(c.g - color.g) <= tolerance &&
          std::fabs(c.b - color.b) <= tolerance) {
        ++found;
      }
    }
  }
  return found;
}

std::unique_ptr<ScreenCapture> ScreenCapture::open(int width, int height, std::string& error) {
  // The offscreen driver is chosen only when neither variable is set, so a driver named by the
  // caller stays in force.
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  WindowOptions options;
  options.title = "interface tests";
  options.width = width;
  options.height = height;
  options.resizable = false;
  options.vsync = false;
  options.multisamples = 0;
  auto parts = std::make_unique<Parts>();
  parts->window = Window::open(options, error);
  if (!parts->window) {
    return nullptr;
  }
  parts->renderer = Renderer::createForWindow(*parts->window);
  if (!parts->renderer) {
    error = "the renderer does not start";
    return nullptr;
  }
  return std::unique_ptr<ScreenCapture>(new ScreenCapture(std::move(parts)));
}

ScreenCapture::ScreenCapture(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

ScreenCapture::~ScreenCapture() {
  // The renderer was made for this window, so it goes while the window still exists.
  parts_->renderer.reset();
  parts_->window.reset();
}

int ScreenCapture::width() const {
  return parts_->window->drawableWidth();
}

int ScreenCapture::height() const {
  return parts_->window->drawableHeight();
}

void ScreenCapture::attach(Engine& engine, RenderOverlay& overlay) {
  InputSystem::current().setScreenSize(width(), height());
  engine.addSystem(*parts_->renderer);
  parts_->renderer->addOverlay(overlay);
}

void ScreenCapture::detach(Engine& engine, RenderOverlay& overlay) {
  // Undoes `attach` in reverse order.
  parts_->renderer->removeOverlay(overlay);
  engine.removeSystem(*parts_->renderer);
}

bool ScreenCapture::read(CapturedPixels& pixels) {
  PixelImage image;
  if (!parts_->renderer->readPixels(nullptr, image)) {
    return false;
  }
  pixels.width = image.width;
  pixels.height = image.height;
  pixels.rgba = std::move(image.rgba);
  return true;
}

void ScreenCapture::makeCurrent() {
  parts_->window->makeCurrent();
}

void ScreenCapture::finish() {
  parts_->renderer->finish();
}

}  // namespace platform
