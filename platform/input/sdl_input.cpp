/*
 * Translates SDL events into the calls of the input model's feed. Events reach handleEvent() as
 * they arrive, while frameEnded() adds what has to be spread over frames: the two-finger pinch
 * made from wheel steps and the tilt made from the side keys. Real fingers and the made-up ones
 * (mouse, mirror, wheel) share one table of slots, and the slot number is the finger id the model
 * sees. Each slot claimed must therefore be released when its finger is lifted or cancelled, or
 * the table runs full. Positions are turned from SDL's top-left origin to the model's bottom-left
 * one.
 */
#include "platform/input/sdl_input.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/input/device_motion.h"
#include "platform/input/input_system.h"
#include "platform/input/vibration.h"
#include "platform/render/screen.h"
#include "platform/render/sdl_library.h"
#include "platform/render/window_events.h"

namespace platform {
namespace {

struct KeyBinding {
  SDL_Keycode code;
  Key key;
};

// Keys outside the letter and digit ranges. Several codes may share a key: the keypad's Enter
// counts as Enter, and Android's back button as escape.
constexpr KeyBinding kKeyBindings[] = {
    {SDLK_ESCAPE, Key::escape},       {SDLK_AC_BACK, Key::escape},
    {SDLK_SPACE, Key::space},         {SDLK_RETURN, Key::enter},
    {SDLK_KP_ENTER, Key::enter},      {SDLK_TAB, Key::tab},
    {SDLK_BACKSPACE, Key::backspace}, {SDLK_LSHIFT, Key::leftShift},
    {SDLK_RSHIFT, Key::rightShift},   {SDLK_LCTRL, Key::leftControl},
    {SDLK_RCTRL, Key::rightControl},  {SDLK_UP, Key::upArrow},
    {SDLK_DOWN, Key::downArrow},      {SDLK_LEFT, Key::leftArrow},
    {SDLK_RIGHT, Key::rightArrow},    {SDLK_F12, Key::f12},
};

// Letters and digits are computed, which relies on both SDL's codes and the Key enum keeping them
// consecutive: SDLK_c is SDLK_a + 2 and gives Key::a + 2, which is Key::c.
Key keyFor(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) {
    return static_cast<Key>(static_cast<int>(Key::a) + (code - SDLK_a));
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::digit0) + (code - SDLK_0));
  }
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.code == code) {
      return binding.key;
    }
  }
  return Key::none;
}

InputFeed& feed() {
  return InputSystem::current().feed();
}

}  // namespace

// Installed beside an open window, which has loaded SDL.
std::unique_ptr<SdlInput> SdlInput::install() {
  std::unique_ptr<SdlInput> input(new SdlInput());
  SdlInput* listener = input.get();
  // The listener holds a plain pointer to the object, which is why the destructor takes it out
  // before anything else.
  setRawEventListener([listener](const void* event) { listener->handleEvent(event); });
  return input;
}

SdlInput::SdlInput() : EngineSystem(SystemPhase::deviceInput) {
  if (sdl().InitSubSystem(SDL_INIT_SENSOR) == 0) {
    // Noted apart from the device: the subsystem must be shut down again even when it has no
    // accelerometer.
    sensorSystemStarted_ = true;
    for (int i = 0; i < sdl().NumSensors() && !accelerometer_; ++i) {
      if (sdl().SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        accelerometer_ = sdl().SensorOpen(i);
      }
    }
  }
  Log::info(accelerometer_ ? "Tilt is read from the device's accelerometer"
                           : "No accelerometer: tilt reads zero");
  // A browser tells of its motion sensor only by its readings; until one comes the side keys
  // stand in for it.
  if (!accelerometer_) {
    listenToDeviceMotion([this](Vec3 g) { motionSensorReading(g); });
  }
  openRumble();
  // Without a current window the size is taken from the model instead.
  SDL_Window* window = sdl().GL_GetCurrentWindow();
  refreshSize(window ? sdl().GetWindowID(window) : 0);
}

// Only the first haptic device is tried. haptic_ is set once every check has passed; a device that
// cannot rumble is closed at once, and no player is installed.
void SdlInput::openRumble() {
  if (sdl().InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    return;
  }
  hapticSystemStarted_ = true;
  SDL_Haptic* haptic = sdl().NumHaptics() > 0 ? sdl().HapticOpen(0) : nullptr;
  if (haptic && sdl().HapticRumbleSupported(haptic) == SDL_TRUE &&
      sdl().HapticRumbleInit(haptic) == 0) {
    haptic_ = haptic;
    Vibration::setPlayer([haptic](const VibrationPulse& pulse) {
      sdl().HapticRumblePlay(haptic, pulse.strength, static_cast<Uint32>(pulse.milliseconds));
    });
    Log::info("Vibration plays on the device's rumble");
  } else if (haptic) {
    sdl().HapticClose(haptic);
  }
}

