/*
 * Mirrors the overlay's direct children by rewriting their anchors, pivot and position. awake()
 * subscribes to the settings event and catches up at once; each later event runs FollowSetting(),
 * which flips the layout only when the setting and mirrored_ differ. Flipping a second time
 * restores the first layout, so the same steps serve both directions, and mirrored_ must change
 * only together with them.
 */
#include "game/settings/left_handed_layout.h"

#include <utility>

#include "game/settings/player_settings.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

struct Placement {
  platform::Vec2 anchorMin, anchorMax, pivot, position;
};

Placement placementOf(platform::RectTransform& rect) {
  return {rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.anchoredPosition()};
}

void place(platform::RectTransform& rect, const Placement& placement) {
  rect.setAnchorMin(placement.anchorMin);
  rect.setAnchorMax(placement.anchorMax);
  rect.setPivot(placement.pivot);
  rect.setAnchoredPosition(placement.position);
}

// The rectangle's mirror image about the middle of its parent.
Placement mirrored(const Placement& p) {
  // The two anchors trade places so that min stays at or below max: 0.1..0.3 becomes 0.7..0.9. A
  // pivot of 0 becomes 1 and an offset of 20 becomes -20.
  return {{1 - p.anchorMax.x, p.anchorMin.y},
          {1 - p.anchorMin.x, p.anchorMax.y},
          {1 - p.pivot.x, p.pivot.y},
          {-p.position.x, p.position.y}};
}

platform::RectTransform* rectOf(const platform::Ref<platform::SceneObject>& object) {
  return object ? object->getComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

void LeftHandedLayout::describeFields(platform::FieldVisitor& fields) {
  fields("keptInOrder", keptInOrder);
}

void LeftHandedLayout::awake() {
  PlayerSettings::Changed.add(this, &LeftHandedLayout::FollowSetting);
  // An overlay built while the setting is already on gets no event for it, so it catches up here.
  FollowSetting();
}

void LeftHandedLayout::onDestroy() {
  // Changed is static and outlives this component, so the subscription must end with it.
  PlayerSettings::Changed.remove(this, &LeftHandedLayout::FollowSetting);
}

void LeftHandedLayout::FollowSetting() {
  // Changed is raised for every setting, so without this test a moved volume slider would flip the
  // controls.
  if (PlayerSettings::leftHanded() == mirrored_) {
    return;
  }
  mirrorControls();
  keepPairsInOrder();
  mirrored_ = !mirrored_;
}

void LeftHandedLayout::mirrorControls() {
  platform::Transform& overlay = transform();
  for (int i = 0; i < overlay.childCount(); ++i) {
    if (auto* rect = overlay.child(i)->sceneObject().getComponent<platform::RectTransform>()) {
      place(*rect, mirrored(placementOf(*rect)));
    }
  }
}

void LeftHandedLayout::keepPairsInOrder() {
  // Steps by pairs; an unpaired last entry is left out, and an empty list does nothing.
  for (std::size_t i = 0; i + 1 < keptInOrder.size(); i += 2) {
    platform::RectTransform* left = rectOf(keptInOrder[i]);
    platform::RectTransform* right = rectOf(keptInOrder[i + 1]);
    if (!left || !right) {
      continue;
    }
    // Saved before the next line overwrites it. Buttons mirrored to -100 (left) and -300 (right)
    // end at -300 and -100.
    Placement leftPlace = placementOf(*left);
    place(*left, placementOf(*right));
    place(*right, leftPlace);
  }
}

}  // namespace game
