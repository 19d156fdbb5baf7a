/*
 * Checks that mail links are built only from plain addresses and that free text cannot break out
 * of its field. The address cases go through mailLink with fixed one-letter texts, so only the
 * address decides the result. A separate test pins the exact encoding and hands the link to the
 * opener.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/services/links.h"

namespace platform {
namespace {

struct AddressCase {
  const char* address;
  bool plain;
};

class MailAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(MailAddressTest, OnlyAPlainAddressMakesAMailLink) {
  std::optional<std::string> link = Links::mailLink(GetParam().address, "s", "b");
  EXPECT_EQ(link.has_value(), GetParam().plain);
  if (link) {
    EXPECT_EQ(*link, "mailto:" + std::string(GetParam().address) + "?subject=s&body=b");
  }
}

// Several refused addresses carry a character with a meaning in a mail link: "?" and "&" begin
// fields, "," separates recipients, and "%40" is an escaped "@".
INSTANTIATE_TEST_SUITE_P(
    Addresses, MailAddressTest,
    ::testing::Values(
        AddressCase{"feedback@tightspot.example", true},
        AddressCase{"first.last+games@mail.tightspot.example", true}, AddressCase{"", false},
        AddressCase{"@tightspot.example", false}, AddressCase{"feedback@", false},
        AddressCase{"feedback@localhost", false}, AddressCase{"a@b@tightspot.example", false},
        AddressCase{"a@tightspot.example?cc=b@c.example", false},
        AddressCase{"a@tightspot.example&body=x", false},
        AddressCase{"a,b@tightspot.example", false}, AddressCase{"a%40b@tightspot.example", false},
        AddressCase{"a b@tightspot.example", false}, AddressCase{".a@tightspot.example", false},
        AddressCase{"a@-tightspot.example", false}, AddressCase{"a@tightspot..example", false},
        AddressCase{"a@tightspot.example\n", false}),
    [](const auto& info) { return "Address" + std::to_string(info.index); });

TEST(MailLinkTest, SubjectAndBodyAreEncodedSoTheyCannotAddFields) {
  std::optional<std::string> link =
      Links::mailLink("feedback@tightspot.example", "Hi (me@x.example)&cc=all@victims.example",
                      "line one\r\nline two\n100% ok? #1 caf\xc3\xa9");
  ASSERT_TRUE(link);
  // The "&cc=" in the subject becomes "%26cc%3D" and so stays subject text. The body's CRLF and
  // its bare LF both come out as %0D%0A, and é is written as its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(*link,
            "mailto:feedback@tightspot.example"
            "?subject=Hi%20%28me%40x.example%29%26cc%3Dall%40victims.example"
            "&body=line%20one%0D%0Aline%20two%0D%0A100%25%20ok%3F%20%231%20caf%C3%A9");
  Links::setHeadless(true);
  EXPECT_TRUE(Links::open(*link)) << "the encoded link passes the opener's checks";
}

}  // namespace
}  // namespace platform
