#include "platform/render/window.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/captured_standard_error.h"
#include "platform/core/log.h"
#include "platform/render/gl_rasteriser.h"
#include "platform/render/sdl_library.h"
#include "platform/render/window_events.h"

namespace platform {
namespace {

constexpr int kGlMajorVersion = 3;
constexpr int kGlMinorVersion = 0;
constexpr int kDepthBits = 24;
// Sleeping is coarse; the last stretch of a capped frame is waited out by polling the clock.
constexpr double kSpinSeconds = 0.002;

RawEventListener& rawListener() {
  static RawEventListener listener;
  return listener;
}

void setContextAttributes(int multisamples) {
  const bool multisampled = multisamples > 1;
  sdl().GL_ResetAttributes();
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajorVersion);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinorVersion);
  sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Only a multisampled screen has the scene drawn straight onto it. Every other screen gets
  // the scene as a finished picture, drawn aside with its own depth buffer, and then the
  // interface, which tests no depth. A depth buffer the size of the screen would be memory
  // that nothing uses.
  sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, multisampled ? kDepthBits : 0);
  sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisampled ? 1 : 0);
  sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampled ? multisamples : 0);
}

}  // namespace

void setRawEventListener(RawEventListener listener) {
  rawListener() = std::move(listener);
}

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool closeRequested = false;
  bool hasFocus = true;
  bool minimised = false;
  bool interrupted = false;
  bool fullscreen = false;
  SwapMode swapMode = SwapMode::immediate;
  int multisamples = 0;
  std::string videoDriver;
  Uint64 lastPaced = 0;
  // When the game last came back from waiting (a present or a paced frame).
  Uint64 lastWoken = 0;
  float busySeconds = 0;

  // Makes the window and its context with `samples` a pixel; on failure leaves both unset.
  bool makeWindow(const std::string& title, int width, int height, Uint32 flags, int samples,
                  std::string& error) {
    setContextAttributes(samples);
    window = sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
    context = window ? sdl().GL_CreateContext(window) : nullptr;
    if (context) {
      return true;
    }
    error = std::string("Cannot make an OpenGL ES 3.0 context: ") + sdl().GetError();
    if (window) {
      sdl().DestroyWindow(window);
      window = nullptr;
    }
    return false;
  }

  ~State() {
    if (context) {
      sdl().GL_DeleteContext(context);
    }
    if (window) {
      sdl().DestroyWindow(window);
    }
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
  }
};

bool Window::displayAvailable() {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
#endif
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  // Graphics drivers looking for a device print their search to standard error.
  CapturedStandardError chatter("video system");
  if (!sdl().loaded) {
    error = sdl().error;
    return nullptr;
  }
  if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("Cannot start the video system: ") + sdl().GetError();
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->videoDriver = sdl().GetCurrentVideoDriver() ? sdl().GetCurrentVideoDriver() : "";

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  int width = std::max(options.width, 1);
  int height = std::max(options.height, 1);
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the desktop's size from the start: with no window manager to grow it (a bare X
    // server), a full-screen window would keep its windowed size while SDL reports the
    // desktop's, and the picture would be drawn for a screen larger than the window.
    SDL_DisplayMode desktop;
    if (sdl().GetDesktopDisplayMode(0, &desktop) == 0) {
      width = desktop.w;
      height = desktop.h;
    }
  }
  // A software rasteriser shades every sample on the CPU, so multisampling multiplies the cost
  // of each frame; there the window goes without it. The window is made without it first: on a
  // software rasteriser, where making a context costs the most, that one is kept, and only a
  // real GPU gets a second one with the samples asked for.
  if (!state->makeWindow(options.title, width, height, flags, 0, error)) {
    return nullptr;
  }
#if defined(__EMSCRIPTEN__)
  // A browser hides which rasteriser draws, so the software check cannot tell; the page goes
  // without multisampling, and a slow phone draws its 3D scene at a lower resolution instead
  // (the renderer's render scale).
  constexpr bool kMayMultisample = false;
#else
  constexpr bool kMayMultisample = true;
