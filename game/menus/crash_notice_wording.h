#pragma once

// The crash notice reads "Crashed! 2 (star) left" from the number the car writes into its first
// text. After the crash that spends the last star the count would say "0 left", which reads as if
// the level were already lost: the notice then says plainly that the last star is gone.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

class CrashNoticeWording final : public platform::Component {
 public:
  // What the car writes once no star is left to lose.
  static constexpr std::string_view kNoStarsLeft = "0";

  // The number the car writes; switched off, not hidden, so it stays the notice's first text.
  platform::Ref<platform::Text> StarsLeft;
  // The words round the number ("left", the star).
  std::vector<platform::Ref<platform::SceneObject>> CountWords;
  // Shown in their place after the last star is lost.
  platform::Ref<platform::SceneObject> LastStarWords;

  void describeFields(platform::FieldVisitor& fields) override;

  bool sayingLastStar() const { return lastStar_; }

 protected:
  void update() override;

 private:
  void show(bool lastStar);

  bool lastStar_ = false;
  bool shown_ = false;
};

}  // namespace game
