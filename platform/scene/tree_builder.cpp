/*
 * Turns parsed scene and prefab documents into live objects in two passes. buildScene or
 * buildPrefab first walks the JSON depth first and creates objects, components and plain field
 * values; resolveReferences then fills the references, so it has to run last. Each opened file has
 * a Scope linked to the one around it, and a prefab instance adds a layer whose attributes win
 * over the prefab's own. An instance's overrides wait in the scope it opens, are marked when
 * applied, and fail the load if they match nothing. Errors leave as exceptions, and the caller
 * discards the half-built tree.
 */
#include "platform/scene/tree_builder.h"

#include <algorithm>
#include <array>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/load_error.h"
#include "platform/scene/prefab_files.h"

namespace platform {
namespace {

inline constexpr const char* kObjectsKey = "objects";
inline constexpr const char* kNameKey = "name";
inline constexpr const char* kTagKey = "tag";
inline constexpr const char* kLayerKey = "layer";
inline constexpr const char* kActiveKey = "active";
inline constexpr const char* kPositionKey = "position";
inline constexpr const char* kRotationKey = "rotation";
inline constexpr const char* kScaleKey = "scale";
inline constexpr const char* kComponentsKey = "components";
inline constexpr const char* kChildrenKey = "children";
inline constexpr const char* kPrefabKey = "prefab";
inline constexpr const char* kOverridesKey = "overrides";
inline constexpr const char* kTypeKey = "type";
inline constexpr const char* kEnabledKey = "enabled";
inline constexpr const char* kFieldsKey = "fields";
inline constexpr const char* kPathKey = "path";
inline constexpr std::string_view kTransformType = "Transform";

inline constexpr std::array kObjectKeys = {kNameKey,   kTagKey,        kLayerKey,
                                           kActiveKey, kPositionKey,   kRotationKey,
                                           kScaleKey,  kComponentsKey, kChildrenKey};
inline constexpr std::array kInstanceOnlyKeys = {kPrefabKey, kOverridesKey};
inline constexpr std::array kComponentKeys = {kTypeKey, kEnabledKey, kFieldsKey};
inline constexpr std::array kOverrideKeys = {kPathKey, kTypeKey, kFieldsKey, kEnabledKey,
                                             kActiveKey};
inline constexpr std::array kTransformKeys = {kPositionKey, kRotationKey, kScaleKey};

// One object that outlives the builder, because field layers keep its address until the references
// are resolved.
const Json& noFields() {
  static const Json empty = Json::object();
  return empty;
}

template <std::size_t N>
bool isOneOf(std::string_view key, const std::array<const char*, N>& keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Where an entry goes, for error lines written before its object exists.
std::string entryPath(const Transform* parent, const Json& entry) {
  // Below the parent Car/Body an entry named "Wheel" gives "Car/Body/Wheel"; without a usable name
  // it gives "Car/Body/?".
  std::string path = parent ? objectPath(parent->sceneObject()) : "";
  auto name = entry.is_object() ? entry.find(kNameKey) : entry.end();
  std::string own = name != entry.end() && name->is_string() ? name->get<std::string>() : "?";
  return path.empty() ? own : path + "/" + own;
}

// Reads a vector or Euler angles, or fails naming the field.
Vec3 readVec3(const Json& value, const std::string& file, const SceneObject& object,
              std::string_view key, std::string_view expected) {
  Vec3 out;
  bool shaped = value.is_array() && value.size() == 3 && jsonFloat(value[0], out.x) &&
                jsonFloat(value[1], out.y) && jsonFloat(value[2], out.z);
  if (!shaped) {
    failLoad(file, objectPath(object), "", key, expected);
  }
  return out;
}

}  // namespace

TreeBuilder::TreeBuilder(Engine& engine, const ComponentRegistry& registry, PrefabFiles& prefabs)
    : engine_(engine), registry_(registry), prefabs_(prefabs), paths_(engine) {}

FieldContext TreeBuilder::fieldContext() {
  return FieldContext{registry_, paths_, prefabs_};
}

void TreeBuilder::buildScene(const SceneDocument& document) {
  const Json& root = document.root;
  if (!root.is_object()) {
    throw LoadError(document.source + ": a scene file holds {\"objects\": [ ... ]}");
  }
  for (auto key = root.begin(); key != root.end(); ++key) {
    if (key.key() != kObjectsKey) {
      failLoad(document.source, "", "", key.key(), "unknown key");
    }
  }
  auto objects = root.find(kObjectsKey);
  if (objects == root.end()) {
    return;
  }
  if (!objects->is_array()) {
    failLoad(document.source, "", "", kObjectsKey, "expected a list of objects");
  }
  // A scene is the outermost scope and has no prefab root, which is why a "./" path written in a
  // scene file is refused. References to scopes are held while nested ones are added, so scopes_
  // must not move its elements when it grows.
  Scope& scope = scopes_.emplace_back(Scope{&document, nullptr, "", nullptr, {}});
  for (std::size_t i = 0; i < objects->size(); ++i) {
    const Json& entry = (*objects)[i];
    if (!entry.is_object()) {
      failLoad(document.source, "", "", "objects[" + std::to_string(i) + "]", "expected an object");
    }
    buildEntry(entry, nullptr, scope, {});
  }
}

// The scope carries the prefab's name, which serves a plain root entry that has none of its own
// and lets the search for a prefab containing itself include this one.
SceneObject& TreeBuilder::buildPrefab(const PrefabContents& prefab, Transform* parent) {
  Scope& scope =
      scopes_.emplace_back(Scope{prefab.document.get(), nullptr, prefab.name, nullptr, {}});
  // Built as an instance with nothing changed, so "./" finds the new root.
  return buildEntry(prefab.document->root, parent, scope, {{&noFields(), &scope, &scope}});
}

// Searches from the last layer, the outermost file, inwards, with the entry itself last. If prefab
// B writes layer 3, prefab A whose root is an instance of B writes 5, and the scene's instance of
// A writes none, the result is 5 with A's file, so an error names the file that holds the value. A
// value written nowhere gives a null pointer.
TreeBuilder::Written TreeBuilder::attribute(const Json& entry, const Scope& scope,
                                            const std::vector<InstanceLayer>& layers,
                                            const char* key) {
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    if (auto found = layer->entry->find(key); found != layer->entry->end()) {
      return {&*found, &layer->writtenIn->document->source};
    }
  }
  if (auto found = entry.find(key); found != entry.end()) {
    return {&*found, &scope.document->source};
  }
  return {};
}

SceneObject& TreeBuilder::buildEntry(const Json& entry, Transform* parent, Scope& scope,
                                     std::vector<InstanceLayer> layers) {
  // buildInstance calls back here with the prefab's root entry. If that root is itself an
  // instance, the layers pile up until a plain entry is reached, and a single object is created
  // for all of them.
  if (entry.contains(kPrefabKey)) {
    return buildInstance(entry, parent, scope, std::move(layers));
  }
  const std::string& file = scope.document->source;
  for (auto key = entry.begin(); key != entry.end(); ++key) {
    if (!isOneOf(key.key(), kObjectKeys)) {
      failLoad(file, entryPath(parent, entry), "", key.key(),
               key.key() == kOverridesKey ? "only a prefab instance has overrides" : "unknown key");
    }
  }

  Written name = attribute(entry, scope, layers, kNameKey);
  // front() is the innermost prefab, the one whose root entry this is, so an unnamed root in
  // Wheel.json becomes "Wheel". Without layers the object is no instance root and must have a
  // name.
  std::string objectName = layers.empty() ? "" : layers.front().opened->prefabName;
  if (name.value && !name.value->is_string()) {
    failLoad(*name.file, entryPath(parent, entry), "", kNameKey, "expected a text");
  }
  if (name.value) {
    objectName = name.value->get<std::string>();
  } else if (layers.empty()) {
    failLoad(file, entryPath(parent, entry), "", kNameKey, "every object needs a name");
  }

  SceneObject& object = engine_.createObject(std::move(objectName), parent);
  if (!parent) {
    paths_.addRoot(object);
  }
  // One object can be the root of several opened prefabs at once, when a prefab's root is an
  // instance of another. The roots must be set before overrides and components are handled, since
  // both measure paths from them.
  for (const InstanceLayer& layer : layers) {
    layer.opened->root = &object;
  }
  applyAttributes(object, entry, scope, layers);
  // Overrides come second so that they win over the values from the entry and its layers.
  applyObjectOverrides(object, scope);

  // The prefab's own components come first, then those added by each instance, inner to outer;
  // children follow in the same order. Additions use the scope they are written in, so their
  // errors name that file and overrides of the opened prefab do not reach them.
  buildComponents(entry, object, scope);
  for (const InstanceLayer& layer : layers) {
    buildComponents(*layer.entry, object, *layer.writtenIn);
  }
  buildChildren(entry, object, scope);
  for (const InstanceLayer& layer : layers) {
    buildChildren(*layer.entry, object, *layer.writtenIn);
  }
  return object;
}

SceneObject& TreeBuilder::buildInstance(const Json& entry, Transform* parent, Scope& scope,
                                        std::vector<InstanceLayer> layers) {
  const std::string& file = scope.document->source;
  std::string where = entryPath(parent, entry);
  for (auto key = entry.begin(); key != entry.end(); ++key) {
    if (!isOneOf(key.key(), kObjectKeys) && !isOneOf(key.key(), kInstanceOnlyKeys)) {
      failLoad(file, where, "", key.key(), "unknown key");
    }
  }
  const Json& prefabName = entry[kPrefabKey];
  if (!prefabName.is_string()) {
    failLoad(file, where, "", kPrefabKey, "expected a prefab name");
  }
  const std::string& name = prefabName.get_ref<const std::string&>();
  // Follows the open prefabs outwards. Car holding Wheel holding Car fails at the second Car
  // instead of recursing without end, while two Wheels side by side in Car pass, since a finished
  // sibling is not on this chain.
  for (const Scope* around = &scope; around; around = around->outer) {
    if (around->prefabName == name) {
      failLoad(file, where, "", kPrefabKey, "prefab " + inQuotes(name) + " contains itself");
    }
  }
  // The scope and the field layers keep raw pointers into the document after this pointer is gone;
  // the cache in prefabs_ keeps it alive.
  std::shared_ptr<const SceneDocument> prefab = prefabs_.find(name);
  if (!prefab) {
    failLoad(
        file, where, "", kPrefabKey,
        "unknown prefab " + inQuotes(name) + " (no file " + prefabs_.fileOf(name).string() + ")");
  }

  Scope& opened = scopes_.emplace_back(Scope{prefab.get(), &scope, name, nullptr, {}});
  // The overrides are read before the tree is built, because building applies them, and checked
  // afterwards, when nested instances have had their turn too.
  readOverrides(entry, scope, opened, where);
  // Inserting at the front keeps the layers in order from the innermost prefab to the outermost
  // instance, the order attribute and buildEntry count on.
  layers.insert(layers.begin(), InstanceLayer{&entry, &scope, &opened});
  SceneObject& root = buildEntry(prefab->root, parent, opened, std::move(layers));
  checkOverridesUsed(opened, root);
  return root;
}

// Checks the shape of each override here, so the code that applies it can read booleans and walk
// "fields" without testing again.
void TreeBuilder::readOverrides(const Json& entry, Scope& writtenIn, Scope& opened,
                                std::string_view where) {
  auto overrides = entry.find(kOverridesKey);
  if (overrides == entry.end()) {
    return;
  }
  const std::string& file = writtenIn.document->source;
  if (!overrides->is_array()) {
    failLoad(file, where, "", kOverridesKey, "expected a list of overrides");
  }
  for (std::size_t i = 0; i < overrides->size(); ++i) {
    const Json& item = (*overrides)[i];
    std::string label = std::string(kOverridesKey) + "[" + std::to_string(i) + "]";
    if (!item.is_object()) {
      failLoad(file, where, "", label,
               "expected {\"path\": ..., \"type\": ..., \"fields\": {...}}");
    }
    for (auto key = item.begin(); key != item.end(); ++key) {
      if (!isOneOf(key.key(), kOverrideKeys)) {
        failLoad(file, where, "", label, "unknown key " + inQuotes(key.key()));
      }
    }
    // A missing "path" leaves "", the path of the instance's root, and a missing "type" leaves an
    // override of the object itself. The index is kept for the error label in case the override
    // goes unused.
    Override added{&item, &writtenIn, i, "", "", false};
    if (auto path = item.find(kPathKey); path != item.end()) {
      if (!path->is_string()) {
        failLoad(file, where, "", label, "\"path\" must be a text");
      }
      added.path = path->get<std::string>();
    }
    if (auto type = item.find(kTypeKey); type != item.end()) {
      if (!type->is_string()) {
        failLoad(file, where, "", label, "\"type\" must be a text");
      }
      added.type = type->get<std::string>();
      if (added.type != kTransformType && !registry_.find(added.type)) {
        failLoad(file, where, "", label, "unknown component type " + inQuotes(added.type));
      }
    }
    auto fields = item.find(kFieldsKey);
    if (fields != item.end() && !fields->is_object()) {
      failLoad(file, where, "", label, "\"fields\" must be {\"name\": value, ...}");
    }
    auto active = item.find(kActiveKey);
    if (active != item.end() && (!added.type.empty() || !active->is_boolean())) {
      failLoad(file, where, "", label,
               "\"active\" is true or false, on an override without a type");
    }
    auto enabled = item.find(kEnabledKey);
    if (enabled != item.end() && !enabled->is_boolean()) {
      failLoad(file, where, "", label, "\"enabled\" is true or false");
    }
    opened.overrides.push_back(std::move(added));
  }
}

// An override that matched nothing is an error, so renaming an object in a prefab shows up in the
// files that override it. The path is looked up again only to tell which half was wrong, the
// object or the component on it.
void TreeBuilder::checkOverridesUsed(const Scope& opened, SceneObject& root) const {
  for (const Override& item : opened.overrides) {
    if (item.used) {
      continue;
    }
    bool found = item.path.empty() || root.transform().find(item.path);
    std::string problem =
        found ? "prefab " + inQuotes(opened.prefabName) + " has no " + item.type + " at " +
                    inQuotes(item.path)
              : "prefab " + inQuotes(opened.prefabName) + " has no object " + inQuotes(item.path);
    failLoad(item.writtenIn->document->source, objectPath(root), "",
             std::string(kOverridesKey) + "[" + std::to_string(item.index) + "]", problem);
  }
}

void TreeBuilder::applyTransformValue(SceneObject& object, std::string_view key, const Json& value,
                                      const std::string& file) {
  if (key == kPositionKey) {
    object.transform().setLocalPosition(readVec3(value, file, object, key, "expected [x, y, z]"));
  } else if (key == kRotationKey) {
    object.transform().setLocalEulerAngles(
        readVec3(value, file, object, key, "expected Euler angles [x, y, z] in degrees"));
  } else if (key == kScaleKey) {
    object.transform().setLocalScale(readVec3(value, file, object, key, "expected [x, y, z]"));
  } else {
    failLoad(file, objectPath(object), std::string(kTransformType), key, "unknown field");
  }
}

// Each attribute is looked up on its own, so an instance that writes only "position" keeps the
// prefab's rotation, scale, tag and layer.
void TreeBuilder::applyAttributes(SceneObject& object, const Json& entry, Scope& scope,
                                  const std::vector<InstanceLayer>& layers) {
  if (Written tag = attribute(entry, scope, layers, kTagKey); tag.value) {
    if (!tag.value->is_string()) {
      failLoad(*tag.file, objectPath(object), "", kTagKey, "expected a text");
    }
    object.setTag(tag.value->get<std::string>());
  }
  if (Written layer = attribute(entry, scope, layers, kLayerKey); layer.value) {
    // 2.0 is a float to the JSON library and is refused. The range is tested in 64 bits before the
    // narrowing to int, which could turn 4294967297 into 1.
    bool valid = layer.value->is_number_integer() && layer.value->get<std::int64_t>() >= 0 &&
                 layer.value->get<std::int64_t>() < kLayerCount;
    if (!valid) {
      failLoad(*layer.file, objectPath(object), "", kLayerKey, "expected a layer number 0..31");
    }
    object.setLayer(layer.value->get<int>());
  }
  if (Written active = attribute(entry, scope, layers, kActiveKey); active.value) {
    if (!active.value->is_boolean()) {
      failLoad(*active.file, objectPath(object), "", kActiveKey, "expected true or false");
    }
    object.setActive(active.value->get<bool>());
  }
  for (const char* key : kTransformKeys) {
    if (Written value = attribute(entry, scope, layers, key); value.value) {
      applyTransformValue(object, key, *value.value, *value.file);
    }
  }
}

// Joins the names from below `root` down to the object: Wheel in Body under the root Car gives
// "Body/Wheel", and the root itself gives "". A null root gives the path from the topmost object.
// The chain is collected upwards, so it is read backwards.
std::string TreeBuilder::relativePath(const SceneObject& object, const SceneObject* root) {
  std::vector<const SceneObject*> chain;
  const SceneObject* step = &object;
  for (; step && step != root; step = step->parent()) {
    chain.push_back(step);
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) {
      path += '/';
    }
    path += (*it)->name();
  }
  return path;
}

