#include <emscripten/emscripten.h>

#include <utility>

#include "platform/core/frame_loop.h"

namespace platform {
namespace {

struct BrowserLoop {
  std::function<bool()> frame;
  std::function<void()> finished;
};

BrowserLoop& browserLoop() {
  static BrowserLoop loop;
  return loop;
}

// The page learns that the game has stopped (its time was up, or the player left it).
EM_JS(void, announceGameEnded, (), { window.dispatchEvent(new Event('gameended')); });

void browserFrame() {
  BrowserLoop& loop = browserLoop();
  if (loop.frame()) {
    return;
  }
  emscripten_cancel_main_loop();
  loop.finished();
  announceGameEnded();
}

}  // namespace

void runFrameLoop(std::function<bool()> frame, std::function<void()> finished) {
  browserLoop() = {std::move(frame), std::move(finished)};
  // 0 frames a second: the browser's own pacing (requestAnimationFrame). No simulated infinite
  // loop: main returns and the runtime stays for the frames.
  emscripten_set_main_loop(browserFrame, 0, false);
}

}  // namespace platform
