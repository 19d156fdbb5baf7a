/*
 * Rotates the icon on a button by timer and opens the link that belongs to the index chosen last.
 * The repeating call draws an index, stores it in `gameIndex` and sets that icon; a tap reads
 * `gameIndex` again, so `gameIcons` and `gameLinks` have to list the games in the same order.
 */
#include "game/promotion/iacp.h"

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/component_registry.h"
#include "platform/services/links.h"
#include "platform/ui/image.h"

namespace game {

void IACP::describeFields(platform::FieldVisitor& fields) {
  fields("iAPButton", iAPButton);
  fields("gameIcons", gameIcons);
  fields("gameLinks", gameLinks);
}

void IACP::describeOperations(platform::ComponentTypeBuilder<IACP>& type) {
  type.operation("InAppPromotion", &IACP::InAppPromotion)
      .operation("UpdateInAppPromtion", &IACP::UpdateInAppPromtion);
}

void IACP::start() {
  invokeRepeating([this] { UpdateInAppPromtion(); }, 0, kIconSeconds);
}

void IACP::UpdateInAppPromtion() {
  platform::Log::info(kIconChangedLine);
  if (gameIcons.empty()) {
    return;
  }
  tempIndex = DrawOtherIcon();
  gameIndex = tempIndex;
  platform::Button* button = iAPButton.get();
  platform::Image* image = button ? button->getComponent<platform::Image>() : nullptr;
  if (image) {
    image->setSprite(gameIcons[static_cast<std::size_t>(gameIndex)]);
  }
}

int IACP::DrawOtherIcon() const {
  int icons = static_cast<int>(gameIcons.size());
  // With a single icon there is no other one to draw: it stays on show.
  if (icons < 2) {
    return 0;
  }
  int index = gameIndex;
  // Redraws until the index differs, which can end only because there are at least two icons here.
  // `gameIndex` starts at 0, so with two icons the first draw gives 1 and the next 0.
  while (index == gameIndex) {
    index = platform::Random::between(0, icons - 1);
  }
  return index;
}

void IACP::InAppPromotion() {
  // `gameLinks` may be shorter than `gameIcons` or hold empty entries; a tap then does nothing.
  if (gameIndex < 0 || gameIndex >= static_cast<int>(gameLinks.size()) ||
      gameLinks[static_cast<std::size_t>(gameIndex)].empty()) {
    return;
  }
  platform::Links::open(gameLinks[static_cast<std::size_t>(gameIndex)]);
}

}  // namespace game
