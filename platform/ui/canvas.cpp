/*
 * Works out which part of the screen a canvas covers and how many pixels one canvas unit takes,
 * then puts its transform there. Area and scale are computed from the current screen size on each
 * call, so placeOnScreen has to run again after a resize or a changed setting. Enabling and
 * disabling add the canvas to the current event system and remove it.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"

namespace platform {

Canvas::Canvas() {
  updatable_ = false;
}

void Canvas::describeFields(FieldVisitor& fields) {
  fields("scaleMode", scaleMode_, {"constantPixelSize", "scaleWithScreenSize"});
  fields("referenceResolution", referenceResolution_);
  fields("matchWidthOrHeight", matchWidthOrHeight_);
  fields("scaleFactor", constantScaleFactor_);
  fields("sortingOrder", sortingOrder_);
  fields("minimumAspect", minimumAspect_);
}

UiRect Canvas::area() const {
  float width = static_cast<float>(Input::screenWidth());
  float height = static_cast<float>(Input::screenHeight());
  if (!letterboxed()) {
    return {0, 0, width, height};
  }
  // On a 1080 by 1920 screen with a minimum aspect of 1.5 the box is 720 high and starts at 600,
  // leaving equal bars above and below.
  float boxHeight = width / minimumAspect_;
  return {0, (height - boxHeight) * 0.5f, width, boxHeight};
}

bool Canvas::letterboxed() const {
  // A screen of zero height counts as not letterboxed, which keeps the division below from
  // running.
  int height = Input::screenHeight();
  return scaleMode_ == CanvasScaleMode::scaleWithScreenSize && minimumAspect_ > 0 && height > 0 &&
         static_cast<float>(Input::screenWidth()) / static_cast<float>(height) < minimumAspect_;
}

float Canvas::scaleFactor() const {
  if (scaleMode_ == CanvasScaleMode::constantPixelSize) {
    return constantScaleFactor_ > 0 ? constantScaleFactor_ : 1.0f;
  }
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) {
    return 1.0f;
  }
  UiRect box = area();
  // Blending logarithms averages ratios: a 1600 by 600 screen against 800 by 600 gives 1 and 0, so
  // match 0.5 yields 2 to the power 0.5, about 1.41.
  float widthScale = std::log2(box.width / referenceResolution_.x);
  float heightScale = std::log2(box.height / referenceResolution_.y);
  return std::exp2(mathf::lerp(widthScale, heightScale, matchWidthOrHeight_));
}

Vec2 Canvas::size() const {
  float scale = scaleFactor();
  UiRect box = area();
  return {box.width / scale, box.height / scale};
}

bool Canvas::isRootCanvas() const {
  SceneObject* parent = sceneObject().parent();
  return !parent || !parent->getComponentInParent<Canvas>();
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  // Goes on past the nearest canvas, so the topmost one wins; without a canvas above, this one is
  // returned.
  for (SceneObject* object = sceneObject().parent(); object; object = object->parent()) {
    if (Canvas* canvas = object->getComponent<Canvas>()) {
      root = canvas;
    }
  }
  return *root;
}

void Canvas::placeOnScreen() {
  float scale = scaleFactor();
  Transform& t = transform();
  Vec2 centre = area().center();
  t.setPosition({centre.x, centre.y, 0});
  t.setRotation(Quat::identity());
  t.setLocalScale({scale, scale, 1});
  // The position set above is the centre of the area, so the pivot must be the middle of the
  // rectangle for the two to coincide.
  if (RectTransform* rect = getComponent<RectTransform>()) {
    rect->setPivot({0.5f, 0.5f});
  }
}

void Canvas::awake() {
  if (!getComponent<RectTransform>()) {
    sceneObject().addComponent<RectTransform>();
  }
}

void Canvas::onEnable() {
  UiEventSystem::current().addCanvas(*this);
}

void Canvas::onDisable() {
  UiEventSystem::current().removeCanvas(*this);
}

}  // namespace platform
