/*
 * Turns a JSON text of timed events into an InputScript and back again. Reading goes through
 * parse(), which checks the outer shape of the document and hands each entry to readEvent(); the
 * small field readers throw an EventError at the first bad field, and parse() turns that into one
 * line with the event's index and text. Writing runs the other way, from toText() through
 * writeEvent(), with the same field names, so a change on one side needs its match on the other.
 * read() and write() add the file access.
 */
#include "platform/input/input_script.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/text_file.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// A second name for kBackKey: a script may say "back" or "escape" and gets the same key, while
// writeEvent() writes that key as "back".
constexpr const char* kBackKeyName = "back";
// An error line quotes the event it names, but no more of it than a reader can take in.
constexpr std::size_t kMaxQuotedEvent = 200;

// Thrown by the field readers and caught in parse(), so they must be called from inside its try
// block. The text holds just the complaint; parse() puts the event in front of it.
struct EventError {
  std::string text;
};

// Stays a double, unlike floatNumber(), so the time of an event keeps its full precision.
double number(const Json& event, const char* field) {
  auto found = event.find(field);
  if (found == event.end() || !found->is_number() || !std::isfinite(found->get<double>())) {
    throw EventError{std::string("\"") + field + "\" must be a number"};
  }
  return found->get<double>();
}

// Positions, tilt and arguments are kept as floats: a number no float holds could not be
// written back by a recording, so it is refused here.
float floatNumber(const Json& value, const char* field) {
  float out = 0;
  if (!jsonFloat(value, out)) {
    throw EventError{std::string("\"") + field + "\" must be a number within the range of a float"};
  }
  return out;
}

float floatField(const Json& event, const char* field) {
  auto found = event.find(field);
  if (found == event.end()) {
    throw EventError{std::string("\"") + field + "\" must be a number"};
  }
  return floatNumber(*found, field);
}

// There is no default finger: a touch without the field is refused rather than taken as finger 0.
int fingerOf(const Json& event) {
  auto found = event.find("finger");
  int finger = 0;
  if (found == event.end() || !jsonInt(*found, finger)) {
    throw EventError{"\"finger\" must be a whole number"};
  }
  return finger;
}

Key keyFromName(const std::string& name) {
  if (name == kBackKeyName) {
    return kBackKey;
  }
  return keyNamed(name);
}

// Keys pass allowMove as false, so "move" is an unknown state for them. "tap" is not a word of the
// file: a key has that action when its state is left out.
ScriptEvent::Action action(const std::string& name, bool allowMove) {
  if (name == "down") {
    return ScriptEvent::Action::down;
  }
  if (name == "up") {
    return ScriptEvent::Action::up;
  }
  if (allowMove && name == "move") {
    return ScriptEvent::Action::move;
  }
  throw EventError{"unknown state \"" + quotedForLine(name) + "\""};
}

// A missing "arg" returns a default CallArgument, but a null, a list or an object counts as a
// malformed one.
CallArgument argument(const Json& event) {
  CallArgument arg;
  auto found = event.find("arg");
  if (found == event.end()) {
    return arg;
  }
  if (found->is_boolean()) {
    arg.kind = CallArgument::Kind::flag;
    arg.flag = found->get<bool>();
  } else if (found->is_number()) {
    arg.kind = CallArgument::Kind::number;
    arg.number = floatNumber(*found, "arg");
  } else if (found->is_string()) {
    arg.kind = CallArgument::Kind::text;
    arg.text = found->get<std::string>();
  } else {
    throw EventError{"\"arg\" must be a flag, a number or a text"};
  }
  return arg;
}

// An empty text is refused with the same message as a wrong type, so a call or press read from a
// file has a name.
std::string text(const Json& value, const char* field) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    throw EventError{std::string("\"") + field + "\" must be a text"};
  }
  return value.get<std::string>();
}

ScriptEvent readEvent(const Json& event) {
  if (!event.is_object()) {
    throw EventError{"an event must be an object"};
  }
  ScriptEvent out;
  out.at = number(event, "at");
  if (out.at < 0) {
    throw EventError{"\"at\" must not be negative"};
  }
  // The first field found in this order decides the kind, and fields of the other kinds are
  // ignored: an event with both "call" and "press" is a call.
  if (auto call = event.find("call"); call != event.end()) {
    out.kind = ScriptEvent::Kind::call;
    out.name = text(*call, "call");
    out.argument = argument(event);
  } else if (auto touch = event.find("touch"); touch != event.end()) {
    out.kind = ScriptEvent::Kind::touch;
    out.action = action(text(*touch, "touch"), true);
    out.finger = fingerOf(event);
    out.position = {floatField(event, "x"), floatField(event, "y")};
  } else if (auto tilt = event.find("tilt"); tilt != event.end()) {
    out.kind = ScriptEvent::Kind::tilt;
    // The size is tested first because the three elements are then indexed directly.
    if (!tilt->is_array() || tilt->size() != 3 || !jsonFloat((*tilt)[0], out.acceleration.x) ||
        !jsonFloat((*tilt)[1], out.acceleration.y) || !jsonFloat((*tilt)[2], out.acceleration.z)) {
      throw EventError{"\"tilt\" must be three numbers within the range of a float"};
    }
  } else if (auto key = event.find("key"); key != event.end()) {
    out.kind = ScriptEvent::Kind::key;
    out.key = keyFromName(text(*key, "key"));
    // The name "none" ends here too, since keyNamed() has no match for it.
    if (out.key == Key::none) {
      throw EventError{"unknown key \"" + quotedForLine(key->get<std::string>()) + "\""};
    }
    if (auto state = event.find("state"); state != event.end()) {
      out.action = action(text(*state, "state"), false);
    }
  } else if (auto press = event.find("press"); press != event.end()) {
    out.kind = ScriptEvent::Kind::press;
    out.name = text(*press, "press");
  } else {
    throw EventError{"no \"call\", \"touch\", \"tilt\", \"key\" or \"press\""};
  }
  return out;
}

