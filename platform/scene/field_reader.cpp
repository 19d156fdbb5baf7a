/*
 * Turns the JSON written for one component into its field values, one visited field at a time.
 * Each visit asks take for the JSON that applies, then parses or resolves it according to the
 * pass. The values pass fills plain fields and assets, sizes lists and checks the shape of
 * references and calls; the references pass relies on those checks when it looks up objects and
 * wires calls. A wrong entry ends in fail, which throws, so the code after a failed check can
 * count on the check having held.
 */
#include "platform/scene/field_reader.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/json_text.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/load_error.h"
#include "platform/scene/object_paths.h"
#include "platform/scene/prefab.h"
#include "platform/scene/prefab_files.h"

namespace platform {
namespace {

inline constexpr const char* kAssetKey = "asset";
inline constexpr const char* kCallTargetKey = "target";
inline constexpr const char* kCallTypeKey = "type";
inline constexpr const char* kCallOperationKey = "operation";
inline constexpr const char* kCallArgumentKey = "argument";
inline constexpr char kTypeSeparator = ':';

// The size must match exactly: three numbers are no Vec2. A bad entry part way leaves the earlier
// ones already written to out, so the callers read into a local array and copy it only on success.
bool readNumbers(const Json& value, std::size_t count, float* out) {
  if (!value.is_array() || value.size() != count) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!jsonFloat(value[i], out[i])) {
      return false;
    }
  }
  return true;
}

bool readFlag(const Json& value, bool& out) {
  if (!value.is_boolean()) {
    return false;
  }
  out = value.get<bool>();
  return true;
}

bool readInteger(const Json& value, int& out) {
  return jsonInt(value, out);
}

bool readNumber(const Json& value, float& out) {
  return jsonFloat(value, out);
}

bool readText(const Json& value, std::string& out) {
  if (!value.is_string()) {
    return false;
  }
  out = value.get<std::string>();
  return true;
}

bool readVec2(const Json& value, Vec2& out) {
  float n[2];
  if (!readNumbers(value, 2, n)) {
    return false;
  }
  out = {n[0], n[1]};
  return true;
}

bool readVec3(const Json& value, Vec3& out) {
  float n[3];
  if (!readNumbers(value, 3, n)) {
    return false;
  }
  out = {n[0], n[1], n[2]};
  return true;
}

bool readEuler(const Json& value, Quat& out) {
  Vec3 degrees;
  if (!readVec3(value, degrees)) {
    return false;
  }
  out = Quat::euler(degrees);
  return true;
}

// Gives 0 to 15 for a digit in either case and -1 for any other character, which readHexColor
// tests for before it combines two digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool readHexColor(const std::string& text, Color& out) {
  // These two lengths leave exactly three or four whole pairs after the '#', which keeps the index
  // of the second digit below inside the text.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return false;
  }
  // Alpha starts at 1, so a text without the last pair gives an opaque colour.
  float channels[4] = {1, 1, 1, 1};
  // For "#ff8000" the loop runs for i = 0, 1 and 2; at i = 1 it reads the characters at 3 and 4,
  // '8' and '0', so green is 128 / 255, about 0.5.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int high = hexDigit(text[1 + i * 2]);
    int low = hexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) {
      return false;
    }
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// [r, g, b] or [r, g, b, a] in 0..1, or a hex text.
bool readColor(const Json& value, Color& out) {
  if (value.is_string()) {
    return readHexColor(value.get_ref<const std::string&>(), out);
  }
  float n[4] = {1, 1, 1, 1};
  // With three entries the first try fails on the size before it writes anything, so n[3] is still
  // 1 when the second try fills the other three.
  if (!readNumbers(value, 4, n) && !readNumbers(value, 3, n)) {
    return false;
  }
  out = {n[0], n[1], n[2], n[3]};
  return true;
}

// Both passes of reference use this test, so they agree that null and an empty text mean "no
// object".
bool isEmptyReference(const Json& value) {
  return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
}

std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

// The layers, the object and the component name are held by reference or view, not copied, so they
// must outlive the reader.
FieldReader::FieldReader(FieldPass pass, FieldContext context, SceneObject& object,
                         std::string_view component, const std::vector<FieldLayer>& layers)
    : pass_(pass), context_(context), object_(object), component_(component), layers_(layers) {}

