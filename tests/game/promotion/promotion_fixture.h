/*
 * Puts the static services into a known state before each case and lifts the package query and the
 * network override afterwards, so that later tests in the same program do not inherit them. The
 * static helpers make pictures and read back the log and the opened links.
 */
#pragma once

// A fresh engine, store, log and link opener for the promotion components, and pictures that
// tell each other apart by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/links.h"
#include "platform/services/network.h"
#include "platform/store/progress.h"
#include "platform/ui/sprite.h"

namespace game::testing {

class PromotionFixture : public ::testing::Test {
 protected:
  platform::Engine engine;

  PromotionFixture() {
    platform::Progress::reset();
    platform::Log::clear();
    platform::Links::setHeadless(true);
    platform::Links::reset();
    platform::InstalledPackages::setQuery(nullptr);
    platform::Network::setReachableOverride(true);
  }
  ~PromotionFixture() override {
    platform::InstalledPackages::setQuery(nullptr);
    // nullopt lifts the override altogether, whereas false would force the network to count as
    // unreachable.
    platform::Network::setReachableOverride(std::nullopt);
  }

  // Numbers from 0: a count of 4 with "poster" gives poster0 to poster3.
  static std::vector<std::shared_ptr<platform::Sprite>> pictures(int count,
                                                                 const std::string& prefix) {
    std::vector<std::shared_ptr<platform::Sprite>> made;
    for (int i = 0; i < count; ++i) {
      made.push_back(std::make_shared<platform::Sprite>());
      made.back()->setName(prefix + std::to_string(i));
    }
    return made;
  }

  static int logCount(const std::string& text) {
    int count = 0;
    for (const platform::LogLine& line : platform::Log::lines()) {
      // The whole line must equal the text; containing it is not enough.
      count += line.text == text ? 1 : 0;
    }
    return count;
  }

  static const std::vector<std::string>& opened() { return platform::Links::opened(); }
};

}  // namespace game::testing
