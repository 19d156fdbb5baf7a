#pragma once

// The size of the picture the game is drawn into, in pixels (the window's drawable size, which
// is larger than its size in points on high-density displays). Headless runs report the size
// they were created with.

namespace platform {

struct Screen {
  static inline constexpr int kDefaultWidth = 1280;
  static inline constexpr int kDefaultHeight = 720;

  static int width();
  static int height();
  // Drawable pixels per window point: 2 on a typical high-density display.
  static float dpiScale();

  // Set by the renderer each frame; tests of screen maths set it directly.
  static void setSize(int width, int height, float dpiScale = 1.0f);
};

}  // namespace platform
