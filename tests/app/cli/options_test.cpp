/*
 * Checks the command-line parser by itself, without starting the game: parseOptions takes the
 * words after the program's name and returns a ParseResult with the options and an error line. For
 * whole accepted lines, the tests first require an empty error and then read the fields. Refused
 * lines are rows of a table that pair the words with the exact message, so a change of wording in
 * the parser has to be made here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace app {
namespace {

TEST(OptionsTest, ReadsEveryFlag) {
  ParseResult parsed =
      parseOptions({"--headless", "--scene", "Scene01", "--seconds", "2.5", "--data-dir", "/tmp/x",
                    "--report", "-", "--windowed", "800x600"});
  ASSERT_EQ(parsed.error, "");
  const Options& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Scene01");
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(*o.reportPath, "-");
  EXPECT_EQ(o.windowed->width, 800);
  EXPECT_EQ(o.windowed->height, 600);
  EXPECT_FALSE(o.seed) << "unset, the run takes the input file's seed or the clock's";
  // 2^32 - 1 is the largest seed taken; the table below has 4294967296, one more, refused.
  EXPECT_EQ(parseOptions({"--seed", "4294967295"}).options.seed, 4294967295u);
  // Both ends of the render scale, the lower one not exact in binary.
  EXPECT_FLOAT_EQ(*parseOptions({"--render-scale", "0.4"}).options.renderScale, 0.4f);
  EXPECT_FLOAT_EQ(*parseOptions({"--render-scale", "1"}).options.renderScale, 1.0f);
}

TEST(OptionsTest, PresetsKeepTheirOrderAndSplitAtTheFirstEquals) {
  // "Note=a=b" gives the key Note and the value "a=b". "Empty=" is accepted with an empty value,
  // while the table below refuses "=3" for its missing key and "LEVEL04" for its missing equals
  // sign.
  ParseResult parsed = parseOptions({"--set", "CurrentCar=Jeep", "--set", "Note=a=b", "--set",
                                     "Empty=", "--log", "run.log", "--no-analytics"});
  ASSERT_EQ(parsed.error, "");
  const auto& presets = parsed.options.presets;
  ASSERT_EQ(presets.size(), 3u);
  EXPECT_EQ(presets[0].key, "CurrentCar");
  EXPECT_EQ(presets[0].value, "Jeep");
  EXPECT_EQ(presets[1].value, "a=b");
  EXPECT_EQ(presets[2].value, "");
  EXPECT_EQ(parsed.options.logPath, "run.log");
  EXPECT_FALSE(parsed.options.analytics);
}

struct BadLine {
  std::vector<std::string> arguments;
  // Without the "tight-spot: " that stands before the same message in the executable's output.
  const char* error;
};

class BadOptionsTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadOptionsTest, OneLineSaysWhat) {
  EXPECT_EQ(parseOptions(GetParam().arguments).error, GetParam().error);
}

// Several rows sit just outside a limit: 0.35 and 1.05 around the render scale's 0.4 to 1, and -1
// below the lowest seed. "7x" shows that a number must use up the whole word.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadOptionsTest,
    ::testing::Values(
        BadLine{{"--no-such-flag"}, "unknown argument '--no-such-flag' (see --help)"},
        BadLine{{"--scene"}, "--scene needs a value"},
        BadLine{{"--seconds", "soon"}, "--seconds needs a number of seconds, not 'soon'"},
        BadLine{{"--seconds", "-1"}, "--seconds needs a number of seconds, not '-1'"},
        BadLine{{"--windowed", "800"}, "--windowed needs a size like 1280x720, not '800'"},
        BadLine{{"--windowed", "0x600"}, "--windowed needs a size like 1280x720, not '0x600'"},
        BadLine{{"--set", "=3"}, "--set needs KEY=VALUE, not '=3'"},
        BadLine{{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
        BadLine{{"--seed", "4294967296"},
                "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        BadLine{{"--seed", "7x"}, "--seed needs a whole number from 0 to 4294967295, not '7x'"},
        BadLine{{"--set", "LEVEL04"}, "--set needs KEY=VALUE, not 'LEVEL04'"},
        BadLine{{"--render-scale", "0.35"},
                "--render-scale needs a share from 0.4 to 1, not '0.35'"},
        BadLine{{"--render-scale", "1.05"},
                "--render-scale needs a share from 0.4 to 1, not '1.05'"},
        BadLine{{"--fullscreen", "--windowed", "80x60"},
                "--fullscreen and --windowed cannot be used together"}));

}  // namespace
}  // namespace app
