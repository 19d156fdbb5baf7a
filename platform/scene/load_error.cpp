#include "platform/scene/load_error.h"

#include <vector>

#include "platform/core/scene_object.h"

namespace platform {

std::string describeLoadError(std::string_view file, std::string_view objectPath,
                              std::string_view component, std::string_view field,
                              std::string_view problem) {
  std::string line(file);
  if (!objectPath.empty()) {
    line += ": ";
    line += objectPath;
  }
  if (!field.empty()) {
    line += ": field \"";
    line += field;
    line += '"';
    if (!component.empty()) {
      line += " of ";
      line += component;
    }
  } else if (!component.empty()) {
    line += ": component \"";
    line += component;
    line += '"';
  }
  line += ": ";
  line += problem;
  return line;
}

void failLoad(std::string_view file, std::string_view objectPath, std::string_view component,
              std::string_view field, std::string_view problem) {
  throw LoadError(describeLoadError(file, objectPath, component, field, problem));
}

std::string objectPath(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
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
