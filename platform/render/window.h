#pragma once

// The game's window and its OpenGL ES 3.0 context (SDL2 underneath, never seen from here).
// With SDL_VIDEODRIVER=offscreen it works without any display, which is how screenshots and
// frame benchmarks run on a machine with no screen.
//
// The executable's loop, once per frame:
//   window.pumpEvents();                        // flags below, raw events to the input back end
//   if (window.closeRequested()) ...;
//   if (window.takeInterruption()) ...;         // focus lost or minimised: pause the level
//   engine.runFrame(seconds);                   // the renderer draws in the render step
//   window.present();
//   seconds = window.paceFrame(engine.targetFrameRate());

#include <memory>
#include <string>

namespace platform {

struct WindowOptions {
  std::string title;
  // In points; the drawable may be larger on a high-density display.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  // Adaptive vsync where the driver offers it, else plain vsync.
  bool vsync = true;
  // Samples a pixel; 0 or 1 turns multisampling off. Without driver support it is off anyway.
  int multisamples = 4;
  // The 3D scene is pinned at the window's full resolution and drawn straight onto it, so the
  // window needs a depth buffer of its own. Otherwise it gets one only when multisampled: the
  // scene reaches it as a picture drawn aside, with the depth buffer of that picture's size.
  bool sceneDrawnOnWindow = false;
};

enum class SwapMode { immediate, vsync, adaptive };

class Window {
 public:
  // Null, with the reason in `error`, when no window or no GL ES 3.0 context can be made.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  // Whether there is a display to open a window on: an X or Wayland display named by the
  // environment, or the page around the game in a browser.
  static bool displayAvailable();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every waiting event; each one is also handed to the raw event listener
  // (window_events.h). Call once a frame, before the engine's frame.
  void pumpEvents();
  // Shows the frame just drawn.
  void present();
  // Waits out the rest of the frame when `targetFrameRate` is positive and returns the seconds
  // since the previous call (the frame time to give the engine).
  float paceFrame(int targetFrameRate);
  // The time the last frame took to make up to its present, without any wait for the display
  // or for the frame rate.
  float busySeconds() const;

  // The player closed the window (or the system asked the program to quit).
  bool closeRequested() const;
  bool hasFocus() const;
  bool minimised() const;
  // True once for each time the window lost focus or was minimised since the last call.
  bool takeInterruption();

  // Window size in points, and the drawable size in pixels.
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;
  float dpiScale() const;

  bool fullscreen() const;
  void setFullscreen(bool fullscreen);
  // On by default: nobody touches the screen while watching a replay or a victory shot.
  void setScreenKeptAwake(bool awake);

  SwapMode swapMode() const;
  int multisamples() const;
  const std::string& videoDriver() const;

  // Makes this window's GL context the one drawn with (needed only with several windows).
  void makeCurrent();

  // For the renderer inside this library (an SDL_Window*).
  void* nativeHandle() const;

 private:
  struct State;
  explicit Window(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform
