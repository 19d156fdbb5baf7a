#pragma once

// Draws the interface: every enabled screen-overlay canvas, lowest sorting order first (at the
// same order, the one enabled first), each tree in hierarchy order so children cover their
// parent and later siblings the earlier ones. Images show their colour times their tint (the
// pressed and disabled looks of buttons), their picture, their fill; sliced images keep their
// picture's borders; texts use the DejaVu Sans fonts (bold or regular), baked once for each
// pixel size they are shown at.
//
// The executable registers it with a renderer that draws:
//   platform::UiRenderer ui;
//   renderer.addOverlay(ui);
// A headless renderer never calls it, so nothing is made or drawn. It makes its GL objects at
// the first draw and frees them when destroyed, so it must go before the window.

#include <memory>
#include <string_view>

#include "platform/render/render_overlay.h"

namespace platform {

class UiRenderer final : public RenderOverlay {
 public:
  static inline constexpr std::string_view kBoldFontFile =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static inline constexpr std::string_view kRegularFontFile =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  struct Stats {
    int graphics = 0;
    int quads = 0;
    int drawCalls = 0;
  };

  UiRenderer();
  ~UiRenderer() override;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void drawOverlay(int pixelWidth, int pixelHeight) override;

  // What the last frame drew.
  const Stats& stats() const { return stats_; }

  struct State;

 private:
  std::unique_ptr<State> state_;
  Stats stats_;
};

}  // namespace platform