// Works from the innermost scope outwards, so where two overrides set the same value the outer
// file's is applied later and stays; within one list the later entry does. `used` also means that
// of two objects with the same path, the first one built takes the override.
void TreeBuilder::applyObjectOverrides(SceneObject& object, Scope& scope) {
  for (Scope* around = &scope; around; around = around->outer) {
    if (around->overrides.empty()) {
      continue;
    }
    std::string path = relativePath(object, around->root);
    for (Override& item : around->overrides) {
      // An empty type and "Transform" both reach the transform: {"path": "Body", "fields":
      // {"position": [0, 1, 0]}} moves Body.
      if (item.used || item.path != path || (!item.type.empty() && item.type != kTransformType)) {
        continue;
      }
      item.used = true;
      const std::string& file = item.writtenIn->document->source;
      if (auto active = item.entry->find(kActiveKey); active != item.entry->end()) {
        object.setActive(active->get<bool>());
      }
      if (auto fields = item.entry->find(kFieldsKey); fields != item.entry->end()) {
        for (auto field = fields->begin(); field != fields->end(); ++field) {
          applyTransformValue(object, field.key(), field.value(), file);
        }
      }
    }
  }
}

void TreeBuilder::buildComponents(const Json& entry, SceneObject& object, Scope& scope) {
  auto components = entry.find(kComponentsKey);
  if (components == entry.end()) {
    return;
  }
  if (!components->is_array()) {
    failLoad(scope.document->source, objectPath(object), "", kComponentsKey,
             "expected a list of components");
  }
  for (std::size_t i = 0; i < components->size(); ++i) {
    buildComponent((*components)[i], "components[" + std::to_string(i) + "]", object, scope);
  }
}

