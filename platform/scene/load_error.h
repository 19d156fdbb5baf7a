#pragma once

// Private to platform/scene: the one error line a rejected scene or prefab file produces.

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class SceneObject;

// Thrown while a file is being built and caught where the build began, which abandons
// everything built so far and writes the message as the file's one error line.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "<file>: <object path>: field "<field>" of <component>: <problem>", leaving out what is empty.
std::string describeLoadError(std::string_view file, std::string_view objectPath,
                              std::string_view component, std::string_view field,
                              std::string_view problem);

[[noreturn]] void failLoad(std::string_view file, std::string_view objectPath,
                           std::string_view component, std::string_view field,
                           std::string_view problem);

// Names from the root object down, joined by '/'.
std::string objectPath(const SceneObject& object);

}  // namespace platform