// Returns nothing when no layer sets the field; the callers then leave the field as it is, which
// is how a component's default survives.
std::optional<FieldReader::Found> FieldReader::take(std::string_view name) {
  // Inside a list the pending element is handed out once, whatever name is asked for. It skips
  // listed_ because a name like "points[0]" is not a key in any layer.
  if (element_) {
    Found found{*element_, *elementLayer_};
    element_ = nullptr;
    return found;
  }
  if (pass_ == FieldPass::values) {
    // The name is noted before the search, so a field that no layer sets still counts as one the
    // component lists.
    listed_.emplace_back(name);
  }
  // Searching backwards meets the outermost override first. With 5 in the first layer and 8 in the
  // last, 8 is returned and the 5 is not even parsed; a list is likewise replaced whole, not
  // merged.
  for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
    if (auto found = layer->fields->find(name); found != layer->fields->end()) {
      return Found{*found, *layer};
    }
  }
  return std::nullopt;
}

void FieldReader::fail(const FieldLayer& layer, std::string_view name,
                       std::string_view problem) const {
  failLoad(*layer.file, objectPath(object_), component_, name, problem);
}

// Catches misspelled names, which take cannot notice because it just finds nothing for the right
// one. It needs the reader that made the values pass: in a references pass listed_ stays empty,
// and the first key met would be reported.
void FieldReader::checkEveryFieldKnown() const {
  for (const FieldLayer& layer : layers_) {
    for (auto field = layer.fields->begin(); field != layer.fields->end(); ++field) {
      if (std::find(listed_.begin(), listed_.end(), field.key()) == listed_.end()) {
        fail(layer, field.key(), "unknown field");
      }
    }
  }
}

// Shared path of the plain fields. In the references pass it returns without writing, so those
// fields are set once.
template <class T, class Parse>
void FieldReader::readValue(std::string_view name, T& field, Parse parse,
                            std::string_view expected) {
  std::optional<Found> found = take(name);
  if (!found || pass_ != FieldPass::values) {
    return;
  }
  if (!parse(found->value, field)) {
    fail(found->layer, name, expected);
  }
}

void FieldReader::value(std::string_view name, bool& field) {
  readValue(name, field, readFlag, "expected true or false");
}
void FieldReader::value(std::string_view name, int& field) {
  readValue(name, field, readInteger, "expected a whole number");
}
void FieldReader::value(std::string_view name, float& field) {
  readValue(name, field, readNumber, "expected a number");
}
void FieldReader::value(std::string_view name, std::string& field) {
  readValue(name, field, readText, "expected a text");
}
void FieldReader::value(std::string_view name, Vec2& field) {
  readValue(name, field, readVec2, "expected [x, y]");
}
void FieldReader::value(std::string_view name, Vec3& field) {
  readValue(name, field, readVec3, "expected [x, y, z]");
}
void FieldReader::value(std::string_view name, Quat& field) {
  readValue(name, field, readEuler, "expected Euler angles [x, y, z] in degrees");
}
void FieldReader::value(std::string_view name, Color& field) {
  readValue(name, field, readColor, "expected a colour [r, g, b, a] or \"#rrggbbaa\"");
}

// Stores the position of the text in names, so the order of names must match the numbers the field
// uses, counted from 0: with "easy", "normal", "hard", the text "hard" stores 2. The match is
// exact, case included, and a number in the file is refused.
void FieldReader::enumeration(std::string_view name, int& field,
                              std::initializer_list<std::string_view> names) {
  std::optional<Found> found = take(name);
  if (!found || pass_ != FieldPass::values) {
    return;
  }
  if (found->value.is_string()) {
    const std::string& written = found->value.get_ref<const std::string&>();
    auto match = std::find(names.begin(), names.end(), written);
    if (match != names.end()) {
      field = static_cast<int>(match - names.begin());
      return;
    }
  }
  std::string expected = "expected one of";
  for (std::string_view option : names) {
    expected += (option == *names.begin() ? " " : ", ") + inQuotes(option);
  }
  fail(found->layer, name, expected);
}

// The result is not null, since fail throws, and the callers use it unchecked. The prefab root
// comes from the layer that supplied the value, so a path in an override is read relative to where
// the override was written.
SceneObject* FieldReader::resolve(std::string_view name, const Found& found,
                                  std::string_view path) {
  std::string problem;
  SceneObject* target = context_.paths.find(path, found.layer.prefabRoot, problem);
  if (!target) {
    fail(found.layer, name, problem);
  }
  return target;
}

