/*
 * Builds the one-line message for a failed load and throws it as a LoadError. The message narrows
 * from the file to the object, then to the field or component, and ends with the problem; an empty
 * object, field or component is left out.
 */
#include "platform/scene/load_error.h"

#include <vector>

#include "platform/core/json_text.h"
#include "platform/core/scene_object.h"

namespace platform {
namespace {

// A name from a hostile file may be megabytes long or hold a newline; the line stays one line.
constexpr std::size_t kMaxQuotedName = 200;
// A problem may quote names from the file itself, so it is limited too, with more room than a
// single name.
constexpr std::size_t kMaxProblem = 400;

}  // namespace

std::string describeLoadError(std::string_view file, std::string_view objectPath,
                              std::string_view component, std::string_view field,
                              std::string_view problem) {
  std::string line = quotedForLine(file, kMaxQuotedName);
  if (!objectPath.empty()) {
    line += ": ";
    line += quotedForLine(objectPath, kMaxQuotedName);
  }
  // Field "speed" with component "Mover" adds: field "speed" of Mover. The component alone adds:
  // component "Mover".
  if (!field.empty()) {
    line += ": field \"";
    line += quotedForLine(field, kMaxQuotedName);
    line += '"';
    if (!component.empty()) {
      line += " of ";
      line += quotedForLine(component, kMaxQuotedName);
    }
  } else if (!component.empty()) {
    line += ": component \"";
    line += quotedForLine(component, kMaxQuotedName);
    line += '"';
  }
  line += ": ";
  line += quotedForLine(problem, kMaxProblem);
  return line;
}

void failLoad(std::string_view file, std::string_view objectPath, std::string_view component,
              std::string_view field, std::string_view problem) {
  throw LoadError(describeLoadError(file, objectPath, component, field, problem));
}

std::string objectPath(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  // Parents are gathered from the object upwards and then joined in reverse, so a Lamp in a Room
  // in a House gives "House/Room/Lamp".
  for (const SceneObject* step = &object; step; step = step->parent()) {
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

}  // namespace platform