// The order matters: first the callbacks that point at this object are removed, then the devices
// they use are closed, and only then are the subsystems behind those devices shut down.
SdlInput::~SdlInput() {
  setRawEventListener({});
  stopListeningToDeviceMotion();
  if (haptic_) {
    // The player holds the haptic handle, so it goes before the handle is closed.
    Vibration::setPlayer(nullptr);
    sdl().HapticClose(static_cast<SDL_Haptic*>(haptic_));
  }
  if (hapticSystemStarted_) {
    sdl().QuitSubSystem(SDL_INIT_HAPTIC);
  }
  if (accelerometer_) {
    sdl().SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
  }
  if (sensorSystemStarted_) {
    sdl().QuitSubSystem(SDL_INIT_SENSOR);
  }
}

// Keeps two sizes, because SDL gives mouse positions in window units while the model works in
// drawable pixels. On a high-density screen a window of 800 by 600 may have a drawable of 1600 by
// 1200, a scale of 2.
void SdlInput::refreshSize(std::uint32_t windowId) {
  SDL_Window* window = windowId ? sdl().GetWindowFromID(windowId) : nullptr;
  InputSystem& system = InputSystem::current();
  if (window) {
    sdl().GL_GetDrawableSize(window, &drawableWidth_, &drawableHeight_);
    sdl().GetWindowSize(window, &windowWidth_, &windowHeight_);
  } else {
    // Events made without a window (tests) are placed on the screen the model already has.
    drawableWidth_ = windowWidth_ = system.screenWidth();
    drawableHeight_ = windowHeight_ = system.screenHeight();
  }
  // At least 1 in each direction, since the sizes are divisors here and in mousePosition().
  drawableWidth_ = std::max(drawableWidth_, 1);
  drawableHeight_ = std::max(drawableHeight_, 1);
  windowWidth_ = std::max(windowWidth_, 1);
  windowHeight_ = std::max(windowHeight_, 1);
  system.setScreenSize(drawableWidth_, drawableHeight_);
  Screen::setSize(drawableWidth_, drawableHeight_,
                  static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_));
}

// SDL gives fingers as fractions of the window from its top-left corner: on a drawable of 1600 by
// 1200, (0.25, 0.25) becomes (400, 900).
Vec2 SdlInput::fingerPosition(float normalisedX, float normalisedY) const {
  return {normalisedX * static_cast<float>(drawableWidth_),
          (1.0f - normalisedY) * static_cast<float>(drawableHeight_)};
}

// With a window of 800 by 600 and a drawable of 1600 by 1200, the window position (100, 50)
// becomes (200, 1100).
Vec2 SdlInput::mousePosition(int x, int y) const {
  float scaleX = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  float scaleY = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {static_cast<float>(x) * scaleX,
          static_cast<float>(drawableHeight_) - static_cast<float>(y) * scaleY};
}

// A finger is known by the pair of touch device and finger id, as two devices may use the same
// finger id. Returns the slot, or -1 when the finger holds none.
int SdlInput::findFinger(std::int64_t touchId, std::int64_t fingerId) const {
  for (int id = 0; id < kMaxFingers; ++id) {
    const Finger& finger = fingers_[static_cast<std::size_t>(id)];
    if (finger.used && finger.touchId == touchId && finger.fingerId == fingerId) {
      return id;
    }
  }
  return -1;
}

// Takes the lowest free slot, so ids are used again: with 0 and 1 down, lifting 0 gives the next
// finger 0. It does not look for an existing claim; callers that may see a finger twice ask
// findFinger() first.
int SdlInput::claimFinger(std::int64_t touchId, std::int64_t fingerId) {
  for (int id = 0; id < kMaxFingers; ++id) {
    Finger& finger = fingers_[static_cast<std::size_t>(id)];
    if (!finger.used) {
      finger = {true, touchId, fingerId};
      return id;
    }
  }
  return -1;  // an eleventh finger is ignored
}

// Accepts the -1 of a failed lookup or claim, so callers need not test for it.
void SdlInput::releaseFinger(int id) {
  if (id >= 0) {
    fingers_[static_cast<std::size_t>(id)].used = false;
  }
}

