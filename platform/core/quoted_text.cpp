/*
 * Copies text byte by byte, escaping control characters and stopping with "..." once the output
 * reaches the limit.
 */
#include "platform/core/quoted_text.h"

#include <cstdio>

namespace platform {

std::string quotedForLine(std::string_view text, std::size_t limit) {
  std::string out;
  for (char c : text) {
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters;
    // unsigned, UTF-8 text goes through unchanged.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace platform
