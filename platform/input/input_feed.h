#pragma once

// What a back end (the window system, a replay file, a test) hands to the input model between
// frames. Events are queued in the order given and take effect together at the start of the
// next frame, so everything the game reads stays the same for a whole frame.
//
// Positions are screen pixels, origin bottom-left, y up (see touch.h).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key.h"

namespace platform {

class InputFeed {
 public:
  enum class Kind {
    touchDown,
    touchMove,
    touchUp,
    touchCancel,
    mouseMove,
    mouseDown,
    mouseUp,
    keyDown,
    keyUp,
    acceleration,
  };
  struct Event {
    Kind kind;
    int id = 0;  // finger id or mouse button
    Vec2 position;
    Vec3 acceleration;
    Key key = Key::none;
  };

  InputFeed();

  void touchDown(int fingerId, Vec2 position);
  void touchMove(int fingerId, Vec2 position);
  void touchUp(int fingerId, Vec2 position);
  // The finger is taken away without a release: no click follows.
  void touchCancel(int fingerId);

  void mouseMove(Vec2 position);
  void mouseDown(MouseButton button);
  void mouseUp(MouseButton button);

  void keyDown(Key key);
  void keyUp(Key key);

  // Text the player typed (UTF-8), for the interface's text fields.
  void typeText(std::string_view text) { typed_.append(text); }
  const std::string& typedText() const { return typed_; }
  void swapTypedText(std::string& other) { typed_.swap(other); }

  // Device acceleration in units of g, in the device's frame: x to the right of the screen,
  // y to its top, z out of its face. A phone lying flat face up reads (0, 0, -1).
  void setAcceleration(Vec3 g);

  const std::vector<Event>& pending() const { return pending_; }
  // Keeps the storage: feeding frame after frame allocates nothing once warmed up.
  void clear() {
    pending_.clear();
    typed_.clear();
  }

 private:
  void push(Event event) { pending_.push_back(event); }

  std::vector<Event> pending_;
  std::string typed_;
};

}  // namespace platform