void SdlInput::handleEvent(const void* sdlEvent) {
  const auto& event = *static_cast<const SDL_Event*>(sdlEvent);
  switch (event.type) {
    case SDL_FINGERDOWN:
      fingerDown(&event);
      break;
    case SDL_FINGERMOTION:
      fingerMoved(&event);
      break;
    case SDL_FINGERUP:
      fingerUp(&event);
      break;
    case SDL_MOUSEMOTION:
      // Skips the mouse events SDL makes up from touches; the finger events already cover them.
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        mouseMoved(mousePosition(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) {
        mouseButton(&event, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which != SDL_TOUCH_MOUSEID) {
        float steps = static_cast<float>(event.wheel.y);
        // With a flipped ("natural") scroll direction SDL reports the opposite sign; this undoes
        // it.
        wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(&event, event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      feed().typeText(event.text.text);
      break;
    case SDL_SENSORUPDATE:
      // Only the accelerometer is opened, so every update is one (tests send their own).
      if (!accelerometer_ || event.sensor.which == sdl().SensorGetInstanceID(
                                                       static_cast<SDL_Sensor*>(accelerometer_))) {
        // SDL reports metres per second squared, with the push against gravity as positive. Flat
        // and face up it reads about (0, 0, 9.80665), which becomes the (0, 0, -1) the feed
        // expects.
        feed().setAcceleration(
            Vec3{event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]} *
            (-1.0f / SDL_STANDARD_GRAVITY));
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          refreshSize(event.window.windowID);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Without focus the releases may go to another window, and keys or buttons would stay
          // held.
          letGoOfEverything();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlInput::fingerDown(const void* sdlEvent) {
  const auto& finger = static_cast<const SDL_Event*>(sdlEvent)->tfinger;
  if (finger.touchId == SDL_MOUSE_TOUCHID) {
    return;  // SDL's copy of a mouse press; the mouse is fed on its own
  }
  int id = findFinger(finger.touchId, finger.fingerId);
  if (id < 0) {
    id = claimFinger(finger.touchId, finger.fingerId);
  }
  if (id >= 0) {
    feed().touchDown(id, fingerPosition(finger.x, finger.y));
  }
}

void SdlInput::fingerMoved(const void* sdlEvent) {
  const auto& finger = static_cast<const SDL_Event*>(sdlEvent)->tfinger;
  if (int id = findFinger(finger.touchId, finger.fingerId); id >= 0) {
    feed().touchMove(id, fingerPosition(finger.x, finger.y));
  }
}

// The slot is released only after the lift has been fed under its id. A finger that found no free
// slot when it went down is ignored here as well.
void SdlInput::fingerUp(const void* sdlEvent) {
  const auto& finger = static_cast<const SDL_Event*>(sdlEvent)->tfinger;
  if (int id = findFinger(finger.touchId, finger.fingerId); id >= 0) {
    feed().touchUp(id, fingerPosition(finger.x, finger.y));
    releaseFinger(id);
  }
}

// The mouse position is fed in either mode; the finger that stands for the mouse and its mirror
// follow if they are down.
void SdlInput::mouseMoved(Vec2 position) {
  mouse_ = position;
  feed().mouseMove(position);
  if (int id = ownFinger(FingerOwner::mouse); id >= 0) {
    feed().touchMove(id, position);
  }
  if (int id = ownFinger(FingerOwner::pinchMirror); id >= 0) {
    feed().touchMove(id, mirrored(position));
  }
}

void SdlInput::mouseButton(const void* sdlEvent, bool down) {
  const auto& button = static_cast<const SDL_Event*>(sdlEvent)->button;
  Vec2 position = mousePosition(button.x, button.y);
  // A press may come without a motion event before it, so the pointer is first brought to where
  // the press happened.
  if (position != mouse_) {
    mouseMoved(position);
  }
  switch (button.button) {
    case SDL_BUTTON_LEFT:
      // A repeated state is dropped. That covers the release that arrives after
      // letGoOfEverything() has already let go of the button.
      if (leftHeld_ == down) {
        return;
      }
      leftHeld_ = down;
      if (!mouseAsFinger_) {
        down ? feed().mouseDown(MouseButton::left) : feed().mouseUp(MouseButton::left);
      } else if (down) {
        // If no slot is free the press makes no touch, and the release below then finds no finger
        // and feeds nothing.
        if (int id = claimFinger(kOwnTouchId, int64(FingerOwner::mouse)); id >= 0) {
          feed().touchDown(id, position);
        }
        // The pinch key may go down before the button or after it; key() handles the second case.
        if (keysHeld_[static_cast<std::size_t>(kPinchKey)]) {
          startMirrorPinch();
        }
      } else {
        endMirrorPinch();
        int id = ownFinger(FingerOwner::mouse);
        if (id >= 0) {
          feed().touchUp(id, position);
        }
        releaseFinger(id);
      }
      break;
    case SDL_BUTTON_RIGHT:
      if (rightHeld_ != down) {
        rightHeld_ = down;
        down ? feed().mouseDown(MouseButton::right) : feed().mouseUp(MouseButton::right);
      }
      break;
    case SDL_BUTTON_MIDDLE:
      if (middleHeld_ != down) {
        middleHeld_ = down;
        down ? feed().mouseDown(MouseButton::middle) : feed().mouseUp(MouseButton::middle);
      }
      break;
    default:
      break;
  }
}

// Needs the mouse's own finger to be down, so nothing happens when the mouse is fed as a mouse.
// The flag is set only once a slot was won, and it keeps a second mirror finger from being made.
void SdlInput::startMirrorPinch() {
  if (mirrorPinch_ || ownFinger(FingerOwner::mouse) < 0) {
    return;
  }
  int id = claimFinger(kOwnTouchId, int64(FingerOwner::pinchMirror));
  if (id >= 0) {
    mirrorPinch_ = true;
    pinchAnchor_ = mouse_;
    feed().touchDown(id, mirrored(mouse_));
  }
}

void SdlInput::endMirrorPinch() {
  if (!mirrorPinch_) {
    return;
  }
  mirrorPinch_ = false;
  int id = ownFinger(FingerOwner::pinchMirror);
  if (id >= 0) {
    feed().touchUp(id, mirrored(mouse_));
  }
  releaseFinger(id);
}

// Steps are only summed here; frameEnded() turns them into finger movement. The centre is fixed
// when a pinch starts, so moving the mouse while scrolling does not drag the pinch along.
void SdlInput::wheel(float steps) {
  if (steps == 0) {
    return;
  }
  if (!wheelFingersDown_ && pendingWheelSteps_ == 0) {
    wheelCentre_ = mouse_;
  }
  pendingWheelSteps_ += steps;
}

// The fingers lie level on either side of the centre: a spread of 40 around (100, 50) puts them at
// (80, 50) and (120, 50).
void SdlInput::placeWheelFingers() {
  Vec2 half{wheelSpread_ * 0.5f, 0};
  if (int a = ownFinger(FingerOwner::wheelA); a >= 0) {
    feed().touchMove(a, wheelCentre_ - half);
  }
  if (int b = ownFinger(FingerOwner::wheelB); b >= 0) {
    feed().touchMove(b, wheelCentre_ + half);
  }
}

// A reset of the model puts its screen back to the default size, so the window's size is set again
// each frame.
void SdlInput::frameStarted() {
  InputSystem::current().setScreenSize(drawableWidth_, drawableHeight_);
}

void SdlInput::frameEnded() {
  liftQuietWheelPinch();
  leanWithTheSideKeys();
}

// Readings may come many times a second; the flag makes the log line appear once and records that
// a real sensor has spoken.
void SdlInput::motionSensorReading(Vec3 g) {
  if (!motionSensor_) {
    motionSensor_ = true;
    Log::info("Tilt is read from the device's motion sensor");
  }
  feed().setAcceleration(g);
}

// What is fed now takes effect with the next frame, as a sensor reading would.
void SdlInput::leanWithTheSideKeys() {
  if (hasAccelerometer()) {
    return;
  }
  // Reads the model rather than keysHeld_, so keys fed by another source lean too. Both sides held
  // cancel out and count as none.
  const InputSystem& model = InputSystem::current();
  float side = 0;
  if (model.key(Key::leftArrow) || model.key(Key::a)) {
    side -= 1;
  }
  if (model.key(Key::rightArrow) || model.key(Key::d)) {
    side += 1;
  }
  // Leaning and returning to level have separate rates. The step is the rate times the frame's
  // unscaled time.
  float rate = side == 0 ? kKeyTiltReturnPerSecond : kKeyTiltLeanPerSecond;
  float leant = mathf::moveTowards(keyTilt_, side * kKeyTiltLean, rate * Time::unscaledDeltaTime());
  if (leant == keyTilt_) {
    return;  // resting level or fully leant: the last reading stands
  }
  keyTilt_ = leant;
  feed().setAcceleration({keyTilt_, 0, 0});
}

// Runs once per frame and carries the wheel pinch through its stages: fingers down, spread or
// closed while steps keep coming, then lifted after enough frames without any.
void SdlInput::liftQuietWheelPinch() {
  if (pendingWheelSteps_ != 0) {
    wheelIdleFrames_ = 0;
    if (!wheelFingersDown_) {
      // The fingers go down in one frame and spread in the next: a touch that has just begun
      // has no movement yet.
      int a = claimFinger(kOwnTouchId, int64(FingerOwner::wheelA));
      int b = claimFinger(kOwnTouchId, int64(FingerOwner::wheelB));
      // A pinch needs both fingers. If either claim fails, the one that was won is given back and
      // the steps are dropped instead of being tried again each frame.
      if (a < 0 || b < 0) {
        releaseFinger(a);
        releaseFinger(b);
        pendingWheelSteps_ = 0;
        return;
      }
      wheelFingersDown_ = true;
      wheelSpread_ = kWheelPinchStartSpread;
      Vec2 half{wheelSpread_ * 0.5f, 0};
      feed().touchDown(a, wheelCentre_ - half);
      feed().touchDown(b, wheelCentre_ + half);
      // The pending steps are kept on purpose: two steps now and one more before the next frame's
      // end move the fingers by three steps then.
      return;
    }
    // Stops at 0, where the fingers meet; a negative spread would make them change sides and move
    // apart again.
    wheelSpread_ = std::max(wheelSpread_ + pendingWheelSteps_ * kWheelPinchPixelsPerStep, 0.0f);
    pendingWheelSteps_ = 0;
    placeWheelFingers();
    return;
  }
  // The count goes up only while the fingers are down, and each frame with steps sets it back to
  // 0.
  if (wheelFingersDown_ && ++wheelIdleFrames_ >= kWheelPinchIdleFrames) {
    Vec2 half{wheelSpread_ * 0.5f, 0};
    int a = ownFinger(FingerOwner::wheelA);
    int b = ownFinger(FingerOwner::wheelB);
    feed().touchUp(a, wheelCentre_ - half);
    feed().touchUp(b, wheelCentre_ + half);
    releaseFinger(a);
    releaseFinger(b);
    wheelFingersDown_ = false;
  }
}

// keysHeld_ is this class's own record of what it has fed. It changes as the event arrives, while
// the model's state waits for the next frame.
void SdlInput::key(const void* sdlEvent, bool down) {
  const auto& keyEvent = static_cast<const SDL_Event*>(sdlEvent)->key;
  Key key = keyFor(keyEvent.keysym.sym);
  auto index = static_cast<std::size_t>(key);
  if (key == Key::none || keysHeld_[index] == down) {
    return;  // held keys repeat; the model needs only the first press
  }
  keysHeld_[index] = down;
  down ? feed().keyDown(key) : feed().keyUp(key);
  if (key == kPinchKey) {
    // Pressing the pinch key with the left button held adds the mirror finger; releasing it lifts
    // that finger. Any other case leads to endMirrorPinch(), which does nothing when no mirror is
    // down.
    down&& leftHeld_ ? startMirrorPinch() : endMirrorPinch();
  }
}

// Leaves the record and the feed agreeing that nothing is held. Fingers, the made-up ones
// included, are cancelled rather than lifted, so losing focus does not turn a held finger into a
// click.
void SdlInput::letGoOfEverything() {
  for (std::size_t k = 0; k < keysHeld_.size(); ++k) {
    if (keysHeld_[k]) {
      keysHeld_[k] = false;
      feed().keyUp(static_cast<Key>(k));
    }
  }
  for (int id = 0; id < kMaxFingers; ++id) {
    if (fingers_[static_cast<std::size_t>(id)].used) {
      feed().touchCancel(id);
      releaseFinger(id);
    }
  }
  // Their slots have just been released in the loop, so the gestures must be forgotten as well, or
  // a later frame would go on with fingers that are gone.
  mirrorPinch_ = false;
  wheelFingersDown_ = false;
  pendingWheelSteps_ = 0;
  // When the mouse acts as a finger, the left button was fed as a touch and has been cancelled
  // above.
  if (leftHeld_ && !mouseAsFinger_) {
    feed().mouseUp(MouseButton::left);
  }
  if (rightHeld_) {
    feed().mouseUp(MouseButton::right);
  }
  if (middleHeld_) {
    feed().mouseUp(MouseButton::middle);
  }
  leftHeld_ = rightHeld_ = middleHeld_ = false;
}

}  // namespace platform
