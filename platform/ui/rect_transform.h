#pragma once

// The rectangle of an interface object, kept beside its transform. A rectangle is placed
// relative to its parent's rectangle:
//
//   anchorMin, anchorMax  the corners of the parent's rectangle it is tied to, as fractions
//                         (0,0 bottom-left .. 1,1 top-right)
//   pivot                 the point of its own rectangle it turns and scales about, as a fraction
//   anchoredPosition      where the pivot sits, from the anchor point the pivot picks between
//                         the anchors
//   sizeDelta             its size less the distance between the anchors
//
// The transform's local x and y follow the anchored position: scene files place interface
// objects by their rectangle, and a component moving the transform moves the rectangle too.
// On screen-overlay canvases world units are screen pixels (origin bottom-left, y up), so world
// corners are screen positions.

#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Canvas;

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Left and bottom edges belong to the rectangle, right and top ones to its neighbour.
  bool contains(Vec2 point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
};

class RectTransform final : public Component {
 public:
  RectTransform();

  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot) { pivot_ = pivot; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 size) { sizeDelta_ = size; }
  Vec2 anchoredPosition();
  void setAnchoredPosition(Vec2 position);

  // In the object's own local space, the pivot at the origin.
  UiRect rect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> worldCorners();
  void getWorldCorners(std::array<Vec3, 4>& corners) { corners = worldCorners(); }

  // Where a screen point lands on the plane of the rectangle, in its local space; false when
  // the rectangle is seen edge on.
  bool screenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint);
  Vec2 localPointToScreenPoint(Vec2 localPoint);
  bool containsScreenPoint(Vec2 screenPoint);
  // Screen-overlay canvases: the screen position of a world point.
  static Vec2 worldToScreenPoint(Vec3 worldPoint) { return {worldPoint.x, worldPoint.y}; }

  // Brings this rectangle and those above it in line with their anchors and the screen.
  void refresh();

  void describeFields(FieldVisitor& fields) override;

 protected:
  void awake() override { refresh(); }

 private:
  RectTransform* parentRect() const;
  Canvas* rootCanvasHere() const;
  Vec2 size() const;
  Vec2 anchorReference() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
  // The local x and y last written to the transform; anything else was set from outside.
  Vec2 written_;
  bool placed_ = false;
};

}  // namespace platform
