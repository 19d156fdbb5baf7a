/*
 * Adds to a graphic its picture and the settings for filling, slicing and fitting it, with the
 * fill amount brought back into range on waking.
 */
#include "platform/ui/image.h"

#include "platform/core/fields.h"

namespace platform {

Image::Image() {
  registerUiAssets();
}

void Image::describeFields(FieldVisitor& fields) {
  Graphic::describeFields(fields);
  fields("sprite", sprite_);
  fields("type", type_, {"simple", "filled", "sliced"});
  fields("fillMethod", fillMethod_,
         {"horizontal", "vertical", "radial90", "radial180", "radial360"});
  fields("fillAmount", fillAmount_);
  fields("fillOrigin", fillOrigin_);
  fields("fillClockwise", fillClockwise_);
  fields("preserveAspect", preserveAspect_);
}

void Image::setFillAmount(float amount) {
  fillAmount_ = mathf::clamp01(amount);
}

// The field visitor is handed fillAmount_ itself, past the setter's clamp; 1.5 becomes 1 here.
void Image::awake() {
  Graphic::awake();
  setFillAmount(fillAmount_);  // a scene file may hold any number
}

}  // namespace platform
