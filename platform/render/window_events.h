#pragma once

// Private to the platform: how the input back end receives the window's raw events. Game code
// never includes this.
//
// The listener is called from Window::pumpEvents, once for each event, with a pointer to the
// SDL_Event (valid only during the call); the window has already updated its own flags
// (close, focus, size) from it. One listener at a time; an empty function removes it.

#include <functional>

namespace platform {

using RawEventListener = std::function<void(const void* sdlEvent)>;

void setRawEventListener(RawEventListener listener);

}  // namespace platform