void FieldReader::reference(std::string_view name, RefSlot& slot) {
  std::optional<Found> found = take(name);
  if (!found) {
    return;
  }
  // Only the form is checked here; it lets the second pass read the text without testing its type
  // again.
  if (pass_ == FieldPass::values) {
    if (!isEmptyReference(found->value) && !found->value.is_string()) {
      fail(found->layer, name, "expected a path or null");
    }
    return;
  }
  if (isEmptyReference(found->value)) {
    // An explicit null or empty text clears the slot, whereas a field missing from all layers
    // leaves it alone.
    slot.assign(nullptr);
    return;
  }
  std::string_view written = found->value.get_ref<const std::string&>();
  std::string_view path = written;
  std::string wanted = context_.registry.nameOf(slot.type());
  // The last colon divides path from type: "Doors/Left:Transform" gives the path "Doors/Left" and
  // the type "Transform". Without a colon the slot's own type is assumed.
  if (std::size_t colon = written.rfind(kTypeSeparator); colon != std::string_view::npos) {
    path = written.substr(0, colon);
    std::string_view typeName = written.substr(colon + 1);
    std::optional<std::type_index> type = context_.registry.typeNamed(typeName);
    if (!type) {
      fail(found->layer, name, "unknown type " + inQuotes(typeName));
    }
    // The written type must be exactly the slot's type; a base or derived class does not pass.
    if (*type != slot.type()) {
      fail(found->layer, name, inQuotes(written) + " is not a " + wanted);
    }
  }
  SceneObject* target = resolve(name, *found, path);
  if (!slot.assign(target)) {
    fail(found->layer, name, "object " + inQuotes(path) + " has no " + wanted);
  }
}

void FieldReader::asset(std::string_view name, AssetSlot& slot) {
  std::optional<Found> found = take(name);
  if (!found || pass_ != FieldPass::values) {
    return;
  }
  const Json& value = found->value;
  // Only null clears an asset. An empty text, unlike in a reference, goes on to be looked up as a
  // name.
  if (value.is_null()) {
    slot.assign(nullptr);
    return;
  }
  const Json* assetName = &value;
  if (value.is_object()) {
    auto inner = value.find(kAssetKey);
    // The object form must hold the one key and nothing else; an extra key makes assetName null
    // and leads to the error below.
    assetName = inner != value.end() && value.size() == 1 ? &*inner : nullptr;
  }
  if (!assetName || !assetName->is_string()) {
    fail(found->layer, name, "expected an asset name or {\"asset\": name}");
  }
  const std::string& wanted = assetName->get_ref<const std::string&>();
  std::string unknown = "unknown " + std::string(slot.kind()) + " asset " + inQuotes(wanted);
  // The prefab loader would log a line of its own; the file's line must be the only one.
  if (slot.kind() == Prefab::kAssetKind && !context_.prefabs.find(wanted)) {
    fail(found->layer, name, unknown);
  }
  std::shared_ptr<Asset> loaded = AssetLibrary::load(slot.kind(), wanted);
  if (!loaded) {
    fail(found->layer, name, unknown);
  }
  if (!slot.assign(std::move(loaded))) {
    fail(found->layer, name, "asset " + inQuotes(wanted) + " is not a " + std::string(slot.kind()));
  }
}

void FieldReader::list(std::string_view name, ListSlot& slot) {
  std::optional<Found> found = take(name);
  if (!found) {
    return;
  }
  if (!found->value.is_array()) {
    fail(found->layer, name, "expected a list [ ... ]");
  }
  // Resizing belongs to the first pass alone, so the second pass meets the elements already filled
  // and adds their references.
  if (pass_ == FieldPass::values) {
    slot.resize(found->value.size());
  }
  // The slot's size and the file's count may differ, and the loop must stay inside both.
  std::size_t count = std::min(slot.size(), found->value.size());
  for (std::size_t i = 0; i < count; ++i) {
    std::string elementName = std::string(name) + "[" + std::to_string(i) + "]";
    // The element's visit calls back into this reader, where take hands out this value in place of
    // a search through the layers.
    element_ = &found->value[i];
    elementLayer_ = &found->layer;
    slot.element(i, elementName, *this);
    // Needed when the visit read nothing: a leftover element would be given to the next field
    // asked for.
    element_ = nullptr;
  }
}

void FieldReader::calls(std::string_view name, CallList& field) {
  std::optional<Found> found = take(name);
  if (!found) {
    return;
  }
  if (!found->value.is_array()) {
    fail(found->layer, name, "expected a list of calls");
  }
  // Wiring starts from an empty list, so the file's calls replace those the field held, and an
  // empty array leaves none. A field missing from all layers keeps its calls.
  if (pass_ == FieldPass::references) {
    field = CallList();
  }
  for (std::size_t i = 0; i < found->value.size(); ++i) {
    std::string callName = std::string(name) + "[" + std::to_string(i) + "]";
    const Json& entry = found->value[i];
    if (pass_ == FieldPass::values) {
      // Keys are checked before the shape, so a misspelled "operation" is reported by name and not
      // by the general message below.
      if (entry.is_object()) {
        for (auto key = entry.begin(); key != entry.end(); ++key) {
          if (key.key() != kCallTargetKey && key.key() != kCallTypeKey &&
              key.key() != kCallOperationKey && key.key() != kCallArgumentKey) {
            fail(found->layer, callName, "unknown key " + inQuotes(key.key()) + " in a call");
          }
        }
      }
      // wireCall reads target, type and operation without further tests because of this check. The
      // argument is left for later, as its kind depends on the operation found.
      bool shaped = entry.is_object() && entry.contains(kCallTargetKey) &&
                    entry[kCallTargetKey].is_string() && entry.contains(kCallOperationKey) &&
                    entry[kCallOperationKey].is_string() &&
                    (!entry.contains(kCallTypeKey) || entry[kCallTypeKey].is_string());
      if (!shaped) {
        fail(found->layer, callName,
             "expected {\"target\": path, \"type\": component, \"operation\": name, "
             "\"argument\": value}");
      }
    } else {
      wireCall(callName, *found, entry, field);
    }
  }
}

