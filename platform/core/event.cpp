#include "platform/core/event.h"

#include <algorithm>

namespace platform {

void Event::raise() {
  ++raising_;
  // Handlers added during the raise wait for the next one.
  const std::size_t count = handlers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Handler& handler = handlers_[i];
    if (handler.object == nullptr || (handler.life && handler.life->destroyed)) {
      continue;
    }
    // Copy out: a handler that adds handlers may move the list.
    void* object = handler.object;
    OperationBytes operation = handler.operation;
    auto call = handler.call;
    call(object, operation);
  }
  --raising_;
  compactUnlessRaising();
}

std::size_t Event::size() const {
  return static_cast<std::size_t>(
      std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.object; }));
}

void Event::clear() {
  if (raising_ > 0) {
    for (Handler& handler : handlers_) {
      handler.object = nullptr;
    }
    return;
  }
  handlers_.clear();
}

void Event::compactUnlessRaising() {
  if (raising_ > 0) {
    return;
  }
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                 [](const Handler& h) { return h.object == nullptr; }),
                  handlers_.end());
}

}  // namespace platform
