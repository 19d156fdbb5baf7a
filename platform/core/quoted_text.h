#pragma once

// Names and values a message quotes come from files and players: quoted with their control
// characters escaped and cut short, they can neither split the message's one line nor flood it.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `text` for quoting in a one-line message: control characters escaped and at most `limit`
// bytes kept.
std::string quotedForLine(std::string_view text, std::size_t limit = 120);

}  // namespace platform
