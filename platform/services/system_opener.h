#pragma once

// Hands a link already checked by Links::open to the system: the desktop's opener program, or
// in a browser a new tab (a mail link there opens the player's mail application).

#include <string>

namespace platform {

// False when the system has no way to open it.
bool openWithSystem(const std::string& link);

}  // namespace platform
