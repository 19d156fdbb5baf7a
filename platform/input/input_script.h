#pragma once

// Timed input read from a file and written to one, so a played session can be replayed frame
// for frame. The file is one JSON object:
//
//   {"seed": 1234, "events": [
//     {"at": 4.5, "call": "ToogleAccelerate", "arg": true},
//     {"at": 9.0, "call": "ReverseButton"},
//     {"at": 10.0, "touch": "down", "finger": 0, "x": 100, "y": 120},
//     {"at": 10.2, "touch": "move", "finger": 0, "x": 140, "y": 160},
//     {"at": 10.4, "touch": "up", "finger": 0, "x": 140, "y": 160},
//     {"at": 11.0, "tilt": [0.3, 0.0, 0.0]},
//     {"at": 12.0, "key": "back"},
//     {"at": 12.5, "key": "leftArrow", "state": "down"},
//     {"at": 13.0, "press": "PausePanel/ResumeButton"}
//   ]}
//
// `at` is seconds since the run started; touches are screen pixels from the bottom-left corner;
// `tilt` is the device acceleration in g; a key without "state" is pressed and released; a
// `call` names an operation with an optional flag, number or text argument; a `press` taps the
// centre of a button named by its object name or path. Events are kept in file order. The
// optional `seed` is the seed of the run's draws (see platform/core/random.h), so a replay
// draws what the recorded run drew.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/call_list.h"
#include "platform/core/math.h"
#include "platform/input/key.h"

namespace platform {

struct ScriptEvent {
  enum class Kind { call, touch, tilt, key, press };
  enum class Action { down, move, up, tap };

  double at = 0;
  Kind kind = Kind::call;
  std::string name;  // the operation of a call, the path of a press
  CallArgument argument;
  Action action = Action::tap;  // touches and keys
  int finger = 0;
  Vec2 position;
  Vec3 acceleration;
  Key key = Key::none;
};

struct InputScript {
  std::optional<std::uint32_t> seed;
  std::vector<ScriptEvent> events;

  // Null result and a one-line `error` naming the event (its index and text) when the file
  // cannot be read or an event is malformed.
  static bool read(const std::filesystem::path& file, InputScript& script, std::string& error);
  static bool parse(const std::string& text, InputScript& script, std::string& error);
  std::string toText() const;
  bool write(const std::filesystem::path& file) const;
};

}  // namespace platform
