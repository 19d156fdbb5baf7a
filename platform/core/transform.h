#pragma once

// Every scene object carries one transform: its place in the object tree and its position,
// rotation and scale relative to its parent.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

enum class Space { self, world };

class Transform final : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 position) {
    localPosition_ = position;
    touch();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat rotation) {
    localRotation_ = rotation.normalized();
    touch();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 scale) {
    localScale_ = scale;
    touch();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

  Vec3 position() const;
  void setPosition(Vec3 position);
  Quat rotation() const;
  void setRotation(Quat rotation);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  void setPositionAndRotation(Vec3 position, Quat rotation);
  // The product of the scales down the tree (exact without rotated non-uniform parents).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 right() const { return rotation() * Vec3::right(); }

  void translate(Vec3 offset, Space relativeTo = Space::self);
  void rotate(Vec3 eulerDegrees, Space relativeTo = Space::self);
  void rotate(Vec3 axis, float degrees, Space relativeTo = Space::self);
  // Turns about the world-space `axis` through the world-space `point`.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());
  void lookAt(const Transform& target, Vec3 worldUp = Vec3::up());

  Vec3 transformPoint(Vec3 localPoint) const;
  Vec3 inverseTransformPoint(Vec3 worldPoint) const;
  // Directions are turned but not scaled.
  Vec3 transformDirection(Vec3 localDirection) const { return rotation() * localDirection; }
  Vec3 inverseTransformDirection(Vec3 worldDirection) const {
    return rotation().inverse() * worldDirection;
  }
  // Vectors are turned and scaled.
  Vec3 transformVector(Vec3 localVector) const;
  Vec3 inverseTransformVector(Vec3 worldVector) const;

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, as a level designer dragging an object would expect.
  void setParent(Transform* parent, bool keepWorldPose = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const { return children_[static_cast<std::size_t>(index)]; }
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;
  int siblingIndex() const;

  // Grows whenever this transform or one of its ancestors is moved, turned, scaled or
  // re-parented, so a system can tell in a few reads whether a world pose may have changed.
  std::uint64_t changeStamp() const {
    std::uint64_t stamp = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) {
      stamp = std::max(stamp, t->stamp_);
    }
    return stamp;
  }
  // This transform's own part of changeStamp, and the newest stamp of any transform.
  std::uint64_t ownChangeStamp() const { return stamp_; }
  static std::uint64_t latestChangeStamp() { return lastStamp_; }

  // The journal of changes: while one system keeps it, every transform that is moved, turned,
  // scaled or re-parented is listed, once until the list is taken, so that system can visit
  // what changed (and what hangs below it) without looking at every transform in the scene.
  // One keeper at a time; `keepJournal` is false while another keeps it.
  static bool keepJournal(const void* keeper);
  static void dropJournal(const void* keeper);
  static bool keepsJournal(const void* keeper) { return journalKeeper_ == keeper; }
  // Hands over the transforms changed since the last call (their descendants changed too) and
  // starts a new list; `into`'s storage is reused as the next list's.
  static void takeJournal(std::vector<Transform*>& into);

  ~Transform() override;

 private:
  friend class SceneObject;
  friend class Engine;
  Transform() { updatable_ = false; }
  void touch() {
    stamp_ = ++lastStamp_;
    if (journalKeeper_ && !journaled_) {
      journaled_ = true;
      journal_.push_back(this);
    }
  }

  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  Transform* parent_ = nullptr;
  std::uint64_t stamp_ = 0;
  static inline std::uint64_t lastStamp_ = 0;
  bool journaled_ = false;
  static inline const void* journalKeeper_ = nullptr;
  static inline std::vector<Transform*> journal_;
  std::vector<Transform*> children_;
};

}  // namespace platform
