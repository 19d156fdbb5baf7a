#pragma once

// Private to the renderer: the OpenGL ES 3.0 drawing back end. Needs the window's context
// current on this thread for its whole life.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/matrix.h"
#include "platform/render/renderer.h"

namespace platform {

class Camera;
struct CameraView;
class Material;
class RenderTexture;
class Texture;

class GlBackend {
 public:
  // Null, with the reason in `error`, when a program does not build on this driver.
  static std::unique_ptr<GlBackend> create(std::string& error);
  ~GlBackend();
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  std::string description() const;

  // `clearScreen` is false when a camera will cover every pixel of the screen anyway. Below a
  // `scale` of 1 the cameras drawing onto the screen draw into a smaller picture instead, which
  // `endScene` stretches over the screen. On a screen without multisampling `endScene` smooths
  // the scene's edges on the way, on a software rasteriser only with `roomToSmooth`.
  void beginFrame(int screenWidth, int screenHeight, bool clearScreen, float scale,
                  bool roomToSmooth);
  void endScene();
  // Marks the end of the frame's drawing; the next frame's first draw waits until it is done.
  void endFrame();
  void drawCamera(const Camera& camera, RenderStats& stats);
  void blit(const Texture* source, RenderTexture* destination, const Material* material);
  bool readPixels(const RenderTexture* target, PixelImage& image);
  void beginOverlay();
  void finish();

  struct Programs;
  struct Scene;

 private:
  GlBackend();
  // A camera's frame: gathered, then the sun's shadow map, then its surfaces.
  void drawShadowMap(const CameraView& view, RenderStats& stats);
  void drawSurfaces(const Camera& camera, const CameraView& view, RenderStats& stats);
  void clearFor(const Camera& camera, const CameraView& view);
  void drawSky(const Camera& camera, const CameraView& view);
  void drawPanorama(const Texture& panorama, float yawDegrees, const Mat4& viewProj);
  // Whether the copying and the edge smoothing's programs are there, linking each the first time
  // it is asked for.
  bool copyLinked();
  void waitForLastFrame();
  bool edgeSmoothingLinked();
  // Draws the `width`×`height` texture `picture` into the bound framebuffer, edges smoothed.
  void smoothEdges(unsigned picture, int width, int height);
  std::unique_ptr<Programs> programs_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace platform
