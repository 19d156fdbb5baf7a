/*
 * Runs the render step: frameStarted takes in the window's size and the last frame's time, then
 * render draws the enabled cameras by depth, each followed by its callbacks, and the overlays
 * last. Drawing goes through drawingBackend, which is null when headless or told not to draw,
 * while camera order, callbacks and the camera count carry on regardless. A shared list of live
 * renderers lets static callers find the current one.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_backend.h"
#include "platform/render/render_registry.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"

namespace platform {
namespace {

// Live renderers, newest last; the newest is current.
std::vector<Renderer*>& liveRenderers() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::createHeadless(int screenWidth, int screenHeight) {
  // With no window to measure, code that reads Screen gets the size asked for here.
  Screen::setSize(screenWidth, screenHeight);
  return std::unique_ptr<Renderer>(new Renderer(nullptr, nullptr));
}

std::unique_ptr<Renderer> Renderer::createForWindow(Window& window) {
  // GL calls act on the current context, so this must come before the backend is created.
  window.makeCurrent();
  std::string error;
  std::unique_ptr<GlBackend> backend = GlBackend::create(error);
  if (!backend) {
    Log::error("The renderer cannot start: " + error);
    return nullptr;
  }
  // Reached only once the backend exists, so a failed start leaves the screen size as it was.
  Screen::setSize(window.drawableWidth(), window.drawableHeight(), window.dpiScale());
  return std::unique_ptr<Renderer>(new Renderer(&window, std::move(backend)));
}

Renderer::Renderer(Window* window, std::unique_ptr<GlBackend> backend)
    : EngineSystem(SystemPhase::display), window_(window), backend_(std::move(backend)) {
  // The parameter has been moved from and is null by now, so the member is the one to ask.
  description_ = backend_ ? backend_->description() : "headless";
  liveRenderers().push_back(this);
}

Renderer::~Renderer() {
  // Removes by value, so renderers may be destroyed in any order; if the newest goes, the one
  // before it becomes current again.
  std::erase(liveRenderers(), this);
}

Renderer* Renderer::current() {
  return liveRenderers().empty() ? nullptr : liveRenderers().back();
}

void Renderer::frameStarted() {
  if (window_) {
    Screen::setSize(window_->drawableWidth(), window_->drawableHeight(), window_->dpiScale());
    scale_.frameTook(window_->busySeconds());
  }
}

void Renderer::render() {
  stats_ = {};
  frameCameras_.clear();
  bool screenCovered = false;
  for (Camera* camera : RenderRegistry::get().cameras()) {
    if (!camera->isDestroyed() && camera->isActiveAndEnabled()) {
      frameCameras_.push_back(camera);
      CameraClearFlags clears = camera->clearFlags();
      // Only a camera without a target texture can cover the screen, and one is enough.
      screenCovered =
          screenCovered || (!camera->targetTexture() && (clears == CameraClearFlags::skybox ||
                                                         clears == CameraClearFlags::solidColor ||
                                                         clears == CameraClearFlags::horizon));
    }
  }
  GlBackend* backend = drawingBackend();
  if (backend) {
    // Clearing a multisampled screen is a full pass on a software rasteriser; skip it when a
    // camera paints every pixel anyway.
    backend->beginFrame(Screen::width(), Screen::height(), !screenCovered, scale_.value(),
                        scale_.roomToSmooth());
  }
  // Insertion sort: stable, in place (std::stable_sort takes a buffer), and cameras are few.
  for (std::size_t i = 1; i < frameCameras_.size(); ++i) {
    Camera* camera = frameCameras_[i];
    std::size_t j = i;
    // The strict comparison leaves cameras of equal depth in registry order: depths 1, 0, 1 become
    // 0, first 1, second 1.
    for (; j > 0 && frameCameras_[j - 1]->depth() > camera->depth(); --j) {
      frameCameras_[j] = frameCameras_[j - 1];
    }
    frameCameras_[j] = camera;
  }
  // A callback may destroy or disable a camera that is still to come this frame.
  for (Camera* camera : frameCameras_) {
    if (!camera->isDestroyed() && camera->isActiveAndEnabled()) {
      renderCamera(*camera);
    }
  }
  if (backend) {
    // The scene may be drawn at a reduced scale, so it is closed before the full-resolution
    // overlays begin.
    backend->endScene();
    // Goes by index and rereads the size, so an overlay added during drawing breaks no iterator
    // and is drawn in this same frame.
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
      // Repeated for each overlay, so that each starts from the state RenderOverlay promises
      // whatever the one before changed.
      backend->beginOverlay();
      overlays_[i]->drawOverlay(Screen::width(), Screen::height());
    }
    backend->endFrame();
  }
}

void Renderer::renderCamera(Camera& camera) {
  // A camera asked to render again from inside its own callbacks would never finish.
  if (camera.rendering_ || camera.isDestroyed()) {
    return;
  }
  camera.rendering_ = true;
  if (GlBackend* backend = drawingBackend()) {
    backend->drawCamera(camera, stats_);
  }
  ++stats_.cameras;
  const auto& components = camera.sceneObject().components();
  // A callback may add components and so move the list's storage; an index with a fresh size
  // survives that where an iterator would not.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    if (component->isDestroyed() || !component->isActiveAndEnabled()) {
      continue;
    }
    if (auto* listener = dynamic_cast<AfterCameraRender*>(component)) {
      listener->onPostRender(camera);
    }
  }
  camera.rendering_ = false;
}

void Renderer::blit(const Texture* source, RenderTexture* destination, const Material* material) {
  if (GlBackend* backend = drawingBackend()) {
    backend->blit(source, destination, material);
  }
}

bool Renderer::readPixels(const RenderTexture* target, PixelImage& image) {
  // Asks backend_ directly, so reading back still works while drawing is switched off.
  return backend_ && backend_->readPixels(target, image);
}

bool Renderer::saveScreenshot(const std::filesystem::path& path) {
  if (!backend_) {
    Log::warning("No screenshot in a headless run: nothing is drawn (" + path.string() + ")");
    return false;
  }
  PixelImage image;
  // The image is saved only if the pixels were read; either failure ends in the same log line.
  if (!readPixels(nullptr, image) || !image.savePng(path)) {
    Log::error("The screenshot could not be written to " + path.string());
    return false;
  }
  Log::info("Screenshot written to " + path.string());
  return true;
}

void Renderer::finish() {
  if (backend_) {
    backend_->finish();
  }
}

// Overlays draw in the order they were added, and adding one twice has no further effect. Only the
// address is kept, so an overlay must be removed before it is freed.
void Renderer::addOverlay(RenderOverlay& overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end()) {
    overlays_.push_back(&overlay);
  }
}

void Renderer::removeOverlay(RenderOverlay& overlay) {
  std::erase(overlays_, &overlay);
}

void Graphics::blit(const Texture* source, RenderTexture* destination, const Material* material) {
  // With no live renderer the copy is skipped and the destination is left untouched.
  if (Renderer* renderer = Renderer::current()) {
    renderer->blit(source, destination, material);
  }
}

}  // namespace platform
