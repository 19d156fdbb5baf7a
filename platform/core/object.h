#pragma once

// Engine objects (scene objects and components) and references to them. A reference knows
// when its target has been destroyed and then tests empty, so game code can hold on to other
// objects across frames without ever touching freed memory. Reaching through an empty reference
// (`->` or `*`) is a programming mistake: it goes to the empty-reference handler, which names
// the type and the object, in every build.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace platform {

struct ObjectLife {
  bool destroyed = false;
  std::string name;  // the object's name as it was destroyed, for the empty-reference handler
};

// Called with the referenced type ("game::CameraControl") and the object the reference pointed
// to ("'Main Camera'", or "nothing" for one never set). The default logs the line as an error
// and aborts; a test may put in one that throws. A handler that returns still aborts.
using EmptyReferenceHandler = void (*)(std::string_view type, std::string_view object);
// Returns the handler it replaces; null puts the default back.
EmptyReferenceHandler setEmptyReferenceHandler(EmptyReferenceHandler handler);

namespace detail {
[[noreturn]] void reachedThroughEmptyReference(const std::type_info& type, const ObjectLife* life);
}

class Object {
 public:
  Object() : life_(std::make_shared<ObjectLife>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->destroyed = true; }

  bool isDestroyed() const { return life_->destroyed; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

 protected:
  // While the object is still whole: its name stays for a reference reached through later.
  void markDestroyed() {
    if (!life_->destroyed) {
      life_->name = nameForReferences();
      life_->destroyed = true;
    }
  }
  virtual std::string nameForReferences() const { return {}; }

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
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* target = get();
    if (!target) {
      detail::reachedThroughEmptyReference(typeid(T), life_.get());
    }
    return *target;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace platform
