/*
 * Translates between keys and the names input files use, through one table indexed by the value of
 * Key.
 */
#include "platform/input/key.h"

#include <array>

namespace platform {
namespace {

// Must follow the order of the Key enum: "a" is entry 14 because Key::a is 14. A name left out
// would shift all later ones.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::count)> kKeyNames = {
    "none",      "escape",    "space",      "enter",       "tab",
    "backspace", "leftShift", "rightShift", "leftControl", "rightControl",
    "upArrow",   "downArrow", "leftArrow",  "rightArrow",  "a",
    "b",         "c",         "d",          "e",           "f",
    "g",         "h",         "i",          "j",           "k",
    "l",         "m",         "n",          "o",           "p",
    "q",         "r",         "s",          "t",           "u",
    "v",         "w",         "x",          "y",           "z",
    "digit0",    "digit1",    "digit2",     "digit3",      "digit4",
    "digit5",    "digit6",    "digit7",     "digit8",      "digit9",
    "f12",
};

}  // namespace

// Starts at 1, so "none" is treated like an unknown name.
Key keyNamed(std::string_view name) {
  for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) {
      return static_cast<Key>(i);
    }
  }
  return Key::none;
}

// A value outside the table reads as "none".
std::string_view keyName(Key key) {
  auto index = static_cast<std::size_t>(key);
  return index < kKeyNames.size() ? kKeyNames[index] : kKeyNames[0];
}

}  // namespace platform
