#include "platform/scene/scene_document.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/scene/load_error.h"

namespace platform {
namespace {

struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

// nlohmann counts the byte it stopped at from 1; designers look for a line and column.
TextPosition positionOf(std::string_view text, std::size_t byte) {
  TextPosition position;
  std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else {
      ++position.column;
    }
  }
  return position;
}

// The library's message without its own prefix and position, which the line gives already.
std::string parseProblem(const nlohmann::json::parse_error& error) {
  std::string message = error.what();
  std::size_t column = message.find("column ");
  std::size_t start = column == std::string::npos ? std::string::npos : message.find(": ", column);
  return start == std::string::npos ? message : message.substr(start + 2);
}

}  // namespace

std::shared_ptr<const SceneDocument> parseSceneDocument(std::string_view text, std::string source) {
  auto document = std::make_shared<SceneDocument>();
  document->source = std::move(source);
  try {
    // Comments are allowed so a designer can annotate a hand-edited file.
    document->root = Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& error) {
    TextPosition at = positionOf(text, error.byte);
    throw LoadError(document->source + ": line " + std::to_string(at.line) + ", column " +
                    std::to_string(at.column) + ": " + parseProblem(error));
  }
  return document;
}

std::shared_ptr<const SceneDocument> readSceneDocument(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw LoadError(file.string() + ": cannot be read (" + std::strerror(errno) + ")");
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw LoadError(file.string() + ": cannot be read");
  }
  return parseSceneDocument(text.str(), file.string());
}

}  // namespace platform
