#pragma once

// Pointer events: what a finger or the mouse did to an interface object. A component receives
// them by implementing the handler interfaces below; the UI event system (ui_event_system.h)
// finds the topmost graphic that receives touches under the pointer and delivers each event to
// the first active, enabled handler of that kind on the graphic's object or above it.
//
//   pointer down   the pointer went down over the object
//   pointer up     it was lifted; sent to the object that received the down, wherever it is now
//   click          lifted over the same object that received the down
//   begin drag     it moved far enough from where it went down; sent to the drag handler found
//                  at the down, which then gets drag (each frame it moves) and end drag
//
// Positions are screen pixels, origin bottom-left, y up.

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {

inline constexpr int kMousePointerId = -1;

enum class PointerButton { left, right, middle };

struct PointerEventData {
  // The finger id of a touch; kMousePointerId for the mouse.
  int pointerId = 0;
  PointerButton button = PointerButton::left;
  Vec2 position;
  // Movement since the last event of this pointer.
  Vec2 delta;
  Vec2 pressPosition;
  // The object that received the down (or, without a down handler, the one that will click).
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> pointerDrag;
  // The object of the topmost graphic under the pointer when the event was made.
  Ref<SceneObject> pointerCurrentRaycast;
  bool dragging = false;
  bool eligibleForClick = false;

  // The event being delivered, for operations wired from a scene file that need it; null
  // outside a delivery.
  static const PointerEventData* current();
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& event) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEventData& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEventData& event) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEventData& event) = 0;
};

}  // namespace platform
