/*
 * Asks the current UI event system for its event on every call.
 */
#include "platform/ui/pointer_events.h"

#include "platform/ui/ui_event_system.h"

namespace platform {

const PointerEventData* PointerEventData::current() {
  return UiEventSystem::current().eventBeingDelivered();
}

}  // namespace platform
