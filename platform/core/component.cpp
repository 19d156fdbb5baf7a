/*
 * Forwards a component's requests to the engine of its scene object, which keeps the sequences,
 * the delayed calls and the activation state. Whatever goes through engine() or transform() needs
 * the component to be attached, since both dereference sceneObject_.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"

namespace platform {

std::string Component::nameForReferences() const {
  return sceneObject_ ? sceneObject_->name() : std::string();
}

Transform& Component::transform() const {
  return sceneObject_->transform();
}

Engine& Component::engine() const {
  return sceneObject_->engine();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  // The flag changes first because enabledChanged reads it to choose between enabling and
  // disabling.
  enabled_ = enabled;
  engine().enabledChanged(*this);
}

void Component::describeFields(FieldVisitor&) {}

void Component::startSequence(Sequence sequence) {
  engine().startSequence(*this, std::move(sequence));
}

void Component::stopAllSequences() {
  engine().endSequencesOf(*this);
}

void Component::invoke(std::function<void()> call, float delaySeconds) {
  // The negative period marks a call that runs once; a period of zero would repeat it every frame.
  engine().addInvocation(*this, std::move(call), delaySeconds, -1.0f);
}

void Component::invokeRepeating(std::function<void()> call, float delaySeconds,
                                float periodSeconds) {
  engine().addInvocation(*this, std::move(call), delaySeconds, periodSeconds);
}

void Component::cancelInvoke() {
  engine().endInvocationsOf(*this);
}

bool Component::isInvoking() const {
  for (const auto& invocation : engine().invocations_) {
    // Ended entries stay listed until the engine sweeps them, so they are passed over here.
    if (invocation.owner == this && !invocation.ended) {
      return true;
    }
  }
  return false;
}

}  // namespace platform
