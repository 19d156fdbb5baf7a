#include "game/menus/crash_notice_wording.h"

#include "platform/core/fields.h"
#include "platform/ui/text.h"

namespace game {

void CrashNoticeWording::describeFields(platform::FieldVisitor& fields) {
  fields("StarsLeft", StarsLeft);
  fields("CountWords", CountWords);
  fields("LastStarWords", LastStarWords);
}

// The car writes the number in its crash step, before the frame's updates: the words are right
// before the notice is drawn.
void CrashNoticeWording::update() {
  bool lastStar = StarsLeft && StarsLeft->text() == kNoStarsLeft;
  if (!shown_ || lastStar != lastStar_) {
    show(lastStar);
  }
}

void CrashNoticeWording::show(bool lastStar) {
  shown_ = true;
  lastStar_ = lastStar;
  if (StarsLeft) {
    StarsLeft->setEnabled(!lastStar);
  }
  for (const platform::Ref<platform::SceneObject>& word : CountWords) {
    platform::setActive(word, !lastStar);
  }
  platform::setActive(LastStarWords, lastStar);
}

}  // namespace game
