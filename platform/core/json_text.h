#pragma once

// JSON text as the game's files hold it (scenes, prefabs, clips, input files), parsed with the
// limits every file the game reads must keep: nesting no deeper than kMaxJsonDepth, so a
// hostile file cannot exhaust the stack of whatever walks the tree, and no number beyond the
// range of a double. Every fault becomes a problem text with its line and column; nothing is
// thrown.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/quoted_text.h"

namespace platform {

// The deepest file the game ships nests 15 levels; a hand-made one has room to spare.
inline constexpr std::size_t kMaxJsonDepth = 64;

struct JsonTextError {
  std::string problem;
  // 1-based; 0 when the fault has no single place (nesting too deep).
  std::size_t line = 0;
  std::size_t column = 0;

  // "line L, column C: problem", or the problem alone.
  std::string describe() const;
};

enum class JsonComments { refused, allowed };

// False with `error` filled when `text` is not JSON within the limits; `out` is then null.
bool parseJsonText(std::string_view text, JsonComments comments, nlohmann::json& out,
                   JsonTextError& error);

// A number of the file as the type it lands in: false for anything but a number, and for a
// number outside the range of that type (1e39 is a fine double but no float; 2.5 is no int).
bool jsonFloat(const nlohmann::json& value, float& out);
bool jsonInt(const nlohmann::json& value, int& out);

}  // namespace platform
