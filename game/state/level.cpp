/*
 * Turns a number, an index or a text into a Level only when it names an existing one; the
 * constructor is private, so other code has to handle the empty result first.
 */
#include "game/state/level.h"

#include <charconv>

#include "game/state/custom_player_prefs.h"

namespace game {

std::optional<Level> Level::numbered(int number) {
  if (number < kFirstNumber || number > kLastNumber) {
    return std::nullopt;
  }
  return Level(number);
}

std::optional<Level> Level::atIndex(int index) {
  if (index < 0 || index >= kCount) {
    return std::nullopt;
  }
  return Level(index + kFirstNumber);
}

std::optional<Level> Level::written(std::string_view text) {
  int number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Rejects "07", which from_chars would read as 7, and "7a", where parsing stops early. "46"
  // passes here and is refused by numbered().
  if (text.empty() || text.front() == '0' || error != std::errc() ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return numbered(number);
}

std::optional<std::string> Level::completionKey() const {
  if (isLast()) {
    return std::nullopt;
  }
  return keys::completionKey(number_);
}

std::string Level::starKey() const {
  return keys::starKey(number_);
}

}  // namespace game
