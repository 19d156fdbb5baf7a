#pragma once

// What draws over the whole screen after every camera: the interface implements this. Apart
// from renderer.h so that the interface can implement it without seeing the renderer's own
// types.

namespace platform {

// Called only by a renderer that draws (never headless), with the GL context current, the
// screen bound, depth testing off and the viewport covering the drawable.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void drawOverlay(int pixelWidth, int pixelHeight) = 0;
};

}  // namespace platform