void FieldReader::wireCall(std::string_view name, const Found& found, const Json& entry,
                           CallList& field) {
  std::string_view target = entry[kCallTargetKey].get_ref<const std::string&>();
  std::string typeName = entry.contains(kCallTypeKey) ? entry[kCallTypeKey].get<std::string>() : "";
  // A type given by its own key wins, and a colon in the target then stays part of the path.
  // Otherwise "Menu:General" becomes the object "Menu" and the type "General"; the type is taken
  // first, while target is still whole.
  if (std::size_t colon = target.rfind(kTypeSeparator);
      colon != std::string_view::npos && typeName.empty()) {
    typeName = target.substr(colon + 1);
    target = target.substr(0, colon);
  }
  const std::string& operationName = entry[kCallOperationKey].get_ref<const std::string&>();
  SceneObject* object = resolve(name, found, target);

  Component* component = nullptr;
  const ComponentOperation* operation = nullptr;
  if (!typeName.empty()) {
    const ComponentType* type = context_.registry.find(typeName);
    if (!type) {
      fail(found.layer, name, "unknown component type " + inQuotes(typeName));
    }
    component = type->findOn(*object);
    if (!component) {
      fail(found.layer, name, "object " + inQuotes(target) + " has no " + typeName);
    }
    auto op = type->operations.find(operationName);
    if (op == type->operations.end()) {
      fail(found.layer, name, typeName + " has no operation " + inQuotes(operationName));
    }
    operation = &op->second;
  } else {
    // With no type named, the first live component whose registered type has the operation takes
    // the call, so the order of components decides between two that offer the same name.
    for (const auto& candidate : object->components()) {
      // typeid needs the object itself, through this reference, to give its actual class, which
      // the registry looks up.
      const Component& held = *candidate;
      const ComponentType* type = context_.registry.find(typeid(held));
      if (!type || candidate->isDestroyed()) {
        continue;
      }
      if (auto op = type->operations.find(operationName); op != type->operations.end()) {
        component = candidate.get();
        operation = &op->second;
        break;
      }
    }
    if (!operation) {
      fail(found.layer, name,
           "no component of " + inQuotes(target) + " has an operation " + inQuotes(operationName));
    }
  }

  CallArgument argument;
  const Json* written = entry.contains(kCallArgumentKey) ? &entry[kCallArgumentKey] : nullptr;
  // A null argument counts as none: it suits an operation that takes nothing and fails for the
  // others.
  if (written && written->is_null()) {
    written = nullptr;
  }
  bool fits = false;
  std::string_view takes;
  switch (operation->argument) {
    case OperationArgument::none:
      fits = !written;
      takes = "no argument";
      break;
    case OperationArgument::flag:
      argument.kind = CallArgument::Kind::flag;
      fits = written && readFlag(*written, argument.flag);
      takes = "true or false";
      break;
    case OperationArgument::number:
      argument.kind = CallArgument::Kind::number;
      fits = written && readNumber(*written, argument.number);
      takes = "a number";
      break;
    case OperationArgument::integer: {
      argument.kind = CallArgument::Kind::number;
      int whole = 0;
      fits = written && readInteger(*written, whole);
      // A whole number travels in the float member, and the call bound for an int operation casts
      // it back: 3 becomes 3.0 and then 3 again.
      argument.number = static_cast<float>(whole);
      takes = "a whole number";
      break;
    }
    case OperationArgument::text:
      argument.kind = CallArgument::Kind::text;
      fits = written && readText(*written, argument.text);
      takes = "a text";
      break;
  }
  if (!fits) {
    fail(found.layer, name,
         "operation " + inQuotes(operationName) + " takes " + std::string(takes));
  }
  field.addPersistentCall({component, operationName, operation->call, std::move(argument)});
}

}  // namespace platform
