#pragma once

// The renderer: the engine's render step. Each frame it draws every enabled camera in order of
// depth, runs each camera's after-render callbacks, then lets the overlays (the interface)
// draw on top.
//
// Two kinds, chosen by the executable:
//   Renderer::createForWindow(window)  draws with OpenGL ES into the window;
//   Renderer::createHeadless()         draws nothing: cameras, lights, materials, render
//                                      textures and their callbacks behave the same, so the game
//                                      cannot tell, but no pixel is made.
// The newest live renderer is the current one, which Camera::render and Graphics::blit use.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_overlay.h"
#include "platform/render/render_scale.h"

namespace platform {

class Camera;
class GlBackend;
class Material;
class RenderTexture;
class Texture;
class Window;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  long triangles = 0;
  // Drawn into the shadow map this frame: 0 when the map already held what it would show.
  int shadowCasters = 0;
};

class Renderer final : public EngineSystem {
 public:
  static std::unique_ptr<Renderer> createHeadless(int screenWidth = 1280, int screenHeight = 720);
  // Null, with a log line, when the window's GL context cannot run the renderer's shaders.
  static std::unique_ptr<Renderer> createForWindow(Window& window);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Null when there is none.
  static Renderer* current();

  bool headless() const { return !backend_; }

  // A renderer told not to draw runs its frames as a headless one does (cameras and their
  // callbacks the same, no pixel made) until told to draw again: a run that only wants a
  // picture at some moment simulates up to just before it without paying for the frames.
  void setDrawing(bool drawing) { drawing_ = drawing; }
  bool drawing() const { return backend_ && drawing_; }

  void frameStarted() override;
  void render() override;

  // Draws one camera now (into its target, else onto the screen), then its callbacks.
  void renderCamera(Camera& camera);
  // Copies `source` into `destination` (null: the screen) through `material`: the material's
  // colour tints the image; with no material it is copied as it is.
  void blit(const Texture* source, RenderTexture* destination, const Material* material);

  // Reads back what was drawn this frame, before the window presents it. False when headless.
  bool readPixels(const RenderTexture* target, PixelImage& image);
  // The frame drawn last, as a PNG. False (with a log line) when headless or unwritable.
  bool saveScreenshot(const std::filesystem::path& path);

  // Waits until everything drawn so far is finished (frame timing, benchmarks).
  void finish();

  void addOverlay(RenderOverlay& overlay);
  void removeOverlay(RenderOverlay& overlay);

  // How much of the screen's resolution the cameras drawing onto the screen use; overlays are
  // drawn at full resolution. Fixed at 1 until told otherwise.
  RenderScale& renderScale() { return scale_; }
  const RenderScale& renderScale() const { return scale_; }

  // What the last frame cost.
  const RenderStats& stats() const { return stats_; }
  // E.g. "OpenGL ES 3.2 Mesa, llvmpipe"; "headless" for a headless renderer.
  const std::string& description() const { return description_; }

 private:
  Renderer(Window* window, std::unique_ptr<GlBackend> backend);

  // The backend while drawing, else null.
  GlBackend* drawingBackend() const { return drawing_ ? backend_.get() : nullptr; }

  Window* window_;
  std::unique_ptr<GlBackend> backend_;
  bool drawing_ = true;
  std::vector<Camera*> frameCameras_;
  std::vector<RenderOverlay*> overlays_;
  RenderStats stats_;
  RenderScale scale_;
  std::string description_;
};

// For game code: full-screen image copies through the current renderer.
struct Graphics {
  static void blit(const Texture* source, RenderTexture* destination,
                   const Material* material = nullptr);
};

}  // namespace platform
