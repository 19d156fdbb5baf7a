/*
 * Loads animation JSON and checks its shape field by field. Trouble with the file itself is logged
 * by readFile, which returns nullopt. The require and read helpers throw FieldError instead,
 * carrying the path the caller built with member() and element(), so a single catch at the top of
 * a loader can report the exact field.
 */
#include "platform/anim/anim_file_reader.h"

#include <system_error>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/text_file.h"

namespace platform::anim_file {

std::string member(std::string_view parent, std::string_view name) {
  std::string path(parent);
  // The root has an empty path and gets no dot: member("", "loop") gives "loop", while
  // member("keys[2]", "position") gives "keys[2].position".
  if (!path.empty()) {
    path += '.';
  }
  path += name;
  return path;
}

std::string element(std::string_view parent, std::size_t index) {
  return std::string(parent) + "[" + std::to_string(index) + "]";
}

std::optional<nlohmann::json> readFile(const std::filesystem::path& file, std::string_view what) {
  std::error_code code;
  // With an error code, a check that fails does not throw; it counts as not found.
  if (!std::filesystem::exists(file, code)) {
    Log::error(std::string(what) + " not found: " + quotedForLine(file.string()));
    return std::nullopt;
  }
  std::string text;
  std::string problem;
  if (!readTextFile(file, text, problem)) {
    Log::error(quotedForLine(file.string()) + ": " + problem);
    return std::nullopt;
  }
  nlohmann::json parsed;
  JsonTextError error;
  if (!parseJsonText(text, JsonComments::refused, parsed, error)) {
    Log::error(quotedForLine(file.string()) + ": not valid JSON: " + error.describe());
    return std::nullopt;
  }
  return parsed;
}

void requireOnly(const nlohmann::json& object, std::string_view path,
                 std::initializer_list<std::string_view> allowed) {
  // Call requireObject first: on a list, items() would yield the indices as names.
  for (const auto& [name, value] : object.items()) {
    bool known = false;
    for (std::string_view candidate : allowed) {
      known = known || candidate == name;
    }
    if (!known) {
      throw FieldError(member(path, name), "unknown field");
    }
  }
}

const nlohmann::json& requireObject(const nlohmann::json& value, std::string_view path) {
  if (!value.is_object()) {
    throw FieldError(std::string(path), "expected an object");
  }
  return value;
}

const nlohmann::json& requireArray(const nlohmann::json& value, std::string_view path) {
  if (!value.is_array()) {
    throw FieldError(std::string(path), "expected a list");
  }
  return value;
}

float readNumber(const nlohmann::json& value, std::string_view path) {
  float number = 0;
  if (!jsonFloat(value, number)) {
    throw FieldError(std::string(path), "expected a number");
  }
  return number;
}

bool readFlag(const nlohmann::json& value, std::string_view path) {
  if (!value.is_boolean()) {
    throw FieldError(std::string(path), "expected true or false");
  }
  return value.get<bool>();
}

std::string readText(const nlohmann::json& value, std::string_view path) {
  if (!value.is_string()) {
    throw FieldError(std::string(path), "expected a text");
  }
  return value.get<std::string>();
}

Vec3 readVec3(const nlohmann::json& value, std::string_view path) {
  // The length is checked before indexing. A bad entry is then reported by its own path, such as
  // "position[1]".
  if (!value.is_array() || value.size() != 3) {
    throw FieldError(std::string(path), "expected a list of three numbers");
  }
  return {readNumber(value[0], element(path, 0)), readNumber(value[1], element(path, 1)),
          readNumber(value[2], element(path, 2))};
}

bool isSafeAssetName(std::string_view name) {
  // The test looks at the text alone and does not touch the disk. Backslashes are refused outright
  // because whether they separate folders depends on the platform.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) {
    return false;
  }
  for (const auto& part : std::filesystem::path(name)) {
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused even though it would
    // resolve inside the folder.
    if (part == "..") {
      return false;
    }
  }
  return true;
}

}  // namespace platform::anim_file
