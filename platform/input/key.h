#pragma once

// Keyboard keys the game and the desktop driver read. On phones the system's back button
// arrives as `Key::escape`.

#include <string_view>

namespace platform {

enum class Key {
  none,
  escape,
  space,
  enter,
  tab,
  backspace,
  leftShift,
  rightShift,
  leftControl,
  rightControl,
  upArrow,
  downArrow,
  leftArrow,
  rightArrow,
  a,
  b,
  c,
  d,
  e,
  f,
  g,
  h,
  i,
  j,
  k,
  l,
  m,
  n,
  o,
  p,
  q,
  r,
  s,
  t,
  u,
  v,
  w,
  x,
  y,
  z,
  digit0,
  digit1,
  digit2,
  digit3,
  digit4,
  digit5,
  digit6,
  digit7,
  digit8,
  digit9,
  f12,
  count,
};

inline constexpr Key kBackKey = Key::escape;

// The key's name as input files write it ("escape", "upArrow", "w", "digit1"); Key::none when
// the name is unknown.
Key keyNamed(std::string_view name);
std::string_view keyName(Key key);

enum class MouseButton { left, right, middle, count };

}  // namespace platform
