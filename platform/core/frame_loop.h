#pragma once

// Who calls the frame. On a desktop the program loops itself; in a browser the page calls one
// frame per display refresh, and the program's main has long returned by then. The executable
// writes its frame once and hands it here:
//
//   platform::runFrameLoop(frame, finished);
//
// `frame` runs until it returns false; then `finished` runs once. On a desktop this returns
// after `finished`; in a browser it returns at once, so everything the two use must outlive
// the caller.

#include <functional>

namespace platform {

void runFrameLoop(std::function<bool()> frame, std::function<void()> finished);

}  // namespace platform
