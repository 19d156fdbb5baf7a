#pragma once

// The component types a scene file can name, filled by the executable (the engine's and the
// game's components) and by tests. Each type gets a factory and the operations buttons and
// pointer events may call:
//
//   registry.add<General>("General")
//       .operation("ToogleAccelerate", &General::ToogleAccelerate)   // void(bool)
//       .operation("Restart", &General::Restart);                     // void()
//
// A component may keep its own operation table beside its describeFields, as a static
//   static void describeOperations(platform::ComponentTypeBuilder<General>& type);
// which add() calls, so registering it by name is then all a catalogue does.
//
// Operations take nothing, a flag (bool), a number (float), an integer (int) or a text
// (std::string or const std::string&). The transform is built into every object and is not
// registered; scene files and error lines call it "Transform", and a whole object "SceneObject".

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/core/call_list.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {

// What a wired call must supply; an integer is written as a whole number.
enum class OperationArgument { none, flag, number, integer, text };

struct ComponentOperation {
  OperationArgument argument = OperationArgument::none;
  BoundOperation call;
};

struct ComponentType {
  std::string name;
  std::type_index type;
  std::unique_ptr<Component> (*create)() = nullptr;
  // The first live component of this type on the object, or null.
  Component* (*findOn)(const SceneObject& object) = nullptr;
  std::map<std::string, ComponentOperation, std::less<>> operations;
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

  template <class C>
  ComponentTypeBuilder& operation(std::string name, void (C::*op)()) {
    static_assert(std::is_base_of_v<C, T>);
    return bind(std::move(name), OperationArgument::none,
                [op](Component& target, const CallArgument&) { (self(target).*op)(); });
  }

  template <class C, class Arg>
  ComponentTypeBuilder& operation(std::string name, void (C::*op)(Arg)) {
    static_assert(std::is_base_of_v<C, T>);
    using Value = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<Value, bool>) {
      return bind(std::move(name), OperationArgument::flag,
                  [op](Component& target, const CallArgument& a) { (self(target).*op)(a.flag); });
    } else if constexpr (std::is_same_v<Value, float>) {
      return bind(std::move(name), OperationArgument::number,
                  [op](Component& target, const CallArgument& a) { (self(target).*op)(a.number); });
    } else if constexpr (std::is_same_v<Value, int>) {
      return bind(std::move(name), OperationArgument::integer,
                  [op](Component& target, const CallArgument& a) {
                    (self(target).*op)(static_cast<int>(a.number));
                  });
    } else {
      static_assert(std::is_same_v<Value, std::string>,
                    "operations take nothing, bool, float, int or a std::string");
      return bind(std::move(name), OperationArgument::text,
                  [op](Component& target, const CallArgument& a) { (self(target).*op)(a.text); });
    }
  }

 private:
  static T& self(Component& target) { return static_cast<T&>(target); }

  ComponentTypeBuilder& bind(std::string name, OperationArgument argument, BoundOperation call) {
    type_.operations[std::move(name)] = ComponentOperation{argument, std::move(call)};
    return *this;
  }

  ComponentType& type_;
};

template <class T>
concept DescribesOperations = requires(ComponentTypeBuilder<T>& type) {
  T::describeOperations(type);
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // Registering a name twice is a programming error and throws std::logic_error.
  template <class T>
  ComponentTypeBuilder<T> add(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
    static_assert(std::is_default_constructible_v<T>);
    ComponentType type{std::move(name), typeid(T), nullptr, nullptr, {}};
    type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    type.findOn = [](const SceneObject& object) -> Component* { return object.getComponent<T>(); };
    ComponentTypeBuilder<T> builder(insert(std::move(type)));
    if constexpr (DescribesOperations<T>) {
      T::describeOperations(builder);
    }
    return builder;
  }

  const ComponentType* find(std::string_view name) const;
  // By the exact class; the first name registered for it.
  const ComponentType* find(std::type_index type) const;
  // "SceneObject", "Transform" or a registered type, by the name files use.
  std::optional<std::type_index> typeNamed(std::string_view name) const;
  // The name files use for a type, for error lines; the compiler's name when unregistered.
  std::string nameOf(std::type_index type) const;

 private:
  ComponentType& insert(ComponentType type);

  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
};

}  // namespace platform