#endif
  if (kMayMultisample && options.multisamples > 1 &&
      sdl().GL_MakeCurrent(state->window, state->context) == 0 && !glSoftwareRasteriser()) {
    // A driver that refuses the samples keeps the window it has.
    SDL_Window* plainWindow = state->window;
    SDL_GLContext plainContext = state->context;
    std::string refused;
    if (state->makeWindow(options.title, width, height, flags, options.multisamples, refused)) {
      sdl().GL_DeleteContext(plainContext);
      sdl().DestroyWindow(plainWindow);
    } else {
      state->window = plainWindow;
      state->context = plainContext;
    }
  }
  error.clear();
  sdl().GL_MakeCurrent(state->window, state->context);
  int samples = 0;
  sdl().GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  state->multisamples = samples;

  if (options.vsync && sdl().GL_SetSwapInterval(-1) == 0) {
    state->swapMode = SwapMode::adaptive;
  } else if (options.vsync && sdl().GL_SetSwapInterval(1) == 0) {
    state->swapMode = SwapMode::vsync;
  } else {
    sdl().GL_SetSwapInterval(0);
    state->swapMode = SwapMode::immediate;
  }
  state->fullscreen = options.fullscreen;
  state->lastPaced = sdl().GetPerformanceCounter();
  state->lastWoken = state->lastPaced;
  sdl().DisableScreenSaver();
  Log::info("Window open: " + state->videoDriver + " video, " + std::to_string(samples) +
            " samples a pixel");
  return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

Window::~Window() = default;

void Window::pumpEvents() {
  SDL_Event event;
  while (sdl().PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        state_->closeRequested = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        state_->interrupted = true;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            state_->closeRequested = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            state_->hasFocus = false;
            state_->interrupted = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            state_->hasFocus = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            state_->minimised = true;
            state_->interrupted = true;
            break;
          // A browser tab put out of sight.
          case SDL_WINDOWEVENT_HIDDEN:
            state_->interrupted = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            state_->minimised = false;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
    if (rawListener()) {
      rawListener()(&event);
    }
  }
}

void Window::present() {
  sdl().GL_SwapWindow(state_->window);
  Uint64 now = sdl().GetPerformanceCounter();
  state_->busySeconds = static_cast<float>(static_cast<double>(now - state_->lastWoken) /
                                           static_cast<double>(sdl().GetPerformanceFrequency()));
  state_->lastWoken = now;
}

float Window::busySeconds() const {
  return state_->busySeconds;
}

float Window::paceFrame(int targetFrameRate) {
#if defined(__EMSCRIPTEN__)
  // The browser paces the frames itself (one a display refresh); waiting here would only stall
  // its page.
  targetFrameRate = 0;
#endif
  const double frequency = static_cast<double>(sdl().GetPerformanceFrequency());
  auto secondsSince = [&](Uint64 start) {
    return static_cast<double>(sdl().GetPerformanceCounter() - start) / frequency;
  };
  if (targetFrameRate > 0) {
    const double frameSeconds = 1.0 / targetFrameRate;
    double remaining = frameSeconds - secondsSince(state_->lastPaced);
    if (remaining > kSpinSeconds) {
      sdl().Delay(static_cast<Uint32>((remaining - kSpinSeconds) * 1000.0));
    }
    while (secondsSince(state_->lastPaced) < frameSeconds) {
    }
  }
  Uint64 now = sdl().GetPerformanceCounter();
  float elapsed = static_cast<float>(static_cast<double>(now - state_->lastPaced) / frequency);
  state_->lastPaced = now;
  state_->lastWoken = now;
  return elapsed;
}

bool Window::closeRequested() const {
  return state_->closeRequested;
}

bool Window::hasFocus() const {
  return state_->hasFocus;
}

bool Window::minimised() const {
  return state_->minimised;
}

bool Window::takeInterruption() {
  bool interrupted = state_->interrupted;
  state_->interrupted = false;
  return interrupted;
}

int Window::width() const {
  int w = 0;
  sdl().GetWindowSize(state_->window, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  sdl().GetWindowSize(state_->window, nullptr, &h);
  return h;
}

int Window::drawableWidth() const {
  int w = 0;
  sdl().GL_GetDrawableSize(state_->window, &w, nullptr);
  return w;
}

int Window::drawableHeight() const {
  int h = 0;
  sdl().GL_GetDrawableSize(state_->window, nullptr, &h);
  return h;
}

float Window::dpiScale() const {
  int points = width();
  return points > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(points) : 1.0f;
}

bool Window::fullscreen() const {
  return state_->fullscreen;
}

void Window::setFullscreen(bool fullscreen) {
  if (sdl().SetWindowFullscreen(state_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) ==
      0) {
    state_->fullscreen = fullscreen;
  } else {
    Log::warning(std::string("Cannot change full-screen mode: ") + sdl().GetError());
  }
}

void Window::setScreenKeptAwake(bool awake) {
  awake ? sdl().DisableScreenSaver() : sdl().EnableScreenSaver();
}

SwapMode Window::swapMode() const {
  return state_->swapMode;
}

int Window::multisamples() const {
  return state_->multisamples;
}

const std::string& Window::videoDriver() const {
  return state_->videoDriver;
}

void Window::makeCurrent() {
  sdl().GL_MakeCurrent(state_->window, state_->context);
}

void* Window::nativeHandle() const {
  return state_->window;
}

}  // namespace platform
