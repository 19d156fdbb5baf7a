#pragma once

// The input model of the current engine: at the start of each frame it takes what the back end
// fed since the last frame and works out this frame's touches, mouse, keys and acceleration.
// Game code reads it through `Input` (input.h); back ends and tests feed it through `feed()`.
//
// There is one input system per engine. `current()` attaches it to the current engine the
// first time it is asked for, and a fresh engine starts it empty.

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/input_feed.h"
#include "platform/input/key.h"
#include "platform/input/tilt_adjustment.h"
#include "platform/input/touch.h"

namespace platform {

class InputSystem final : public EngineSystem {
 public:
  static inline constexpr int kDefaultScreenWidth = 1280;
  static inline constexpr int kDefaultScreenHeight = 720;
  // Pointer axes read movement in pixels times this: a drag of 10 pixels in a frame reads 1.
  static inline constexpr float kPointerAxisSensitivity = 0.1f;

  static InputSystem& current();

  InputFeed& feed() { return feed_; }

  // The drawable size in pixels. Unlike the fed events it holds at once, so layouts made
  // between frames already see it.
  void setScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  const std::vector<Touch>& touches() const { return touches_; }

  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return mousePosition_ - previousMousePosition_; }
  bool mouseButton(MouseButton button) const { return mouseHeld_[index(button)]; }
  bool mouseButtonDown(MouseButton button) const { return mouseDown_[index(button)]; }
  bool mouseButtonUp(MouseButton button) const { return mouseUp_[index(button)]; }

  bool key(Key key) const { return keysHeld_[index(key)]; }
  bool keyDown(Key key) const { return keysDown_[index(key)]; }
  bool keyUp(Key key) const { return keysUp_[index(key)]; }

  // The device's acceleration with the tilt adjustment applied: what the game steers by.
  Vec3 acceleration() const { return tilt_.apply(acceleration_); }
  // As the device (or whatever stands in for it) reported it: what calibration takes as level.
  Vec3 rawAcceleration() const { return acceleration_; }
  // Kept within its ranges; a fresh engine starts with the default, which changes nothing.
  void setTiltAdjustment(const TiltAdjustment& adjustment) { tilt_ = adjustment.fitted(); }
  const TiltAdjustment& tiltAdjustment() const { return tilt_; }
  // What was typed since the last frame.
  const std::string& typedText() const { return typedText_; }

  // The pointer's movement this frame: the first finger on a touch screen, else the mouse.
  Vec2 pointerMovement() const;

  void frameStarted() override;

  // Back to a fresh engine's state: nothing held, nothing queued, the default screen size.
  void reset();

 private:
  InputSystem();

  static std::size_t index(MouseButton button) { return static_cast<std::size_t>(button); }
  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

  void startFrame();
  void apply(const InputFeed::Event& event);
  Touch* findTouch(int fingerId);
  void touchDown(int fingerId, Vec2 position);
  void touchLifted(int fingerId, Vec2 position, bool moved, TouchPhase endPhase);
  void finishTouches();
  void setMouseButton(int button, bool down);
  void setKey(Key key, bool down);

  static constexpr std::size_t kMouseButtons = static_cast<std::size_t>(MouseButton::count);
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::count);

  struct Finger {
    int fingerId;
    Vec2 lastFramePosition;
    // Went down and up within one frame: reported as began now and ended next frame, so a
    // quick tap is never lost.
    bool liftPending = false;
    TouchPhase pendingPhase = TouchPhase::ended;
  };

  Engine* engine_ = nullptr;
  InputFeed feed_;
  std::vector<Touch> touches_;
  std::vector<Finger> fingers_;  // in step with touches_
  Vec2 mousePosition_;
  Vec2 previousMousePosition_;
  std::bitset<kMouseButtons> mouseHeld_, mouseDown_, mouseUp_;
  std::bitset<kKeys> keysHeld_, keysDown_, keysUp_;
  Vec3 acceleration_;
  TiltAdjustment tilt_;
  std::string typedText_;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
};

}  // namespace platform
