#pragma once

// A real window and GL renderer for screenshot tests (offscreen when there is no display),
// kept apart from the interface headers: the renderer's read-back picture and the interface's
// image share a name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/render_overlay.h"

namespace platform {

struct CapturedPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // bottom row first

  Color pixel(int x, int y) const;
  // Pixels in [x0, x1) × [y0, y1) whose colour is within `tolerance` of `color` on every channel.
  int count(int x0, int y0, int x1, int y1, Color color, float tolerance = 0.1f) const;
};

class ScreenCapture {
 public:
  // Null, with the reason, when no GL ES 3.0 context can be made here.
  static std::unique_ptr<ScreenCapture> open(int width, int height, std::string& error);
  ~ScreenCapture();

  int width() const;
  int height() const;
  // Draws each frame of `engine` and the overlay on top; sets the input model's screen size.
  void attach(Engine& engine, RenderOverlay& overlay);
  void detach(Engine& engine, RenderOverlay& overlay);
  // What the last frame drew.
  bool read(CapturedPixels& pixels);
  // Makes the window's GL context current (for drawing an overlay by hand).
  void makeCurrent();
  // Waits until everything drawn so far is finished.
  void finish();

  struct Parts;

 private:
  explicit ScreenCapture(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform
