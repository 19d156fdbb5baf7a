#include "platform/core/class_state.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Never freed: class-wide values are statics whose destructors may run after any other
// static has gone, and they must still find this list.
std::vector<ClassState*>& everyState() {
  static auto* states = new std::vector<ClassState*>();
  return *states;
}

}  // namespace

ClassState::ClassState() {
  everyState().push_back(this);
}

ClassState::~ClassState() {
  auto& states = everyState();
  states.erase(std::remove(states.begin(), states.end(), this), states.end());
}

void ClassState::resetAll() {
  for (ClassState* state : everyState()) {
    state->resetToInitial();
  }
}

}  // namespace platform
