/*
 * Funnels six pointer handlers into one routine. Each handler only names its event kind; deliver()
 * then runs the call list stored under that kind and walks the one queue all kinds share, picking
 * out the matching entries.
 */
#include "platform/ui/pointer_event_dispatcher.h"

#include "platform/core/fields.h"

namespace platform {

PointerEventDispatcher::PointerEventDispatcher() {
  updatable_ = false;
}

void PointerEventDispatcher::describeFields(FieldVisitor& fields) {
  fields("pointerDown", calls(PointerEventKind::pointerDown));
  fields("pointerUp", calls(PointerEventKind::pointerUp));
  fields("pointerClick", calls(PointerEventKind::pointerClick));
  fields("beginDrag", calls(PointerEventKind::beginDrag));
  fields("drag", calls(PointerEventKind::drag));
  fields("endDrag", calls(PointerEventKind::endDrag));
}

void PointerEventDispatcher::addEntry(PointerEventKind kind, Callback callback) {
  entries_.push_back({kind, std::move(callback)});
}

void PointerEventDispatcher::deliver(PointerEventKind kind, const PointerEventData& event) {
  // Entries added by these operations still get the present event, because the count below is
  // taken afterwards.
  calls(kind).invoke();
  // A callback may append entries; those wait for the next event.
  const std::size_t count = entries_.size();
  // A callback may destroy this component, so that is asked again before each entry.
  for (std::size_t i = 0; i < count && !isDestroyed(); ++i) {
    // An empty callback is passed over, since calling an empty std::function throws.
    if (entries_[i].kind == kind && entries_[i].callback) {
      entries_[i].callback(event);
    }
  }
}

void PointerEventDispatcher::onPointerDown(const PointerEventData& event) {
  deliver(PointerEventKind::pointerDown, event);
}

void PointerEventDispatcher::onPointerUp(const PointerEventData& event) {
  deliver(PointerEventKind::pointerUp, event);
}

void PointerEventDispatcher::onPointerClick(const PointerEventData& event) {
  deliver(PointerEventKind::pointerClick, event);
}

void PointerEventDispatcher::onBeginDrag(const PointerEventData& event) {
  deliver(PointerEventKind::beginDrag, event);
}

void PointerEventDispatcher::onDrag(const PointerEventData& event) {
  deliver(PointerEventKind::drag, event);
}

void PointerEventDispatcher::onEndDrag(const PointerEventData& event) {
  deliver(PointerEventKind::endDrag, event);
}

}  // namespace platform
