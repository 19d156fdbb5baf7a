#pragma once

// Private to the animation library: reads its hand-written JSON files and turns every mistake
// into one line that names the file and the field ("keys[2].position"), so a designer can find
// it. Nothing outside platform/anim includes this header.

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform::anim_file {

// A mistake in a file, with the dotted path of the field at fault.
struct FieldError : std::runtime_error {
  FieldError(std::string field, const std::string& problem)
      : std::runtime_error(problem), field(std::move(field)) {}
  std::string field;
};

// The field path of a member or an element below `parent`.
std::string member(std::string_view parent, std::string_view name);
std::string element(std::string_view parent, std::size_t index);

// Reads the whole file as JSON; nullopt after a log line when it is missing or does not parse.
std::optional<nlohmann::json> readFile(const std::filesystem::path& file, std::string_view what);

// Rejects any member not in `allowed`: a misspelt field must not be silently ignored.
void requireOnly(const nlohmann::json& object, std::string_view path,
                 std::initializer_list<std::string_view> allowed);
const nlohmann::json& requireObject(const nlohmann::json& value, std::string_view path);
const nlohmann::json& requireArray(const nlohmann::json& value, std::string_view path);
float readNumber(const nlohmann::json& value, std::string_view path);
bool readFlag(const nlohmann::json& value, std::string_view path);
std::string readText(const nlohmann::json& value, std::string_view path);
Vec3 readVec3(const nlohmann::json& value, std::string_view path);

// Asset names come from scene files; they may name a subfolder but never leave the assets.
bool isSafeAssetName(std::string_view name);

}  // namespace platform::anim_file
