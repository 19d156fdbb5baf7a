// What the page around the game hands in that SDL does not see: the phone's back gesture
// (which a browser reports as a step back in the page's history) and the text typed into the
// page's hidden text field that brings up a phone's keyboard. Called by the page between frames.

#include <emscripten/emscripten.h>

#include "platform/input/input_system.h"

namespace {

// The page's numbers for the keys its text field passes on.
constexpr int kPageEnter = 1;
constexpr int kPageBackspace = 2;

void press(platform::Key key) {
  platform::InputFeed& feed = platform::InputSystem::current().feed();
  feed.keyDown(key);
  feed.keyUp(key);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tight_spot_press_back() {
  press(platform::Key::escape);
}

EMSCRIPTEN_KEEPALIVE void tight_spot_type_text(const char* text) {
  platform::InputSystem::current().feed().typeText(text);
}

EMSCRIPTEN_KEEPALIVE void tight_spot_press_key(int pageKey) {
  if (pageKey == kPageEnter) {
    press(platform::Key::enter);
  } else if (pageKey == kPageBackspace) {
    press(platform::Key::backspace);
  }
}

}  // extern "C"
