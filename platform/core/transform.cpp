/*
 * Stores each pose relative to the parent and works out world values on demand by recursing up the
 * parents. World setters convert back to local values, then call touch(), which stamps the
 * transform and lists it in the journal if one is kept. The journal is one static list shared by
 * all transforms, and `journaled_` tells whether a transform is in it, so the two must change
 * together.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

Transform::~Transform() {
  // The journal holds plain pointers, so a listed transform has to leave it before it goes. The
  // flag spares unlisted ones the search.
  if (journaled_) {
    std::erase(journal_, this);
  }
}

bool Transform::keepJournal(const void* keeper) {
  // The present keeper may ask again and still gets true.
  if (journalKeeper_ && journalKeeper_ != keeper) {
    return false;
  }
  journalKeeper_ = keeper;
  return true;
}

void Transform::dropJournal(const void* keeper) {
  if (journalKeeper_ != keeper) {
    return;
  }
  // A flag left set would stop touch() from ever listing that transform for the next keeper.
  for (Transform* listed : journal_) {
    listed->journaled_ = false;
  }
  journal_.clear();
  journalKeeper_ = nullptr;
}

void Transform::takeJournal(std::vector<Transform*>& into) {
  into.clear();
  // `into` was just emptied, so the swap leaves the journal empty but with the caller's old
  // storage.
  into.swap(journal_);
  for (Transform* listed : into) {
    listed->journaled_ = false;
  }
}

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 position) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(position) : position;
  touch();
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quat rotation) {
  Quat q = rotation.normalized();
  // World rotation is parent * local, so the local one is the parent's inverse * world.
  localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
  touch();
}

void Transform::setPositionAndRotation(Vec3 position, Quat rotation) {
  setPosition(position);
  setRotation(rotation);
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::translate(Vec3 offset, Space relativeTo) {
  Vec3 worldOffset = relativeTo == Space::self ? transformDirection(offset) : offset;
  setPosition(position() + worldOffset);
}

void Transform::rotate(Vec3 eulerDegrees, Space relativeTo) {
  Quat turn = Quat::euler(eulerDegrees);
  if (relativeTo == Space::self) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left, which turns about the world's.
    setLocalRotation(localRotation_ * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotate(Vec3 axis, float degrees, Space relativeTo) {
  Vec3 worldAxis = relativeTo == Space::self ? transformDirection(axis) : axis;
  setRotation(Quat::angleAxis(degrees, worldAxis) * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat turn = Quat::angleAxis(degrees, axis);
  // Swings the offset from `point`, then adds `point` back: half a turn about y through (1, 0, 0)
  // takes (3, 0, 0) to (-1, 0, 0).
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
  Vec3 direction = worldPoint - position();
  // Within a millionth of a unit there is no usable direction, so the rotation stays as it is.
  if (direction.sqrLength() > 1e-12f) {
    setRotation(Quat::lookRotation(direction, worldUp));
  }
}

void Transform::lookAt(const Transform& target, Vec3 worldUp) {
  lookAt(target.position(), worldUp);
}

Vec3 Transform::transformPoint(Vec3 localPoint) const {
  // Scale, then rotation, then offset; inverseTransformPoint undoes them in the opposite order,
  // starting from the topmost parent.
  Vec3 inParent = localPosition_ + localRotation_ * Vec3::scale(localScale_, localPoint);
  return parent_ ? parent_->transformPoint(inParent) : inParent;
}

namespace {
Vec3 divideSafely(Vec3 v, Vec3 scale) {
  // An axis scaled to 0 cannot be inverted; it gives 0 instead of an infinity or NaN that would
  // spread into stored poses.
  auto divide = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
  return {divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z)};
}
}  // namespace

Vec3 Transform::inverseTransformPoint(Vec3 worldPoint) const {
  Vec3 inParent = parent_ ? parent_->inverseTransformPoint(worldPoint) : worldPoint;
  return divideSafely(localRotation_.inverse() * (inParent - localPosition_), localScale_);
}

Vec3 Transform::transformVector(Vec3 localVector) const {
  Vec3 inParent = localRotation_ * Vec3::scale(localScale_, localVector);
  return parent_ ? parent_->transformVector(inParent) : inParent;
}

Vec3 Transform::inverseTransformVector(Vec3 worldVector) const {
  Vec3 inParent = parent_ ? parent_->inverseTransformVector(worldVector) : worldVector;
  return divideSafely(localRotation_.inverse() * inParent, localScale_);
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  // Hanging a transform below itself or its own descendant would make a loop, and every walk up
  // the parents would then never end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) {
    return;
  }
  // Read before `parent_` changes, since all three are computed through the old parent.
  Vec3 worldPosition = position();
  Quat worldRotation = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  touch();
  if (parent_) {
    parent_->children_.push_back(this);
  }
  if (keepWorldPose) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    // A world scale of 6 under a parent of scale 2 becomes a local 3. Without `keepWorldPose` the
    // local values stay, and the object shifts with its new parent.
    localScale_ = parent_ ? divideSafely(worldScale, parent_->lossyScale()) : worldScale;
  }
  // Called last, when the tree and the pose are both final.
  sceneObject().engine().activationChanged(sceneObject());
}

Transform* Transform::root() {
  Transform* top = this;
  while (top->parent_) {
    top = top->parent_;
  }
  return top;
}

Transform* Transform::find(std::string_view path) const {
  std::string_view first = path.substr(0, path.find('/'));
  for (Transform* child : children_) {
    if (child->sceneObject().isDestroyed() || child->sceneObject().name() != first) {
      continue;
    }
    if (first.size() == path.size()) {
      return child;
    }
    // For "Arm/Hand" this looks for "Hand" below a child named "Arm". If that fails, the loop goes
    // on to the next child of the same name.
    if (Transform* found = child->find(path.substr(first.size() + 1))) {
      return found;
    }
  }
  return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) {
      return true;
    }
  }
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) {
    return 0;
  }
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace platform
