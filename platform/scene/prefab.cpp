/*
 * Turns a JSON file or text into a Prefab together with the prefab files it names, directly or
 * through one another. makePrefab takes the parsed document, lets readContained walk it and fill a
 * PrefabFiles cache, and hands both to the Prefab, so a later build takes its documents from that
 * cache. Failures travel as LoadError up to fromFile or fromText, which log one line and return
 * null.
 */
#include "platform/scene/prefab.h"

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/scene/load_error.h"
#include "platform/scene/prefab_files.h"
#include "platform/scene/scene_loader.h"

namespace platform {

inline constexpr std::string_view kPrefabFileExtension = ".json";
inline constexpr const char* kPrefabKey = "prefab";
inline constexpr const char* kChildrenKey = "children";

std::filesystem::path PrefabFiles::fileOf(std::string_view name) const {
  return folder_ / (std::string(name) + std::string(kPrefabFileExtension));
}

std::shared_ptr<const SceneDocument> PrefabFiles::find(std::string_view name) {
  if (auto found = read_.find(name); found != read_.end()) {
    return found->second;
  }
  std::filesystem::path file = fileOf(name);
  std::error_code error;
  // With the error_code form a failed file query counts as no such file; the throwing form would
  // raise a type that the LoadError handlers here do not catch.
  if (!std::filesystem::is_regular_file(file, error)) {
    return nullptr;
  }
  auto document = readSceneDocument(file);
  if (!document->root.is_object()) {
    throw LoadError(document->source + ": a prefab file holds one object");
  }
  read_.emplace(std::string(name), document);
  return document;
}

void PrefabFiles::readContained(const Json& entry, const std::string& file) {
  if (!entry.is_object()) {
    return;
  }
  if (auto prefab = entry.find(kPrefabKey); prefab != entry.end() && prefab->is_string()) {
    const std::string& name = prefab->get_ref<const std::string&>();
    // Asked before find, which adds the name to the cache. Two prefabs that name each other
    // therefore end the walk, because the second meeting finds the name already read. The loop
    // itself is rejected when the tree is built.
    bool readBefore = read_.contains(name);
    auto document = find(name);
    if (!document) {
      throw LoadError(quotedForLine(file) + ": field \"prefab\": unknown prefab \"" +
                      quotedForLine(name) + "\" (no file " + quotedForLine(fileOf(name).string()) +
                      ")");
    }
    if (!readBefore) {
      readContained(document->root, document->source);
    }
  }
  // An instance entry can have children of its own beside its prefab, so this runs for both kinds
  // of entry. Entries of the wrong shape are passed over here; the tree builder reports them.
  if (auto children = entry.find(kChildrenKey); children != entry.end() && children->is_array()) {
    for (const Json& child : *children) {
      readContained(child, file);
    }
  }
}

Prefab::Prefab(std::shared_ptr<const PrefabContents> contents) : contents_(std::move(contents)) {}

namespace {

std::shared_ptr<Prefab> makePrefab(std::shared_ptr<const SceneDocument> document, std::string name,
                                   std::filesystem::path containedFolder) {
  if (!document->root.is_object()) {
    throw LoadError(document->source + ": a prefab file holds one object");
  }
  auto contents = std::make_shared<PrefabContents>();
  contents->contained = std::make_shared<PrefabFiles>(std::move(containedFolder));
  contents->contained->readContained(document->root, document->source);
  contents->document = std::move(document);
  contents->name = name;
  auto prefab = std::make_shared<Prefab>(std::move(contents));
  prefab->setName(std::move(name));
  return prefab;
}

}  // namespace

std::shared_ptr<Prefab> Prefab::fromFile(const std::filesystem::path& file) {
  try {
    return makePrefab(readSceneDocument(file), file.stem().string(), file.parent_path());
  } catch (const LoadError& error) {
    Log::error(error.what());
    return nullptr;
  }
}

std::shared_ptr<Prefab> Prefab::fromText(std::string_view text, std::string source) {
  try {
    // Taken before `source` is moved into the parser: "a/Sparks.json" gives "Sparks".
    std::string name = std::filesystem::path(source).stem().string();
    return makePrefab(parseSceneDocument(text, std::move(source)), std::move(name),
                      AssetLibrary::root() / kPrefabFolder);
  } catch (const LoadError& error) {
    Log::error(error.what());
    return nullptr;
  }
}

}  // namespace platform
