/*
 * Holds a drawable's colour and touch flag as fields, multiplies in a control's tint only when the
 * drawn colour is asked for, and looks up its rectangle and canvas on demand.
 */
#include "platform/ui/graphic.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Graphic::Graphic() {
  updatable_ = false;
}

void Graphic::describeFields(FieldVisitor& fields) {
  fields("color", color_);
  fields("raycastTarget", raycastTarget_);
}

// Alpha multiplies too: 0.5 under a tint of 0.5 draws at 0.25.
Color Graphic::drawnColor() const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

RectTransform& Graphic::rectTransform() {
  if (RectTransform* rect = getComponent<RectTransform>()) {
    return *rect;
  }
  return sceneObject().addComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  return sceneObject().getComponentInParent<Canvas>();
}

void Graphic::awake() {
  rectTransform();
}

}  // namespace platform