// Counterpart of readEvent(). Floats are widened to double on the way out, so 0.3f is written as
// 0.30000001192092896, which narrows to the same float when read back.
Json writeEvent(const ScriptEvent& event) {
  Json out;
  out["at"] = event.at;
  switch (event.kind) {
    case ScriptEvent::Kind::call:
      out["call"] = event.name;
      // Any other kind of argument writes no "arg" at all.
      if (event.argument.kind == CallArgument::Kind::flag) {
        out["arg"] = event.argument.flag;
      } else if (event.argument.kind == CallArgument::Kind::number) {
        out["arg"] = event.argument.number;
      } else if (event.argument.kind == CallArgument::Kind::text) {
        out["arg"] = event.argument.text;
      }
      break;
    case ScriptEvent::Kind::touch:
      out["touch"] = event.action == ScriptEvent::Action::down   ? "down"
                     : event.action == ScriptEvent::Action::move ? "move"
                                                                 : "up";
      out["finger"] = event.finger;
      out["x"] = event.position.x;
      out["y"] = event.position.y;
      break;
    case ScriptEvent::Kind::tilt:
      out["tilt"] = {event.acceleration.x, event.acceleration.y, event.acceleration.z};
      break;
    case ScriptEvent::Kind::key:
      out["key"] =
          event.key == kBackKey ? std::string(kBackKeyName) : std::string(keyName(event.key));
      // A tap is written by leaving "state" out, which readEvent() takes as a tap again.
      if (event.action != ScriptEvent::Action::tap) {
        out["state"] = event.action == ScriptEvent::Action::down ? "down" : "up";
      }
      break;
    case ScriptEvent::Kind::press:
      out["press"] = event.name;
      break;
  }
  return out;
}

std::string quoted(const Json& event) {
  // Replaced, not thrown at: a text that is not UTF-8 still gets its line.
  return quotedForLine(event.dump(-1, ' ', false, Json::error_handler_t::replace), kMaxQuotedEvent);
}

}  // namespace

// Until the "events" list is found, `script` is left alone; after that a failure leaves the events
// read so far in it, so use it only when the result is true.
bool InputScript::parse(const std::string& text, InputScript& script, std::string& error) {
  Json document;
  JsonTextError problem;
  if (!parseJsonText(text, JsonComments::allowed, document, problem)) {
    error = "the input file is not JSON: " + problem.describe();
    return false;
  }
  // find() on a value that is not an object, such as a list, gives end() instead of throwing, so
  // the object test can come after it.
  auto events = document.find("events");
  if (!document.is_object() || events == document.end() || !events->is_array()) {
    error = "the input file needs an \"events\" list";
    return false;
  }
  // Cleared first, so a script that is filled twice does not keep the seed of the earlier text.
  script.seed.reset();
  if (auto seed = document.find("seed"); seed != document.end()) {
    // -1 and 5.0 are not stored as unsigned numbers, and 4294967296 is one past the limit: all
    // three are refused before the narrowing to 32 bits.
    if (!seed->is_number_unsigned() ||
        seed->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
      error = "the input file's \"seed\" must be a whole number from 0 to 4294967295";
      return false;
    }
    script.seed = seed->get<std::uint32_t>();
  }
  script.events.clear();
  for (std::size_t i = 0; i < events->size(); ++i) {
    const Json& event = (*events)[i];
    try {
      script.events.push_back(readEvent(event));
    } catch (const EventError& problem) {
      error = "event " + std::to_string(i) + " " + quoted(event) + ": " + problem.text;
      return false;
    } catch (const Json::exception&) {
      error = "event " + std::to_string(i) + " " + quoted(event) + ": a field has the wrong type";
      return false;
    }
  }
  return true;
}

bool InputScript::read(const std::filesystem::path& file, InputScript& script, std::string& error) {
  std::string contents;
  std::string problem;
  if (!readTextFile(file, contents, problem)) {
    error = "cannot read the input file '" + quotedForLine(file.string()) + "': it " + problem;
    return false;
  }
  if (!parse(contents, script, error)) {
    // parse() knows no file name, so it is put in front here.
    error = quotedForLine(file.string()) + ": " + error;
    return false;
  }
  return true;
}

// One event per line. Without a seed the field is left out, whereas a seed of 0 is written.
std::string InputScript::toText() const {
  std::string out = "{";
  if (seed) {
    out += "\"seed\": " + std::to_string(*seed) + ", ";
  }
  out += "\"events\": [\n";
  for (std::size_t i = 0; i < events.size(); ++i) {
    out += "  " + writeEvent(events[i]).dump() + (i + 1 < events.size() ? ",\n" : "\n");
  }
  return out + "]}\n";
}

// Replaces what the file held. If it cannot be opened the stream has already failed and the output
// is dropped; the flush brings out write errors that the buffer would otherwise hold back until
// the destructor, too late for the result.
bool InputScript::write(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::trunc);
  out << toText();
  return static_cast<bool>(out.flush());
}

}  // namespace platform