void TreeBuilder::buildComponent(const Json& entry, std::string_view where, SceneObject& object,
                                 Scope& scope) {
  const std::string& file = scope.document->source;
  auto type = entry.is_object() ? entry.find(kTypeKey) : entry.end();
  if (type == entry.end() || !type->is_string()) {
    failLoad(file, objectPath(object), "", where,
             "expected {\"type\": name, \"enabled\": true, \"fields\": {...}}");
  }
  const std::string& typeName = type->get_ref<const std::string&>();
  for (auto key = entry.begin(); key != entry.end(); ++key) {
    if (!isOneOf(key.key(), kComponentKeys)) {
      failLoad(file, objectPath(object), typeName, key.key(), "unknown key");
    }
  }
  if (typeName == kTransformType) {
    failLoad(file, objectPath(object), typeName, "",
             "every object has its transform; set \"position\", \"rotation\" and \"scale\"");
  }
  const ComponentType* registered = registry_.find(typeName);
  if (!registered) {
    failLoad(file, objectPath(object), typeName, "", "unknown component type");
  }

  bool enabled = true;
  if (auto written = entry.find(kEnabledKey); written != entry.end()) {
    if (!written->is_boolean()) {
      failLoad(file, objectPath(object), typeName, kEnabledKey, "expected true or false");
    }
    enabled = written->get<bool>();
  }
  const Json* fields = &noFields();
  if (auto written = entry.find(kFieldsKey); written != entry.end()) {
    if (!written->is_object()) {
      failLoad(file, objectPath(object), typeName, kFieldsKey, "expected {\"name\": value, ...}");
    }
    fields = &*written;
  }

  // The component's own fields are the first layer, followed by overrides from the inner to the
  // outer scopes. Each layer keeps its file for error lines and the root that "./" means in that
  // file, because an override's "./" starts in the file it is written in, not in the component's
  // prefab.
  std::vector<FieldLayer> layers{{fields, &file, scope.root}};
  for (Scope* around = &scope; around; around = around->outer) {
    if (around->overrides.empty()) {
      continue;
    }
    std::string path = relativePath(object, around->root);
    for (Override& item : around->overrides) {
      // The first component of this type at the path takes all the overrides that fit; a second
      // one of the same type on the object keeps its own fields.
      if (item.used || item.type != typeName || item.path != path) {
        continue;
      }
      item.used = true;
      if (auto written = item.entry->find(kEnabledKey); written != item.entry->end()) {
        enabled = written->get<bool>();
      }
      if (auto written = item.entry->find(kFieldsKey); written != item.entry->end()) {
        layers.push_back({&*written, &item.writtenIn->document->source, item.writtenIn->root});
      }
    }
  }

  Component& component = object.attach(registered->create());
  component.setEnabled(enabled);
  // The check for unknown fields follows describeFields, where the component goes through its
  // fields with the reader. The layers move into pending_ only after that, because the reader was
  // built from them.
  FieldReader reader(FieldPass::values, fieldContext(), object, registered->name, layers);
  component.describeFields(reader);
  reader.checkEveryFieldKnown();
  pending_.push_back({&component, registered, std::move(layers)});
}

void TreeBuilder::buildChildren(const Json& entry, SceneObject& object, Scope& scope) {
  auto children = entry.find(kChildrenKey);
  if (children == entry.end()) {
    return;
  }
  if (!children->is_array()) {
    failLoad(scope.document->source, objectPath(object), "", kChildrenKey,
             "expected a list of objects");
  }
  for (std::size_t i = 0; i < children->size(); ++i) {
    const Json& child = (*children)[i];
    if (!child.is_object()) {
      failLoad(scope.document->source, objectPath(object), "",
               "children[" + std::to_string(i) + "]", "expected an object");
    }
    // The child starts without layers even when its parent is an instance's root, since layers
    // change that root alone. Overrides still reach the child through the scope.
    buildEntry(child, &object.transform(), scope, {});
  }
}

// Runs once the whole tree exists, so a reference may name an object built later than the one that
// holds it. ObjectPaths needs this order too, as it indexes the roots at its first lookup from a
// root.
void TreeBuilder::resolveReferences() {
  for (PendingComponent& pending : pending_) {
    FieldReader reader(FieldPass::references, fieldContext(), pending.component->sceneObject(),
                       pending.type->name, pending.layers);
    pending.component->describeFields(reader);
  }
}

}  // namespace platform
