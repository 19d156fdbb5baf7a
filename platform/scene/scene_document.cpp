/*
 * Reads a file into text and parses it as JSON into a shared document that also keeps its source
 * name. readSceneDocument passes its text on to parseSceneDocument, so both ways in share the same
 * parsing and throw LoadError on failure.
 */
#include "platform/scene/scene_document.h"

#include "platform/core/json_text.h"
#include "platform/core/text_file.h"
#include "platform/scene/load_error.h"

namespace platform {

std::shared_ptr<const SceneDocument> parseSceneDocument(std::string_view text, std::string source) {
  auto document = std::make_shared<SceneDocument>();
  // Set before parsing because the error message below starts with it.
  document->source = std::move(source);
  // Comments are allowed so a designer can annotate a hand-edited file.
  JsonTextError error;
  if (!parseJsonText(text, JsonComments::allowed, document->root, error)) {
    throw LoadError(document->source + ": " + error.describe());
  }
  return document;
}

std::shared_ptr<const SceneDocument> readSceneDocument(const std::filesystem::path& file) {
  std::string text;
  std::string error;
  if (!readTextFile(file, text, error)) {
    throw LoadError(quotedForLine(file.string()) + ": " + error);
  }
  return parseSceneDocument(text, file.string());
}

}  // namespace platform
