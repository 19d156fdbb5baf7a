#pragma once

// A picture on a canvas. A filled image shows only `fillAmount` (0 nothing .. 1 all) of its
// picture, cut horizontally, vertically or like a clock hand (radial); bars and timers use it.
// A sliced image stretches its picture's middle and keeps its borders (panels, banners).

#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform {

enum class ImageType { simple, filled, sliced };
enum class FillMethod { horizontal, vertical, radial90, radial180, radial360 };

class Image final : public Graphic {
 public:
  Image();

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  ImageType type() const { return type_; }
  void setType(ImageType type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1.
  void setFillAmount(float amount);
  // Which edge or corner the fill starts from: 0 left / bottom / bottom-left, counting on
  // clockwise around the picture.
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // Simple and filled images: the picture keeps its shape, centred in the rectangle.
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  void describeFields(FieldVisitor& fields) override;

 protected:
  void awake() override;

 private:
  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::simple;
  FillMethod fillMethod_ = FillMethod::radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace platform
