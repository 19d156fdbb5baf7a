#pragma once

// Configured fields: each component lists the fields a scene file may set, once, in
// describeFields. The scene loader walks that list with a FieldVisitor that reads the values
// from the file; other visitors may write them out or check them.
//
//   void General::describeFields(FieldVisitor& fields) {
//     fields("CurrentStars", CurrentStars);
//     fields("mainControls", mainControls);      // Ref<SceneObject>
//     fields("thisCameraController", thisCameraController);  // Ref<CameraControl>
//     fields("PointersStuff", PointersStuff);    // std::vector<Ref<SceneObject>>
//   }

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/call_list.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {

class FieldVisitor;

// A reference field seen from outside its type: it can be pointed at a scene object found by
// path, which it turns into what it holds (the object, its transform or one of its components).
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  // False when the object lacks what the reference needs (no component of that type).
  virtual bool assign(SceneObject* target) = 0;
  virtual SceneObject* target() const = 0;
  // SceneObject, Transform or the component's own type.
  virtual std::type_index type() const = 0;
};

class AssetSlot {
 public:
  virtual ~AssetSlot() = default;
  virtual std::string_view kind() const = 0;
  // False when the asset is of another class.
  virtual bool assign(std::shared_ptr<Asset> asset) = 0;
  virtual const Asset* get() const = 0;
};

class ListSlot {
 public:
  virtual ~ListSlot() = default;
  virtual std::size_t size() const = 0;
  virtual void resize(std::size_t size) = 0;
  // Visits element `index` as a field named `name` (the loader passes "list[3]").
  virtual void element(std::size_t index, std::string_view name, FieldVisitor& visitor) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void value(std::string_view name, bool& field) = 0;
  virtual void value(std::string_view name, int& field) = 0;
  virtual void value(std::string_view name, float& field) = 0;
  virtual void value(std::string_view name, std::string& field) = 0;
  virtual void value(std::string_view name, Vec2& field) = 0;
  virtual void value(std::string_view name, Vec3& field) = 0;
  // Files write rotations as Euler angles in degrees.
  virtual void value(std::string_view name, Quat& field) = 0;
  virtual void value(std::string_view name, Color& field) = 0;
  virtual void reference(std::string_view name, RefSlot& slot) = 0;
  virtual void asset(std::string_view name, AssetSlot& slot) = 0;
  virtual void list(std::string_view name, ListSlot& slot) = 0;
  // Operations wired to an event: targets by path, operations by name, optional argument.
  virtual void calls(std::string_view name, CallList& field) = 0;
  // An enumeration written by the names of its values, in order from 0.
  virtual void enumeration(std::string_view name, int& field,
                           std::initializer_list<std::string_view> names) = 0;

  template <class T>
  void operator()(std::string_view name, T& field);

  template <class E>
  void operator()(std::string_view name, E& field, std::initializer_list<std::string_view> names) {
    static_assert(std::is_enum_v<E>);
    int number = static_cast<int>(field);
    enumeration(name, number, names);
    field = static_cast<E>(number);
  }
};

template <class T>
class RefSlotFor final : public RefSlot {
 public:
  explicit RefSlotFor(Ref<T>& ref) : ref_(ref) {}

  bool assign(SceneObject* target) override {
    if (!target) {
      ref_ = nullptr;
      return true;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
      ref_ = target;
    } else if constexpr (std::is_same_v<T, Transform>) {
      ref_ = &target->transform();
    } else {
      ref_ = target->getComponent<T>();
    }
    return static_cast<bool>(ref_);
  }
  SceneObject* target() const override {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return ref_.get();
    } else {
      return ref_ ? &ref_->sceneObject() : nullptr;
    }
  }
  std::type_index type() const override { return typeid(T); }

 private:
  Ref<T>& ref_;
};

template <class T>
class AssetSlotFor final : public AssetSlot {
 public:
  explicit AssetSlotFor(std::shared_ptr<T>& asset) : asset_(asset) {}

  std::string_view kind() const override { return T::kAssetKind; }
  bool assign(std::shared_ptr<Asset> asset) override {
    if (!asset) {
      asset_ = nullptr;
      return true;
    }
    asset_ = std::dynamic_pointer_cast<T>(asset);
    return asset_ != nullptr;
  }
  const Asset* get() const override { return asset_.get(); }

 private:
  std::shared_ptr<T>& asset_;
};

template <class E>
class ListSlotFor final : public ListSlot {
 public:
  static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for a list of flags");
  explicit ListSlotFor(std::vector<E>& list) : list_(list) {}

  std::size_t size() const override { return list_.size(); }
  void resize(std::size_t size) override { list_.resize(size); }
  void element(std::size_t index, std::string_view name, FieldVisitor& visitor) override {
    visitor(name, list_[index]);
  }

 private:
  std::vector<E>& list_;
};

namespace field_kind {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<std::shared_ptr<T>> : std::is_base_of<Asset, T> {};
}  // namespace field_kind

template <class T>
void FieldVisitor::operator()(std::string_view name, T& field) {
  if constexpr (field_kind::IsRef<T>::value) {
    RefSlotFor<typename T::element_type> slot(field);
    reference(name, slot);
  } else if constexpr (field_kind::IsAsset<T>::value) {
    AssetSlotFor<typename T::element_type> slot(field);
    asset(name, slot);
  } else if constexpr (std::is_same_v<T, CallList>) {
    calls(name, field);
  } else if constexpr (field_kind::IsList<T>::value) {
    ListSlotFor<typename T::value_type> slot(field);
    list(name, slot);
  } else {
    value(name, field);
  }
}

}  // namespace platform
