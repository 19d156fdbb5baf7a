#pragma once

// The desktop and phone input back end: turns the window's SDL events into what the input
// model is fed (input_feed.h). The executable installs it once the window is open:
//
//   auto input = platform::SdlInput::install();   // listens to Window::pumpEvents
//   engine.addSystem(*input);                     // keeps the screen size, ends wheel pinches
//
// What it feeds:
//   - fingers (several at once), placed on the drawable in pixels, y flipped so the origin is
//     the bottom-left corner; SDL's finger ids become small numbers, the lowest free first;
//   - the mouse: its position always; the left button as one finger (touch-style play, so
//     the interface and the camera see a phone), unless `setMouseAsFinger(false)`, then as
//     the left mouse button; the right and middle buttons as mouse buttons;
//   - a pinch on desktop, two ways: the mouse wheel spreads (up) or closes (down) two fingers
//     around the pointer; or hold Left Ctrl while dragging with the left button, and a second
//     finger mirrors the pointer about the point where the drag started;
//   - keys (key.h), the phone's back button as Escape;
//   - device acceleration from the first accelerometer SDL finds, in g, or in a browser from its
//     motion sensor (device_motion.h) once it sends a reading; until then the side keys stand
//     in for tilting the device (see kKeyTiltLean), and otherwise it stays 0;
//   - vibration (vibration.h) through SDL's haptics, when the first haptic device SDL finds can
//     rumble (a phone's vibrator, a game pad); none found, pulses are nothing;
//   - the screen size, from the drawable, at install and whenever the window changes size
//     (both the input model's and the renderer's Screen, so they never disagree).
// SDL's own copies (mouse events made from touches, touches made from the mouse) are dropped.
// When the window loses focus everything held is let go, so no key or finger sticks.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/key.h"

namespace platform {

class SdlInput final : public EngineSystem {
 public:
  static inline constexpr int kMaxFingers = 10;
  // Pixels the two wheel fingers start apart, and how far each wheel step moves them.
  static inline constexpr float kWheelPinchStartSpread = 200;
  static inline constexpr float kWheelPinchPixelsPerStep = 24;
  // Frames without a wheel step after which the wheel fingers lift.
  static inline constexpr int kWheelPinchIdleFrames = 8;
  static inline constexpr Key kPinchKey = Key::leftControl;
  // With no accelerometer, holding Left/A or Right/D leans the device that way: its sideways
  // acceleration moves towards this many g at kKeyTiltLeanPerSecond and springs back to 0 at
  // kKeyTiltReturnPerSecond once let go (both sides held: level). Only the sideways reading
  // moves, and nothing is fed while the device rests level.
  static inline constexpr float kKeyTiltLean = 0.8f;
  static inline constexpr float kKeyTiltLeanPerSecond = 1.6f;
  static inline constexpr float kKeyTiltReturnPerSecond = 3.2f;

  // Opens the accelerometer if there is one and becomes the window's raw event listener.
  static std::unique_ptr<SdlInput> install();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // One SDL_Event; what the window's listener calls. Tests call it with events of their own.
  void handleEvent(const void* sdlEvent);

  void setMouseAsFinger(bool asFinger) { mouseAsFinger_ = asFinger; }
  bool mouseAsFinger() const { return mouseAsFinger_; }
  bool hasAccelerometer() const { return accelerometer_ != nullptr || motionSensor_; }
  bool canVibrate() const { return haptic_ != nullptr; }

  // Keeps the input model on the drawable's size, also after a fresh engine reset it.
  void frameStarted() override;
  // Lifts the wheel pinch once it has been quiet for kWheelPinchIdleFrames, and leans the
  // device with the side keys when there is no accelerometer.
  void frameEnded() override;

 private:
  SdlInput();
  void openRumble();

  struct Finger {
    bool used = false;
    std::int64_t touchId = 0;
    std::int64_t fingerId = 0;
  };
  enum class FingerOwner : std::int64_t { mouse = -1, pinchMirror = -2, wheelA = -3, wheelB = -4 };

  int claimFinger(std::int64_t touchId, std::int64_t fingerId);
  int findFinger(std::int64_t touchId, std::int64_t fingerId) const;
  void releaseFinger(int id);
  int ownFinger(FingerOwner owner) const { return findFinger(kOwnTouchId, int64(owner)); }
  static std::int64_t int64(FingerOwner owner) { return static_cast<std::int64_t>(owner); }

  void refreshSize(std::uint32_t windowId);
  Vec2 fingerPosition(float normalisedX, float normalisedY) const;
  Vec2 mousePosition(int x, int y) const;

  void fingerDown(const void* event);
  void fingerMoved(const void* event);
  void fingerUp(const void* event);
  void mouseButton(const void* event, bool down);
  void mouseMoved(Vec2 position);
  void wheel(float steps);
  void key(const void* event, bool down);
  void letGoOfEverything();

  void startMirrorPinch();
  void endMirrorPinch();
  Vec2 mirrored(Vec2 position) const { return pinchAnchor_ * 2.0f - position; }
  void placeWheelFingers();
  void liftQuietWheelPinch();
  void leanWithTheSideKeys();
  void motionSensorReading(Vec3 g);

  // Fingers of our own making (the mouse, pinches) carry this touch id.
  static constexpr std::int64_t kOwnTouchId = -1000;

  std::array<Finger, kMaxFingers> fingers_{};
  std::array<bool, static_cast<std::size_t>(Key::count)> keysHeld_{};
  bool mouseAsFinger_ = true;
  bool leftHeld_ = false;
  bool rightHeld_ = false;
  bool middleHeld_ = false;
  Vec2 mouse_;
  bool mirrorPinch_ = false;
  Vec2 pinchAnchor_;
  float wheelSpread_ = 0;
  float pendingWheelSteps_ = 0;
  bool wheelFingersDown_ = false;
  int wheelIdleFrames_ = 0;
  Vec2 wheelCentre_;
  float keyTilt_ = 0;  // g, sideways
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  void* accelerometer_ = nullptr;  // SDL_Sensor*
  bool sensorSystemStarted_ = false;
  bool motionSensor_ = false;  // a browser's sensor has sent a reading
  void* haptic_ = nullptr;  // SDL_Haptic*, with its rumble started
  bool hapticSystemStarted_ = false;
};

}  // namespace platform
