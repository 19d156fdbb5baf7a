#pragma once

// A phone's browser shows its keyboard only for a text field of the page that has focus, and
// only when the focus comes from the player's own tap; on a desktop the keyboard is always
// there. The input fields say when typing starts and ends, and the page asks, while it handles
// a tap, whether the tap lands on a field.

namespace platform {

// Typing has started (a field took focus) or ended (the focused field let it go).
void setScreenKeyboardWanted(bool wanted);

}  // namespace platform
