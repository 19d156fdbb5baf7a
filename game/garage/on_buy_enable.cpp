/*
 * Checks the select button on each update and hides it again whenever something else has activated
 * it.
 */
#include "game/garage/on_buy_enable.h"

#include "platform/core/fields.h"

namespace game {

void OnBuyEnable::describeFields(platform::FieldVisitor& fields) {
  fields("SelectButton", SelectButton);
}

void OnBuyEnable::update() {
  if (SelectButton && SelectButton->activeSelf()) {
    SelectButton->setActive(false);
  }
}

}  // namespace game
