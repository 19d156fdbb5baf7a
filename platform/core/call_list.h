#pragma once

// A list of operations to call when something happens (a button is pressed, a pointer goes
// down). Scene files wire persistent calls: a target component, one of its operations by
// name, and an optional number, flag or text argument. Game code may add listeners at run time.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {

struct CallArgument {
  enum class Kind { none, number, flag, text };
  Kind kind = Kind::none;
  float number = 0;
  bool flag = false;
  std::string text;
};

// Calls a named operation of a component with a wired argument; made by the scene registry.
using BoundOperation = std::function<void(Component& target, const CallArgument& argument)>;

class CallList {
 public:
  struct PersistentCall {
    Ref<Component> target;
    std::string operationName;
    BoundOperation operation;
    CallArgument argument;
  };

  void addPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }

  // Wired calls first, in file order, then listeners; calls whose target is gone are skipped.
  void invoke() const {
    for (const PersistentCall& call : persistent_) {
      if (Component* target = call.target.get(); target && call.operation) {
        call.operation(*target, call.argument);
      }
    }
    for (const auto& listener : listeners_) {
      listener();
    }
  }

 private:
  std::vector<PersistentCall> persistent_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
