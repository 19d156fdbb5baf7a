/*
 * Works out a rectangle's size and place on demand from its anchors and the rectangles above it.
 * Sizes are found by climbing to the root canvas or to an object whose parent has no rectangle.
 * refresh() goes the same way up, then writes local positions from the top down. The position and
 * point conversions call it first, so they work on an up-to-date transform.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

// Below this cosine the view line counts as parallel to the rectangle, as dividing by it would
// throw the distance far off.
constexpr float kEdgeOnCosine = 1e-6f;

Vec2 flat(Vec3 v) {
  return {v.x, v.y};
}

}  // namespace

RectTransform::RectTransform() {
  updatable_ = false;  // worked out when asked
}

void RectTransform::describeFields(FieldVisitor& fields) {
  fields("anchorMin", anchorMin_);
  fields("anchorMax", anchorMax_);
  fields("pivot", pivot_);
  fields("anchoredPosition", anchoredPosition_);
  fields("sizeDelta", sizeDelta_);
}

RectTransform* RectTransform::parentRect() const {
  SceneObject* parent = sceneObject().parent();
  return parent ? parent->getComponent<RectTransform>() : nullptr;
}

// A canvas nested in another gives null here and is laid out by its anchors like any other
// rectangle.
Canvas* RectTransform::rootCanvasHere() const {
  Canvas* canvas = getComponent<Canvas>();
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

Vec2 RectTransform::size() const {
  if (const Canvas* canvas = rootCanvasHere()) {
    return canvas->size();
  }
  const RectTransform* parent = parentRect();
  Vec2 parentSize = parent ? parent->size() : Vec2{};
  // With a parent 800 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 780; with equal
  // anchors it is sizeDelta alone.
  return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

UiRect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
  const RectTransform* parent = parentRect();
  if (!parent) {
    return {};
  }
  UiRect area = parent->rect();
  // The pivot picks a point between the anchors: with anchors 0.25 and 0.75 and pivot 0.5 the
  // fraction is 0.5, the middle of the parent.
  Vec2 fraction{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {area.x + area.width * fraction.x, area.y + area.height * fraction.y};
}

void RectTransform::refresh() {
  if (Canvas* canvas = rootCanvasHere()) {
    canvas->placeOnScreen();
    return;
  }
  if (RectTransform* parent = parentRect()) {
    parent->refresh();
  }
  Vec3 local = transform().localPosition();
  Vec2 reference = anchorReference();
  // A local position other than the one last written means something moved the transform, so the
  // move is taken over as the new anchored position. Before the first placement there is nothing
  // to compare with, and the anchored position wins.
  if (placed_ && (local.x != written_.x || local.y != written_.y)) {
    anchoredPosition_ = Vec2{local.x, local.y} - reference;
  }
  written_ = reference + anchoredPosition_;
  placed_ = true;
  transform().setLocalPosition({written_.x, written_.y, local.z});
}

Vec2 RectTransform::anchoredPosition() {
  refresh();
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 position) {
  // Takes in any outside move first; otherwise the second refresh would find it and overwrite the
  // new position.
  refresh();
  anchoredPosition_ = position;
  refresh();
}

std::array<Vec3, 4> RectTransform::worldCorners() {
  refresh();
  UiRect r = rect();
  const Transform& t = transform();
  return {t.transformPoint({r.xMin(), r.yMin(), 0}), t.transformPoint({r.xMin(), r.yMax(), 0}),
          t.transformPoint({r.xMax(), r.yMax(), 0}), t.transformPoint({r.xMax(), r.yMin(), 0})};
}

bool RectTransform::screenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) {
  refresh();
  // The screen looks along +z at an overlay canvas: follow that line to the rectangle's plane.
  const Transform& t = transform();
  Vec3 normal = t.forward();
  Vec3 origin{screenPoint.x, screenPoint.y, 0};
  Vec3 along = Vec3::forward();
  float facing = Vec3::dot(normal, along);
  if (std::fabs(facing) < kEdgeOnCosine) {
    return false;
  }
  // The pivot lies on the plane, so this is the way along z to it: an unrotated rectangle at z 5
  // gives 5 / 1. A rectangle facing away flips both signs and gets the same distance.
  float distance = Vec3::dot(t.position() - origin, normal) / facing;
  localPoint = flat(t.inverseTransformPoint(origin + along * distance));
  return true;
}

Vec2 RectTransform::localPointToScreenPoint(Vec2 localPoint) {
  refresh();
  return worldToScreenPoint(transform().transformPoint({localPoint.x, localPoint.y, 0}));
}

bool RectTransform::containsScreenPoint(Vec2 screenPoint) {
  Vec2 local;
  return screenPointToLocalPoint(screenPoint, local) && rect().contains(local);
}

}  // namespace platform
