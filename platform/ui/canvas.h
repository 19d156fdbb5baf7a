#pragma once

// A screen-overlay canvas: the root of a tree of interface objects drawn over the game. Its
// rectangle covers the screen; with `scaleWithScreenSize` it is laid out at the reference
// resolution and scaled to the screen, the scale chosen between fitting the width (match 0)
// and fitting the height (match 1) on a logarithmic scale, so a screen twice as wide and half
// as high reads as the reference at match 0.5.
//
// A scaled canvas may ask for a `minimumAspect` (width over height): on a screen narrower than
// that (a phone held upright) it is laid out in the widest box of that aspect, centred on the
// screen, and the interface draws black bars above and below it, so a landscape layout keeps its
// shape instead of crowding into the narrow width. Its scale still comes from that box.
//
// Canvases with a higher sorting order are drawn over (and take touches before) those with a
// lower one; at the same order the one enabled later is on top. A canvas inside another takes
// its parent's place in that order.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {

enum class CanvasScaleMode { constantPixelSize, scaleWithScreenSize };

class Canvas final : public Component {
 public:
  static inline constexpr Vec2 kDefaultReferenceResolution{800, 600};

  Canvas();

  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
  Vec2 referenceResolution() const { return referenceResolution_; }
  void setReferenceResolution(Vec2 resolution) { referenceResolution_ = resolution; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void setMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }
  // With `constantPixelSize`: screen pixels per canvas unit.
  void setScaleFactor(float factor) { constantScaleFactor_ = factor; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  // 0: the whole screen whatever its shape.
  float minimumAspect() const { return minimumAspect_; }
  void setMinimumAspect(float aspect) { minimumAspect_ = aspect; }

  // The part of the screen the canvas is laid out in, in pixels from the bottom left.
  UiRect area() const;
  // True when the area leaves bars of the screen above and below it.
  bool letterboxed() const;

  // Screen pixels per canvas unit, for the current screen.
  float scaleFactor() const;
  // The canvas rectangle's size in canvas units: the screen divided by the scale.
  Vec2 size() const;
  bool isRootCanvas() const;
  Canvas& rootCanvas();

  // Puts the canvas over the screen: centred, unrotated, scaled to pixels.
  void placeOnScreen();

  void describeFields(FieldVisitor& fields) override;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  CanvasScaleMode scaleMode_ = CanvasScaleMode::constantPixelSize;
  Vec2 referenceResolution_ = kDefaultReferenceResolution;
  float matchWidthOrHeight_ = 0;
  float constantScaleFactor_ = 1;
  int sortingOrder_ = 0;
  float minimumAspect_ = 0;
};

}  // namespace platform
