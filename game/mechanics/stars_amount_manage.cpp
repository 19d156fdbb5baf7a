/*
 * Writes the stored star total, with a space in front, to the text on its own object; with nothing
 * stored it shows 0.
 */
#include "game/mechanics/stars_amount_manage.h"

#include <string>

#include "game/state/custom_player_prefs.h"
#include "platform/core/scene_object.h"
#include "platform/store/progress.h"
#include "platform/ui/text.h"

namespace game {

void StarsAmountManage::start() {
  if (auto* label = getComponent<platform::Text>()) {
    int total = platform::Progress::getInt(CustomPlayerPrefs::PlayerStarAmount(), 0);
    label->setText(" " + std::to_string(total));
  }
}

}  // namespace game
