/*
 * Polls the stored progress on each update and rewrites the garage's texts when the polled values
 * differ from those last shown. The button half takes its car and star shortfall from SelectCar,
 * so it follows whatever car was last put on show without being notified. The ownership half reads
 * the stored purchase flags directly.
 */
#include "game/garage/garage_labels.h"

#include "game/garage/select_car.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/store/progress.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

void GarageLabels::describeFields(platform::FieldVisitor& fields) {
  fields("SC", SC);
  fields("BuyButtonImage", BuyButtonImage);
  fields("BuyButtonLabel", BuyButtonLabel);
  fields("StarIcon", StarIcon);
  fields("JeepRequirement", JeepRequirement);
  fields("MustangRequirement", MustangRequirement);
}

void GarageLabels::update() {
  if (SC) {
    int missing = SC->CalculateNeededStars(SC->CurrentCar);
    if (!buttonWritten_ || missing != shownMissing_ || SC->CurrentCar != shownCar_) {
      shownCar_ = SC->CurrentCar;
      shownMissing_ = missing;
      buttonWritten_ = true;
      showButton(missing);
    }
  }
  showOwnership(JeepRequirement, CustomPlayerPrefs::JeepBuyPref(), jeepOwned_);
  showOwnership(MustangRequirement, CustomPlayerPrefs::MustangBuyPref(), mustangOwned_);
}

// With 25 stars and the Jeep's threshold of 40, missing is 15 and the label reads "Need 15 more";
// at 40 stars it is 0 and reads "UNLOCK". The -1 given for a car not for unlocking also counts as
// enough.
void GarageLabels::showButton(int missing) {
  bool enough = missing <= 0;
  if (BuyButtonImage) {
    BuyButtonImage->setColor(enough ? kAvailableColour : kShortColour);
  }
  if (BuyButtonLabel) {
    BuyButtonLabel->setText(enough ? std::string(kUnlockText)
                                   : std::string(kShortPrefix) + std::to_string(missing) +
                                         std::string(kShortSuffix));
  }
  platform::setActive(StarIcon, !enough);
}

// The line keeps the scene's words for a car not yet owned.
void GarageLabels::showOwnership(const platform::Ref<platform::Text>& label, std::string_view key,
                                 int& shown) {
  int owned = platform::Progress::getInt(key, 0);
  // The remembered value starts at -1, which matches neither 0 nor 1, so the first pass with a
  // label gets through.
  if (owned == shown || !label) {
    return;
  }
  shown = owned;
  if (owned == 1) {
    label->setText(std::string(kOwnedText));
  }
}

}  // namespace game
