// The desktop build reaches SDL and OpenAL through libraries opened at run time: a missing
// library or function must come back as one plain line, never as a crash at the first call.

#include "platform/core/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

TEST(SharedLibraryTest, FindsAFunctionOfAnOpenedLibrary) {
  SharedLibrary c("libc.so.6");
  decltype(&std::strlen) length = nullptr;
  ASSERT_TRUE(c.find(length, "strlen")) << c.error();
  EXPECT_EQ(length("four"), 4u);
  EXPECT_EQ(c.error(), "");
}

TEST(SharedLibraryTest, KeepsTheFirstMissingFunctionAsItsError) {
  SharedLibrary c("libc.so.6");
  void (*missing)() = nullptr;
  EXPECT_FALSE(c.find(missing, "tight_spot_no_such_function"));
  EXPECT_FALSE(c.find(missing, "tight_spot_another_missing_one"));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(c.error(), "libc.so.6 has no tight_spot_no_such_function");
}

TEST(SharedLibraryTest, ALibraryThatCannotBeFoundFindsNothingAndSaysSo) {
  SharedLibrary absent("libtight-spot-absent.so.9");
  decltype(&std::strlen) length = &std::strlen;
  EXPECT_FALSE(absent.find(length, "strlen"));
  EXPECT_EQ(length, nullptr);
  EXPECT_EQ(absent.error().rfind("cannot load libtight-spot-absent.so.9: ", 0), 0u)
      << absent.error();
}

}  // namespace
}  // namespace platform
