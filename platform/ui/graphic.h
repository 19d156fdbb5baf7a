#pragma once

// Something drawn on a canvas: an image or a text. A graphic with `raycastTarget` set receives
// touches (it is what the pointer hits, even when fully transparent); one without lets them
// through to whatever lies below.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  // The look a control lays over the colour (pressed, disabled), kept apart so that game code
  // changing the colour and a button changing its look never undo each other.
  Color tint() const { return tint_; }
  void setTint(Color tint) { tint_ = tint; }
  // What is drawn: the colour times the tint.
  Color drawnColor() const;

  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool receives) { raycastTarget_ = receives; }

  // Added at once when the object has none.
  RectTransform& rectTransform();
  // The nearest canvas at or above the object; null outside any canvas.
  Canvas* canvas() const;

  void describeFields(FieldVisitor& fields) override;

 protected:
  Graphic();
  void awake() override;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace platform
