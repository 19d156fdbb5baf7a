#pragma once

// The animator: plays states of its controller on its own object and on named children below
// it. Each frame while it is enabled it advances every layer's state by the frame's game time
// (so it stops while the time scale is 0) times its speed, and sets the local position and
// rotation of every path the state's clip moves. A disabled animator moves nothing, and the
// time it spends disabled does not count. Layers are applied in order, so a later layer wins
// where two move the same transform.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {

class Animator final : public Component {
 public:
  static constexpr int kAnyLayer = -1;

  Animator();

  // The controller; null leaves the animator with nothing to play. Taking a controller enters
  // the default state of each of its layers, from the start.
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  void setController(std::shared_ptr<AnimatorController> controller);

  // Playback speed, a fraction of normal speed; 1 plays clips as written.
  float speed() const { return speed_; }
  void setSpeed(float speed);

  // Plays the named state from `normalizedTime` (a fraction of its clip: 0 is the start), on
  // `layer` or, with kAnyLayer, on the first layer that has a state of that name. Playing the
  // state that is already playing starts it again. An unknown state logs a warning and
  // changes nothing.
  void play(std::string_view stateName, int layer = kAnyLayer, float normalizedTime = 0);
  bool hasState(std::string_view stateName, int layer = kAnyLayer) const;

  // The state playing on a layer (empty when none) and the seconds it has played, at the
  // animator's speed and the state's.
  std::string_view currentState(int layer = 0) const;
  double stateTime(int layer = 0) const;

  void describeFields(FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void update() override;

 private:
  struct LayerPlayback {
    int state = AnimatorLayer::kNoState;
    double time = 0;
    double markedAt = 0;  // game time up to which `time` is counted
    std::vector<Ref<Transform>> targets;
  };

  void bindIfChanged();
  void enterState(std::size_t layer, int state, double startSeconds);
  void advanceLayers(double now);
  void applyLayer(const LayerPlayback& playback, std::size_t layer) const;
  int firstLayerWith(std::string_view stateName) const;
  double now() const;

  std::shared_ptr<AnimatorController> controller_;
  const AnimatorController* bound_ = nullptr;
  float speed_ = 1;
  std::vector<LayerPlayback> layers_;
};

}  // namespace platform
