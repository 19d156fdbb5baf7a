/*
 * Alternates between hiding and showing a promotion picture, with the phase kept as an integer in
 * the progress store. On start the link map is built first, then the stored phase either switches
 * this object off or brings up the display and draws a sprite for it. The tap handler looks up the
 * sprite now on the image in that map, so picture and link stay paired without a stored index.
 */
#include "game/promotion/central_ad_manager.h"

#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/component_registry.h"
#include "platform/services/links.h"
#include "platform/store/progress.h"

namespace game {

using platform::Progress;

void CentralAdManager::describeFields(platform::FieldVisitor& fields) {
  fields("CentralImage", CentralImage);
  fields("CentralImageObj", CentralImageObj);
  fields("AdSprites", AdSprites);
}

void CentralAdManager::describeOperations(platform::ComponentTypeBuilder<CentralAdManager>& type) {
  type.operation("GoToAdLink", &CentralAdManager::GoToAdLink);
}

void CentralAdManager::start() {
  BuildDictionary();
  const std::string_view key = CustomPlayerPrefs::CentralAdPref();
  // The phase goes 0 to 1 hidden, 1 to 2 shown, 2 to 1 hidden, so an empty store leads to the
  // first picture on the second run. Any other stored value changes nothing.
  int pref = Progress::getInt(key, kFreshInstall);
  if (pref == kFreshInstall || pref == kShownLastTime) {
    Progress::setInt(key, kShowThisTime);
    sceneObject().setActive(false);
  } else if (pref == kShowThisTime) {
    Progress::setInt(key, kShownLastTime);
    if (platform::SceneObject* display = CentralImageObj.get()) {
      display->setActive(true);
    }
    PickPicture();
  }
}

void CentralAdManager::BuildDictionary() {
  MyDictionary.clear();
  // Stops at the shorter list, so sprites past the fourth get no link and a tap on them does
  // nothing. A sprite listed twice keeps the later link.
  for (std::size_t i = 0; i < AdSprites.size() && i < kStoreLinks.size(); ++i) {
    if (AdSprites[i]) {
      MyDictionary[AdSprites[i]] = std::string(kStoreLinks[i]);
    }
  }
}

void CentralAdManager::PickPicture() {
  if (AdSprites.empty()) {
    return;
  }
  int last = static_cast<int>(AdSprites.size()) - 1;
  const std::shared_ptr<platform::Sprite>& picture =
      AdSprites[static_cast<std::size_t>(platform::Random::between(0, last))];
  if (!picture) {
    platform::Log::warning("Null Exception Found On Sprite Array");
    return;
  }
  if (platform::Image* image = CentralImage.get()) {
    image->setSprite(picture);
  }
}

void CentralAdManager::GoToAdLink() {
  platform::Image* image = CentralImage.get();
  if (!image) {
    return;
  }
  auto link = MyDictionary.find(image->sprite());
  if (link != MyDictionary.end()) {
    platform::Links::open(link->second);
  }
}

}  // namespace game
