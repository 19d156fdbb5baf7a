#pragma once

// The UI event system: at the start of each frame, right after the input system has read this
// frame's input, it turns every finger and the mouse's left button into pointer events on the
// interface (see pointer_events.h). Each finger is its own pointer, so two fingers can hold two
// buttons at once.
//
// The object under a pointer is the one of the topmost graphic that receives touches and whose
// rectangle holds the point: canvases by sorting order, and within a canvas later in hierarchy
// order is on top (children over their parent, later siblings over earlier ones).
//
// There is one per engine; canvases attach it when they are enabled.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class Canvas;
class Graphic;

class UiEventSystem final : public EngineSystem {
 public:
  // A press turns into a drag once the pointer is this far from where it went down.
  static inline constexpr float kDragThresholdPixels = 10;

  static UiEventSystem& current();

  // The topmost graphic receiving touches at a screen point, or null.
  Graphic* raycast(Vec2 screenPoint) const;

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);
  // Enabled canvases in the order they were enabled (the interface drawing walks them).
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  const PointerEventData* eventBeingDelivered() const { return delivering_; }

  void frameStarted() override;
  void reset();

 private:
  struct Pointer {
    int id = 0;
    bool pressed = false;
    bool seen = false;
    PointerEventData data;
  };

  UiEventSystem();

  Pointer& pointer(int id);
  void press(Pointer& pointer, Vec2 position);
  void move(Pointer& pointer, Vec2 position);
  void release(Pointer& pointer, Vec2 position, bool canceled);
  void handleTouches();
  void handleMouse();

  template <class Handler, class Call>
  void deliver(SceneObject* object, PointerEventData& data, Call call);

  Engine* engine_ = nullptr;
  std::vector<Canvas*> canvases_;  // enabled canvases, in the order they were enabled
  std::vector<Pointer> pointers_;
  const PointerEventData* delivering_ = nullptr;
};

}  // namespace platform
