/*
 * Turns a script of timed events into touches, keys, tilt and level controller calls, and turns a
 * run's input back into such a script. Before each frame the replay plays what is due: device
 * input goes into the shared input feed, while calls go straight to the controller component. The
 * recorder then reads the feed's pending events, so it must run after the replay to catch what was
 * replayed. Calls never pass through the feed and are handed to the recorder separately.
 */
#include "app/input_replay.h"

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/rect_transform.h"

namespace app {
namespace {

using platform::ScriptEvent;

// Presses tap with fingers of their own, well above any finger an input file uses.
constexpr int kFirstPressFinger = 100;
// Frame times are sums of small steps and may land just short of an event's time: one at 0.5 s
// still plays when the clock reads 0.4999995.
constexpr double kClockTolerance = 1e-6;

// Compares kinds only, never values. Number and integer operations both take a given number.
bool argumentFits(platform::OperationArgument wanted, const platform::CallArgument& given) {
  using Wanted = platform::OperationArgument;
  using Given = platform::CallArgument::Kind;
  switch (wanted) {
    case Wanted::none:
      return given.kind == Given::none;
    case Wanted::flag:
      return given.kind == Given::flag;
    case Wanted::number:
    case Wanted::integer:
      return given.kind == Given::number;
    case Wanted::text:
      return given.kind == Given::text;
  }
  return false;
}

// Walks the scene with a stack, so the last root and its descendants are searched before the
// earlier roots. The vector is a local list of pointers, so pushing and popping leaves the scene
// as it is.
platform::Component* findComponent(const platform::Engine& engine,
                                   const platform::ComponentType& type) {
  std::vector<platform::SceneObject*> pending = engine.rootObjects();
  while (!pending.empty()) {
    platform::SceneObject* object = pending.back();
    pending.pop_back();
    if (!object->activeInHierarchy()) {
      // Skipping here, before the children are pushed, drops the whole inactive branch.
      continue;
    }
    if (platform::Component* found = type.findOn(*object)) {
      return found;
    }
    for (platform::Transform* child : object->transform().children()) {
      pending.push_back(&child->sceneObject());
    }
  }
  return nullptr;
}

// Meant for touch and key kinds alone: everything but a down or a move comes out as up, so callers
// sort out other kinds first.
ScriptEvent::Action actionOf(platform::InputFeed::Kind kind) {
  using Kind = platform::InputFeed::Kind;
  switch (kind) {
    case Kind::touchDown:
      return ScriptEvent::Action::down;
    case Kind::touchMove:
      return ScriptEvent::Action::move;
    case Kind::keyDown:
      return ScriptEvent::Action::down;
    default:
      return ScriptEvent::Action::up;
  }
}

}  // namespace

void callLevelOperation(platform::Engine& engine, const platform::ComponentRegistry& registry,
                        const ScriptEvent& call) {
  const platform::ComponentType* controller = registry.find(kLevelControllerType);
  platform::Component* target = controller ? findComponent(engine, *controller) : nullptr;
  if (!target) {
    platform::Log::warning("no level controller in this scene for \"" +
                           platform::quotedForLine(call.name) + "\"");
    return;
  }
  // A target was found, so the controller type is not null here.
  auto operation = controller->operations.find(call.name);
  if (operation == controller->operations.end()) {
    platform::Log::warning("the level controller has no operation \"" +
                           platform::quotedForLine(call.name) + "\"");
    return;
  }
  // The argument is passed on without a check of its kind, so the caller must give the one the
  // operation takes.
  operation->second.call(*target, call.argument);
}

void InputRecorder::recordFed(double now) {
  using Kind = platform::InputFeed::Kind;
  for (const platform::InputFeed::Event& fed : platform::InputSystem::current().feed().pending()) {
    ScriptEvent event;
    // All events of one frame share its time, and their order in the script keeps them apart.
    event.at = now;
    switch (fed.kind) {
      case Kind::touchDown:
      case Kind::touchMove:
      case Kind::touchUp:
        event.kind = ScriptEvent::Kind::touch;
        event.action = actionOf(fed.kind);
        event.finger = fed.id;
        event.position = fed.position;
        break;
      case Kind::keyDown:
      case Kind::keyUp:
        event.kind = ScriptEvent::Kind::key;
        event.action = actionOf(fed.kind);
        event.key = fed.key;
        break;
      case Kind::acceleration:
        event.kind = ScriptEvent::Kind::tilt;
        event.acceleration = fed.acceleration;
        break;
      default:
        // The mouse plays as a finger in touch play; cancels come from the system, not the player.
        continue;
    }
    // Kinds that are not recorded never get here: the continue above moves on to the next fed
    // event.
    script_.events.push_back(event);
  }
}

// The call keeps the time it came with; unlike fed input it is not stamped here.
void InputRecorder::recordCall(const ScriptEvent& call) {
  ScriptEvent event = call;
  script_.events.push_back(event);
}

// The controller type is looked up once and kept as a pointer, so the registry must be filled
// before this and outlive the replay. It stays null when the type is not registered, and check
// then refuses every call event.
InputReplay::InputReplay(platform::InputScript script, const platform::ComponentRegistry& registry)
    : script_(std::move(script)),
      controller_(registry.find(kLevelControllerType)),
      nextPressFinger_(kFirstPressFinger) {}

// Must succeed before playDue, because call uses the operation it finds without testing it. Stops
// at the first bad event, counted from 0, as in "event 3 (at 1.500000 s)". Presses are not
// checked, since their controls are looked up in the scene when they play.
bool InputReplay::check(std::string& error) const {
  for (std::size_t i = 0; i < script_.events.size(); ++i) {
    const ScriptEvent& event = script_.events[i];
    if (event.kind != ScriptEvent::Kind::call) {
      continue;
    }
    const platform::ComponentOperation* operation = nullptr;
    if (controller_) {
      auto found = controller_->operations.find(event.name);
      operation = found != controller_->operations.end() ? &found->second : nullptr;
    }
    if (!operation) {
      error = "event " + std::to_string(i) + " (at " + std::to_string(event.at) +
              " s): no operation \"" + platform::quotedForLine(event.name) +
              "\" of the level controller";
      return false;
    }
    if (!argumentFits(operation->argument, event.argument)) {
      error = "event " + std::to_string(i) + " (at " + std::to_string(event.at) + " s): \"" +
              platform::quotedForLine(event.name) + "\" is given the wrong kind of argument";
      return false;
    }
  }
  return true;
}

void InputReplay::playDue(platform::Engine& engine, double now, InputRecorder* recorder) {
  platform::InputFeed& feed = platform::InputSystem::current().feed();
  // Lifting last frame's presses comes before playing new ones; the other way round, a press would
  // go down and up within one frame.
  for (const Release& release : pendingRelease_) {
    feed.touchUp(release.finger, {release.x, release.y});
  }
  pendingRelease_.clear();
  // Stops at the first event not yet due, so events must be in time order: an early one listed
  // after a late one waits for it.
  while (next_ < script_.events.size() && script_.events[next_].at <= now + kClockTolerance) {
    play(engine, script_.events[next_], recorder);
    ++next_;
  }
}

void InputReplay::play(platform::Engine& engine, const ScriptEvent& event,
                       InputRecorder* recorder) {
  platform::InputFeed& feed = platform::InputSystem::current().feed();
  switch (event.kind) {
    case ScriptEvent::Kind::call:
      call(engine, event);
      // Only calls are recorded here. The other kinds reach the recorder through the feed and
      // would be written twice. A call that found no controller is recorded too.
      if (recorder) {
        recorder->recordCall(event);
      }
      break;
    case ScriptEvent::Kind::touch:
      if (event.action == ScriptEvent::Action::down) {
        feed.touchDown(event.finger, event.position);
      } else if (event.action == ScriptEvent::Action::move) {
        feed.touchMove(event.finger, event.position);
      } else {
        feed.touchUp(event.finger, event.position);
      }
      break;
    case ScriptEvent::Kind::tilt:
      feed.setAcceleration(event.acceleration);
      break;
    case ScriptEvent::Kind::key:
      // Two separate tests, so an action that is neither down nor up gives a full stroke: down,
      // then up.
      if (event.action != ScriptEvent::Action::up) {
        feed.keyDown(event.key);
      }
      if (event.action != ScriptEvent::Action::down) {
        feed.keyUp(event.key);
      }
      break;
    case ScriptEvent::Kind::press:
      press(engine, event);
      break;
  }
}

void InputReplay::call(platform::Engine& engine, const ScriptEvent& event) {
  // Searched afresh for each call, because the scene may have changed since the last one.
  platform::Component* target = controller_ ? findComponent(engine, *controller_) : nullptr;
  if (!target) {
    platform::Log::warning("input file: no level controller in this scene for \"" +
                           platform::quotedForLine(event.name) + "\"");
    return;
  }
  controller_->operations.find(event.name)->second.call(*target, event.argument);
}

void InputReplay::press(platform::Engine& engine, const ScriptEvent& event) {
  platform::SceneObject* object = engine.find(event.name);
  platform::RectTransform* rect =
      object ? object->getComponent<platform::RectTransform>() : nullptr;
  if (!rect) {
    platform::Log::warning("input file: no control \"" + platform::quotedForLine(event.name) +
                           "\" to press");
    return;
  }
  platform::Vec3 sum;
  for (const platform::Vec3& corner : rect->worldCorners()) {
    sum += corner;
  }
  // The mean of the four corners is the centre even when the control is rotated: corner x values
  // 10, 10, 110 and 110 give 240 / 4 = 60.
  platform::Vec2 centre{sum.x / 4, sum.y / 4};
  // A new finger for each press (100, 101, ...) keeps two presses in one frame from being taken
  // for the same touch.
  int finger = nextPressFinger_++;
  platform::InputSystem::current().feed().touchDown(finger, centre);
  // The point is kept with the finger, so the release lands where the press did even if the
  // control moves meanwhile.
  pendingRelease_.push_back({finger, centre.x, centre.y});
}

}  // namespace app
