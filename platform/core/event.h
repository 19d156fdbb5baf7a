#pragma once

// A broadcast event: a class-wide list of parameterless handlers, each an (object, operation)
// pair. Adding appends; removing takes the first matching pair out and does nothing when it is
// absent; raising calls the handlers in the order they were added. A handler may add or remove
// handlers (itself included) while the event is being raised: removed handlers are not called,
// added ones wait for the next raise. Handlers whose object has been destroyed are skipped.

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/object.h"

namespace platform {

class Event final : public ClassState {
 public:
  template <class T>
  using Operation = void (T::*)();

  template <class T>
  void add(T* object, Operation<T> operation) {
    handlers_.push_back(makeHandler(object, operation));
  }

  template <class T>
  void remove(T* object, Operation<T> operation) {
    Handler wanted = makeHandler(object, operation);
    for (Handler& handler : handlers_) {
      if (handler.object == wanted.object && handler.operation == wanted.operation) {
        handler.object = nullptr;
        compactUnlessRaising();
        return;
      }
    }
  }

  void raise();
  // Handlers currently in the list.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  void clear();

  void resetToInitial() override { clear(); }

 private:
  using OperationBytes = std::array<std::byte, 2 * sizeof(void*)>;

  struct Handler {
    void* object = nullptr;
    OperationBytes operation{};
    void (*call)(void* object, const OperationBytes& operation) = nullptr;
    std::shared_ptr<ObjectLife> life;
  };

  template <class T>
  static Handler makeHandler(T* object, Operation<T> operation) {
    static_assert(sizeof(operation) <= sizeof(OperationBytes));
    Handler handler;
    handler.object = object;
    std::memcpy(handler.operation.data(), &operation, sizeof(operation));
    handler.call = [](void* target, const OperationBytes& bytes) {
      Operation<T> op;
      std::memcpy(&op, bytes.data(), sizeof(op));
      (static_cast<T*>(target)->*op)();
    };
    if constexpr (std::is_base_of_v<Object, T>) {
      handler.life = static_cast<Object*>(object)->life();
    }
    return handler;
  }

  void compactUnlessRaising();

  std::vector<Handler> handlers_;
  int raising_ = 0;
};

}  // namespace platform
