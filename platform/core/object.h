#pragma once

// Engine objects (scene objects and components) and references to them. A reference knows
// when its target has been destroyed and then tests empty, so game code can hold on to other
// objects across frames without ever touching freed memory.

#include <memory>
#include <type_traits>

namespace platform {

struct ObjectLife {
  bool destroyed = false;
};

class Object {
 public:
  Object() : life_(std::make_shared<ObjectLife>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->destroyed = true; }

  bool isDestroyed() const { return life_->destroyed; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

 protected:
  void markDestroyed() { life_->destroyed = true; }

 private:
  std::shared_ptr<ObjectLife> life_;
};

// A weak reference to an object of type T (a scene object, a transform or a component).
template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }

  Ref& operator=(T* target) {
    reset(target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    reset(nullptr);
    return *this;
  }

  void reset(T* target) {
    target_ = target;
    life_ = target ? static_cast<const Object*>(target)->life() : nullptr;
  }

  T* get() const { return life_ && !life_->destroyed ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace platform
