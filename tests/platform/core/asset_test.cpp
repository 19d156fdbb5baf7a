// The asset library's error lines quote the names a scene asked for, escaped: a name read from
// a file must not split the line or flood it.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/asset.h"
#include "platform/core/log.h"

namespace platform {
namespace {

TEST(AssetLibraryTest, ANameWithNoLoaderIsQuotedEscapedInOneShortLine) {
  const std::string longName(5000, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"Conta\nShadow", "No loader for assets of kind 'Nothing' (asking for 'Conta\\nShadow')"},
      {"tab\there\x01", "No loader for assets of kind 'Nothing' (asking for 'tab\\there\\x01')"},
      {longName, ""},
  };
  for (const auto& [name, line] : cases) {
    Log::clear();
    EXPECT_EQ(AssetLibrary::load("Nothing", name), nullptr);
    ASSERT_EQ(Log::lines().size(), 1u);
    const std::string& text = Log::lines()[0].text;
    if (!line.empty()) {
      EXPECT_EQ(text, line);
    }
    EXPECT_LT(text.size(), 300u);
  }
}

}  // namespace
}  // namespace platform
