#pragma once

// The driving controls for a left-handed player: on the overlay it sits on, every control (each
// direct child of the overlay) is mirrored left to right while the "LeftHanded" setting is on,
// so the pedals and the gear lever come under the left thumb and the steering under the right.
// A control's own insides are not mirrored, so every picture reads as before. Pairs named in
// `keptInOrder` (the left and the right steering button, of one size) swap their mirrored
// places, so the left button stays on the left of the right one.
//
// The layout follows the setting when the overlay is built and whenever the setting changes.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class LeftHandedLayout final : public platform::Component {
 public:
  // Left one first, then right one, pair after pair.
  std::vector<platform::Ref<platform::SceneObject>> keptInOrder;

  bool isMirrored() const { return mirrored_; }
  // Mirrors or unmirrors the controls to match the setting.
  void FollowSetting();

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void mirrorControls();
  void keepPairsInOrder();

  bool mirrored_ = false;
};

}  // namespace game
