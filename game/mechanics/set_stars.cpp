/*
 * Gathers the star images under its object, looks up the saved rating by the parent's name and
 * colours that many from the front.
 */
#include "game/mechanics/set_stars.h"

#include <algorithm>

#include "game/state/custom_player_prefs.h"
#include "platform/core/scene_object.h"
#include "platform/store/progress.h"
#include "platform/ui/image.h"

namespace game {

void SetStars::start() {
  StarsInChild.clear();
  for (platform::Image* image : sceneObject().getComponentsInChildren<platform::Image>()) {
    StarsInChild.emplace_back(image);
  }
  const platform::SceneObject* parent = sceneObject().parent();
  LevelName = parent ? parent->name() : std::string();
  // A level without a stored rating reads as 0, so no star is coloured.
  int rating = platform::Progress::getInt(keys::starKey(LevelName), 0);
  // The clamp keeps the index in range: with three images, a stored 5 colours three and -1 none.
  auto earned =
      static_cast<std::size_t>(std::clamp(rating, 0, static_cast<int>(StarsInChild.size())));
  for (std::size_t i = 0; i < earned; ++i) {
    if (StarsInChild[i]) {
      StarsInChild[i]->setColor(kEarnedColor);
    }
  }
}

}  // namespace game
