#include <emscripten/emscripten.h>

#include "platform/ui/input_field.h"
#include "platform/ui/screen_keyboard.h"

namespace platform {
namespace {

// clang-format off
EM_JS(void, askPageForTyping, (int wanted), {
  if (window.tightSpot && window.tightSpot.setTyping) {
    window.tightSpot.setTyping(wanted != 0);
  }
});
// clang-format on

}  // namespace

void setScreenKeyboardWanted(bool wanted) {
  askPageForTyping(wanted ? 1 : 0);
}

}  // namespace platform

extern "C" {

// Asked by the page while it handles a tap, so that it can focus its hidden text field in the
// tap's own handler (the only time a phone then shows its keyboard). The point is in the
// game's screen pixels, origin bottom-left.
EMSCRIPTEN_KEEPALIVE int tight_spot_typing_at(float x, float y) {
  return platform::InputField::takesTapAt({x, y}) ? 1 : 0;
}

}  // extern "C"
