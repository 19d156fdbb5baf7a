#pragma once

// Hands the pointer events of its object to whoever asked for them. Game code finds or adds
// the dispatcher and appends entries (an event kind and a callback that receives the event);
// scene files wire, per event kind, operations taking nothing or one number, flag or text:
//
//   auto* dispatcher = wheel.getComponent<PointerEventDispatcher>();
//   if (!dispatcher) dispatcher = &wheel.addComponent<PointerEventDispatcher>();
//   dispatcher->addEntry(PointerEventKind::pointerDown,
//                        [this](const PointerEventData& e) { PressEvent(e); });
//
// An object with a dispatcher takes every kind of pointer event for itself, so a control
// below it in the hierarchy (say, a button on its parent) no longer gets them. The wired
// operations run first, in file order, then the entries in the order they were added.

#include <array>
#include <deque>
#include <functional>

#include "platform/core/call_list.h"
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

namespace platform {

enum class PointerEventKind { pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag };
inline constexpr std::size_t kPointerEventKinds = 6;

class PointerEventDispatcher final : public Component,
                                     public PointerDownHandler,
                                     public PointerUpHandler,
                                     public PointerClickHandler,
                                     public BeginDragHandler,
                                     public DragHandler,
                                     public EndDragHandler {
 public:
  using Callback = std::function<void(const PointerEventData&)>;
  struct Entry {
    PointerEventKind kind;
    Callback callback;
  };

  PointerEventDispatcher();

  // Entries stay where they are when more are added, even during a delivery.
  std::deque<Entry>& entries() { return entries_; }
  void addEntry(PointerEventKind kind, Callback callback);
  // The operations a scene file wired to one kind of event.
  CallList& calls(PointerEventKind kind) { return calls_[static_cast<std::size_t>(kind)]; }

  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  void onPointerClick(const PointerEventData& event) override;
  void onBeginDrag(const PointerEventData& event) override;
  void onDrag(const PointerEventData& event) override;
  void onEndDrag(const PointerEventData& event) override;

  void describeFields(FieldVisitor& fields) override;

 private:
  void deliver(PointerEventKind kind, const PointerEventData& event);

  std::array<CallList, kPointerEventKinds> calls_;
  std::deque<Entry> entries_;
};

}  // namespace platform
