/*
 * Hands the visitor no fields, since the component declares none of its own.
 */
#include "game/promotion/show_ads.h"

namespace game {

void ShowAds::describeFields(platform::FieldVisitor& fields) {
  (void)fields;
}

}  // namespace game
