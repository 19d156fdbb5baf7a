#include "platform/core/json_text.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// Quoted tokens in a message (a number of a million digits) are cut to this.
constexpr std::size_t kMaxProblemBytes = 200;

// Builds the tree as the library's own parser does, but stops at the first level too deep
// and keeps the place of any fault the library reports.
class BoundedBuilder {
 public:
  explicit BoundedBuilder(Json& root) : dom_(root, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return dom_.number_float(value, text);
  }
  bool string(Json::string_t& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }
  bool start_object(std::size_t size) { return enter() && dom_.start_object(size); }
  bool key(Json::string_t& value) { return dom_.key(value); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t size) { return enter() && dom_.start_array(size); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) {
    failedAt_ = position;
    message_ = ex.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  std::size_t failedAt() const { return failedAt_; }
  const std::string& message() const { return message_; }

 private:
  bool enter() {
    if (++depth_ > kMaxJsonDepth) {
      tooDeep_ = true;
      return false;
    }
    return true;
  }

  DomBuilder dom_;
  std::size_t depth_ = 0;
  bool tooDeep_ = false;
  std::size_t failedAt_ = 0;
  std::string message_;
};

// The library's message without its "[json.exception...] " tag and its own place, which the
// line and column give already.
std::string problemOf(std::string message) {
  if (std::size_t tag = message.find("] ");
      message.rfind("[json.exception", 0) == 0 && tag != std::string::npos) {
    message.erase(0, tag + 2);
  }
  if (message.rfind("parse error at ", 0) == 0) {
    std::size_t column = message.find("column ");
    std::size_t start = column == std::string::npos ? column : message.find(": ", column);
    if (start != std::string::npos) {
      message.erase(0, start + 2);
    }
  }
  return quotedForLine(message, kMaxProblemBytes);
}

// The library counts the byte it stopped at from 1; designers look for a line and column.
void placeOf(std::string_view text, std::size_t byte, JsonTextError& error) {
  error.line = 1;
  error.column = 1;
  std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++error.line;
      error.column = 1;
    } else {
      ++error.column;
    }
  }
}

}  // namespace

std::string JsonTextError::describe() const {
  if (line == 0) {
    return problem;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + problem;
}

bool parseJsonText(std::string_view text, JsonComments comments, Json& out, JsonTextError& error) {
  out = nullptr;
  BoundedBuilder builder(out);
  bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                                true, comments == JsonComments::allowed);
  if (parsed) {
    return true;
  }
  // Whatever was built before the fault is dropped; it is no deeper than the limit.
  out = nullptr;
  error = JsonTextError{};
  if (builder.tooDeep()) {
    error.problem = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  error.problem = problemOf(builder.message());
  placeOf(text, builder.failedAt(), error);
  return false;
}

bool jsonFloat(const Json& value, float& out) {
  if (!value.is_number()) {
    return false;
  }
  double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
    return false;
  }
  out = static_cast<float>(number);
  return true;
}

bool jsonInt(const Json& value, int& out) {
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) {
      return false;
    }
  } else if (!value.is_number_integer() || value.get<std::int64_t>() < INT_MIN ||
             value.get<std::int64_t>() > INT_MAX) {
    return false;
  }
  out = value.get<int>();
  return true;
}

}  // namespace platform
