#pragma once

// The registry that outlives scene loads: the level being played, the request to open the
// level selection when the menu starts, and the failed attempts since the last completed level.
// Exactly one lives at a time; a later copy destroys itself as soon as it is created.

#include <string>

#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class GameManager final : public platform::Component {
 public:
  static inline platform::ClassWide<platform::Ref<GameManager>> instance;

  // One-based number of the level being played, "1" … "45"; empty until a level is chosen.
  std::string LevelBeingPlayed;
  bool LoadLevelScreen = false;
  int deathCount = 0;

  void MakeSingleton();

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void awake() override { MakeSingleton(); }
};

}  // namespace game
