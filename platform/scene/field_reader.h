#pragma once

// Private to platform/scene: sets a component's configured fields from a file. It runs twice
// over each component: first for values (numbers, texts, colours, assets, list sizes...), then,
// once every object of the file exists, for references and wired calls, so a reference may
// name an object written further down.
//
// A field's value comes from the last layer that has it: the component's own entry first,
// then the overrides of the prefab instances around it, innermost to outermost.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/scene/scene_document.h"

namespace platform {

class ComponentRegistry;
class ObjectPaths;
class PrefabFiles;

struct FieldLayer {
  const Json* fields;       // a JSON object of field name to value
  const std::string* file;  // where it is written
  SceneObject* prefabRoot;  // what "./" means there; null in a scene file
};

enum class FieldPass { values, references };

struct FieldContext {
  const ComponentRegistry& registry;
  ObjectPaths& paths;
  PrefabFiles& prefabs;
};

class FieldReader final : public FieldVisitor {
 public:
  FieldReader(FieldPass pass, FieldContext context, SceneObject& object, std::string_view component,
              const std::vector<FieldLayer>& layers);

  // After the values pass: every field a layer sets must be one the component lists.
  void checkEveryFieldKnown() const;

  void value(std::string_view name, bool& field) override;
  void value(std::string_view name, int& field) override;
  void value(std::string_view name, float& field) override;
  void value(std::string_view name, std::string& field) override;
  void value(std::string_view name, Vec2& field) override;
  void value(std::string_view name, Vec3& field) override;
  void value(std::string_view name, Quat& field) override;
  void value(std::string_view name, Color& field) override;
  void reference(std::string_view name, RefSlot& slot) override;
  void asset(std::string_view name, AssetSlot& slot) override;
  void list(std::string_view name, ListSlot& slot) override;
  void calls(std::string_view name, CallList& field) override;
  void enumeration(std::string_view name, int& field,
                   std::initializer_list<std::string_view> names) override;

 private:
  struct Found {
    const Json& value;
    const FieldLayer& layer;
  };

  std::optional<Found> take(std::string_view name);
  template <class T, class Parse>
  void readValue(std::string_view name, T& field, Parse parse, std::string_view expected);
  SceneObject* resolve(std::string_view name, const Found& found, std::string_view path);
  void wireCall(std::string_view name, const Found& found, const Json& entry, CallList& field);
  [[noreturn]] void fail(const FieldLayer& layer, std::string_view name,
                         std::string_view problem) const;

  FieldPass pass_;
  FieldContext context_;
  SceneObject& object_;
  std::string_view component_;
  const std::vector<FieldLayer>& layers_;
  std::vector<std::string> listed_;
  // A list element being visited: the next field read is this value.
  const Json* element_ = nullptr;
  const FieldLayer* elementLayer_ = nullptr;
};

}  // namespace platform
