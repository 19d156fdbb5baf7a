/*
 * Forwards static reads and writes to one process-wide store held in a function-local static,
 * which install swaps and reset replaces with an empty one.
 */
#include "platform/store/progress.h"

namespace platform {
namespace {

std::unique_ptr<ProgressStore>& current() {
  // Built on first use, so even a call made during static initialisation finds a store.
  static std::unique_ptr<ProgressStore> store = ProgressStore::openInMemory();
  return store;
}

}  // namespace

int Progress::getInt(std::string_view key, int defaultValue) {
  return store().getInt(key, defaultValue);
}

void Progress::setInt(std::string_view key, int value) {
  store().setInt(key, value);
}

void Progress::setInts(const std::vector<IntEntry>& entries) {
  store().setInts(entries);
}

std::string Progress::getString(std::string_view key, std::string_view defaultValue) {
  return store().getString(key, defaultValue);
}

void Progress::setString(std::string_view key, std::string_view value) {
  store().setString(key, value);
}

bool Progress::hasKey(std::string_view key) {
  return store().hasKey(key);
}
void Progress::save() {
  store().save();
}

void Progress::install(std::unique_ptr<ProgressStore> store) {
  // The new store exists before the assignment destroys the old one; a reference kept from store()
  // dangles afterwards.
  current() = store != nullptr ? std::move(store) : ProgressStore::openInMemory();
}

void Progress::reset() {
  install(nullptr);
}

ProgressStore& Progress::store() {
  return *current();
}

}  // namespace platform
