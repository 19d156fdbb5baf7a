/*
 * Serves shared assets from one program-wide store, keyed by kind and name together. A lookup
 * tries assets made in code, then the cache, then the loader registered for the kind, and a
 * successful load fills the cache. Clearing the cache leaves loaders and assets made in code in
 * place.
 */
#include "platform/core/asset.h"

#include <map>

#include "platform/core/log.h"
#include "platform/core/quoted_text.h"

namespace platform {
namespace {

struct Library {
  std::map<std::string, AssetLibrary::Loader, std::less<>> loaders;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> madeInCode;
  std::filesystem::path root = TIGHT_SPOT_DEFAULT_ASSETS;
};

// Built on first use, so code running during static initialisation can already register loaders.
Library& library() {
  static Library instance;
  return instance;
}

// The line break keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise share the key
// "abc".
std::string cacheKey(std::string_view kind, std::string_view name) {
  std::string key(kind);
  key += '\n';
  key += name;
  return key;
}

}  // namespace

void AssetLibrary::addLoader(std::string kind, Loader loader) {
  library().loaders[std::move(kind)] = std::move(loader);
}

void AssetLibrary::add(std::string kind, std::shared_ptr<Asset> asset) {
  library().madeInCode[cacheKey(kind, asset->name())] = std::move(asset);
}

std::shared_ptr<Asset> AssetLibrary::load(std::string_view kind, std::string_view name) {
  Library& lib = library();
  std::string key = cacheKey(kind, name);
  if (auto found = lib.madeInCode.find(key); found != lib.madeInCode.end()) {
    return found->second;
  }
  if (auto found = lib.cache.find(key); found != lib.cache.end()) {
    return found->second;
  }
  auto loader = lib.loaders.find(kind);
  if (loader == lib.loaders.end()) {
    Log::error("No loader for assets of kind '" + quotedForLine(kind) + "' (asking for '" +
               quotedForLine(name) + "')");
    return nullptr;
  }
  std::shared_ptr<Asset> asset = loader->second(std::string(name));
  // A failed load is not cached, so the next request calls the loader again.
  if (!asset) {
    return nullptr;
  }
  asset->setName(std::string(name));
  lib.cache[key] = asset;
  return asset;
}

void AssetLibrary::clearCache() {
  library().cache.clear();
}

const std::filesystem::path& AssetLibrary::root() {
  return library().root;
}

void AssetLibrary::setRoot(std::filesystem::path root) {
  library().root = std::move(root);
  // Cached assets may have come from the old root and must not answer for the new one.
  library().cache.clear();
}

}  // namespace platform
