/*
 * Blocks the caller while running frames back to back.
 */
#include "platform/core/frame_loop.h"

namespace platform {

void runFrameLoop(std::function<bool()> frame, std::function<void()> finished) {
  while (frame()) {
  }
  // Skipped if a frame throws.
  finished();
}

}  // namespace platform
