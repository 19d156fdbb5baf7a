#include "game/mechanics/make_stars_black.h"

#include "platform/core/fields.h"
#include "platform/ui/image.h"

namespace game {

void MakeStarsBlack::describeFields(platform::FieldVisitor& fields) {
  fields("starimages", starimages);
}

// White, not black: a white tint shows each star's artwork as drawn.
void MakeStarsBlack::onEnable() {
  for (const platform::Ref<platform::Image>& image : starimages) {
    if (image) {
      image->setColor(platform::Color::white());
    }
  }
}

}  // namespace game
