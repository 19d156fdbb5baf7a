/*
 * Works out, once per frame, what is touched, held, pressed and released from the events queued in
 * the feed. frameStarted() keeps a fixed order: startFrame() retires the last frame's results,
 * apply() plays the queued events, the typed text is taken over and the queue emptied, and
 * finishTouches() settles movement and phase. touches_ and fingers_ run in parallel, so an entry
 * must be added to or erased from both at the same index. One instance serves everyone through
 * current(), which attaches it to the engine of the moment.
 */
#include "platform/input/input_system.h"

#include <algorithm>

#include "platform/core/class_state.h"

namespace platform {
namespace {

// Room reserved up front, not a limit: the vectors grow past it.
constexpr std::size_t kTypicalFingers = 10;

bool isOver(TouchPhase phase) {
  return phase == TouchPhase::ended || phase == TouchPhase::canceled;
}

// Shared by current() and FreshInput, so a reset can look for the instance without creating one.
InputSystem*& instanceSlot() {
  static InputSystem* instance = nullptr;
  return instance;
}

// A fresh engine starts with nothing held and nothing queued.
class FreshInput final : public ClassState {
 public:
  void resetToInitial() override {
    if (InputSystem* system = instanceSlot()) {
      system->reset();
    }
  }
};

}  // namespace

// Also works while no engine exists; a later call then attaches the system.
InputSystem& InputSystem::current() {
  static FreshInput freshInput;
  InputSystem*& instance = instanceSlot();
  if (!instance) {
    // Never freed, like the class-wide values: engines may come and go around it.
    instance = new InputSystem();
  }
  // Engines are told apart by address, and a new one may lie where an old one was; reset() clears
  // engine_ so that this attaches again.
  if (Engine::exists() && instance->engine_ != &Engine::current()) {
    instance->engine_ = &Engine::current();
    instance->engine_->addSystem(*instance);
  }
  return *instance;
}

InputSystem::InputSystem() : EngineSystem(SystemPhase::input) {
  touches_.reserve(kTypicalFingers);
  fingers_.reserve(kTypicalFingers);
}

void InputSystem::reset() {
  engine_ = nullptr;
  feed_.clear();
  touches_.clear();
  fingers_.clear();
  mousePosition_ = {};
  previousMousePosition_ = {};
  mouseHeld_.reset();
  mouseDown_.reset();
  mouseUp_.reset();
  keysHeld_.reset();
  keysDown_.reset();
  keysUp_.reset();
  acceleration_ = {};
  tilt_ = {};
  typedText_.clear();
  screenWidth_ = kDefaultScreenWidth;
  screenHeight_ = kDefaultScreenHeight;
}

void InputSystem::setScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

// Touches stay in the order they began, so front() is the oldest, even if it ended this frame.
Vec2 InputSystem::pointerMovement() const {
  return touches_.empty() ? mouseDelta() : touches_.front().deltaPosition;
}

void InputSystem::frameStarted() {
  startFrame();
  for (const InputFeed::Event& event : feed_.pending()) {
    apply(event);
  }
  // Swapped, not copied: both strings keep their storage from frame to frame.
  typedText_.clear();
  feed_.swapTypedText(typedText_);
  feed_.clear();
  finishTouches();
}

void InputSystem::startFrame() {
  // These touches have shown their end for one whole frame. Counting down keeps the indices still
  // to be visited valid after an erase.
  for (std::size_t i = touches_.size(); i-- > 0;) {
    if (isOver(touches_[i].phase)) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    Touch& touch = touches_[i];
    Finger& finger = fingers_[i];
    // The baseline for finishTouches(): movement is measured from where the last frame left the
    // finger.
    finger.lastFramePosition = touch.position;
    touch.deltaPosition = {};
    // A down and up fed for frame 1 read as began there, take their pending phase here in frame 2,
    // and are erased in frame 3.
    if (finger.liftPending) {
      finger.liftPending = false;
      touch.phase = finger.pendingPhase;
    } else {
      touch.phase = TouchPhase::stationary;
    }
  }
  previousMousePosition_ = mousePosition_;
  mouseDown_.reset();
  mouseUp_.reset();
  keysDown_.reset();
  keysUp_.reset();
}

void InputSystem::apply(const InputFeed::Event& event) {
  using Kind = InputFeed::Kind;
  switch (event.kind) {
    case Kind::touchDown:
      touchDown(event.id, event.position);
      break;
    case Kind::touchMove:
      if (Touch* touch = findTouch(event.id); touch && !isOver(touch->phase)) {
        touch->position = event.position;
      }
      break;
    case Kind::touchUp:
      touchLifted(event.id, event.position, true, TouchPhase::ended);
      break;
    case Kind::touchCancel:
      // A cancel carries no position, so the touch stays where it was last seen.
      touchLifted(event.id, {}, false, TouchPhase::canceled);
      break;
    case Kind::mouseMove:
      mousePosition_ = event.position;
      break;
    case Kind::mouseDown:
      setMouseButton(event.id, true);
      break;
    case Kind::mouseUp:
      setMouseButton(event.id, false);
      break;
    case Kind::keyDown:
      setKey(event.key, true);
      break;
    case Kind::keyUp:
      setKey(event.key, false);
      break;
    case Kind::acceleration:
      acceleration_ = event.acceleration;
      break;
  }
}

Touch* InputSystem::findTouch(int fingerId) {
  for (Touch& touch : touches_) {
    if (touch.fingerId == fingerId) {
      return &touch;
    }
  }
  return nullptr;
}

void InputSystem::touchDown(int fingerId, Vec2 position) {
  if (Touch* touch = findTouch(fingerId)) {
    // A second down for a finger still on the glass is only news about where it is; a finger
    // id reused within the frame it was lifted waits for the next frame's down.
    if (!isOver(touch->phase) &&
        !fingers_[static_cast<std::size_t>(touch - touches_.data())].liftPending) {
      touch->position = position;
    }
    return;
  }
  touches_.push_back({fingerId, position, {}, TouchPhase::began});
  fingers_.push_back({fingerId, position});
}

// A second lift of the same finger changes nothing, whether the first has been applied or is still
// pending.
void InputSystem::touchLifted(int fingerId, Vec2 position, bool moved, TouchPhase endPhase) {
  Touch* touch = findTouch(fingerId);
  if (!touch || isOver(touch->phase)) {
    return;
  }
  Finger& finger = fingers_[static_cast<std::size_t>(touch - touches_.data())];
  if (finger.liftPending) {
    return;
  }
  if (moved) {
    touch->position = position;
  }
  if (touch->phase == TouchPhase::began) {
    finger.liftPending = true;
    finger.pendingPhase = endPhase;
  } else {
    touch->phase = endPhase;
  }
}

// A new touch keeps zero movement even if it moved within its first frame: down at x 10 and a move
// to 15 read as began at 15, and a move to 25 in the next frame reads as moved by 10.
void InputSystem::finishTouches() {
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    Touch& touch = touches_[i];
    if (touch.phase == TouchPhase::began) {
      continue;
    }
    touch.deltaPosition = touch.position - fingers_[i].lastFramePosition;
    // A lifted touch keeps its end phase but still reports its last movement.
    if (!isOver(touch.phase)) {
      touch.phase = touch.deltaPosition == Vec2{} ? TouchPhase::stationary : TouchPhase::moved;
    }
  }
}

// The down and up flags are set on a real change only. A press and release within one frame set
// both, while the button reads as not held.
void InputSystem::setMouseButton(int button, bool down) {
  if (button < 0 || button >= static_cast<int>(kMouseButtons)) {
    return;
  }
  auto b = static_cast<std::size_t>(button);
  if (down && !mouseHeld_[b]) {
    mouseHeld_[b] = true;
    mouseDown_[b] = true;
  } else if (!down && mouseHeld_[b]) {
    mouseHeld_[b] = false;
    mouseUp_[b] = true;
  }
}

// Works like setMouseButton(), with Key::none and values past the table ignored.
void InputSystem::setKey(Key key, bool down) {
  std::size_t k = index(key);
  if (key == Key::none || k >= kKeys) {
    return;
  }
  if (down && !keysHeld_[k]) {
    keysHeld_[k] = true;
    keysDown_[k] = true;
  } else if (!down && keysHeld_[k]) {
    keysHeld_[k] = false;
    keysUp_[k] = true;
  }
}

}  // namespace platform
