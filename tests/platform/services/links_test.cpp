/*
 * Checks which links the opener accepts and how the package lookup answers. Each link case runs
 * headless from a reset record and compares both the result of open and the number of recorded
 * links, so a refused link must leave no trace. The package test installs a query and takes it out
 * again at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/links.h"

namespace platform {
namespace {

struct LinkCase {
  const char* link;
  bool opens;
};

class LinksTest : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    Links::setHeadless(true);
    // The record behind opened() is shared by the cases, and each expects exactly 0 or 1 entries,
    // so it has to start empty.
    Links::reset();
  }
};

TEST_P(LinksTest, OnlyWebMailAndStoreLinksOpen) {
  EXPECT_EQ(Links::open(GetParam().link), GetParam().opens);
  EXPECT_EQ(Links::opened().size(), GetParam().opens ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Schemes, LinksTest,
                         ::testing::Values(LinkCase{"https://example.com/game", true},
                                           LinkCase{"http://example.com", true},
                                           LinkCase{"mailto:feedback@example.com", true},
                                           LinkCase{"market://details?id=a.b", true},
                                           LinkCase{"file:///etc/passwd", false},
                                           LinkCase{"--help", false}, LinkCase{"https://", false},
                                           LinkCase{"https://a\nb", false}, LinkCase{"", false}));

TEST(InstalledPackagesTest, NothingIsInstalledUnlessTheQuerySaysSo) {
  EXPECT_FALSE(InstalledPackages::isInstalled("com.example.game"));
  InstalledPackages::setQuery([](const std::string& id) { return id == "com.example.game"; });
  EXPECT_TRUE(InstalledPackages::isInstalled("com.example.game"));
  EXPECT_FALSE(InstalledPackages::isInstalled("com.example.other"));
  // Without this the query would outlive the test, and the first expectation would fail when tests
  // are repeated in one process.
  InstalledPackages::setQuery(nullptr);
}

}  // namespace
}  // namespace platform
