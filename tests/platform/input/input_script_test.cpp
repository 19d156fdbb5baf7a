/*
 * Checks how JSON text becomes an InputScript and how bad input is reported. A script with calls,
 * touches, tilt, keys and a press is parsed, checked field by field and written back with toText;
 * a table of malformed texts pins the exact wording of the errors. The last two tests cover
 * limits: nesting depth, the length of an error line and which files may be read. parse and read
 * return false on failure and put the reason in error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/input_script.h"

namespace platform {
namespace {

TEST(InputScriptTest, ReadsEveryKindOfEventInFileOrder) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::parse(R"({"events": [
      {"at": 4.5, "call": "ToogleAccelerate", "arg": true},
      {"at": 9.0, "call": "ReverseButton"},
      {"at": 10.0, "touch": "down", "finger": 0, "x": 100, "y": 120},
      {"at": 11.0, "tilt": [0.3, 0.0, 0.0]},
      {"at": 12.0, "key": "back"},
      {"at": 12.5, "key": "leftArrow", "state": "down"},
      {"at": 13.0, "press": "PausePanel/ResumeButton"}]})",
                                 script, error))
      << error;
  // Stops the test on a wrong count, because the lines below index all seven events.
  ASSERT_EQ(script.events.size(), 7u);
  EXPECT_EQ(script.events[0].name, "ToogleAccelerate");
  EXPECT_EQ(script.events[0].argument.kind, CallArgument::Kind::flag);
  EXPECT_TRUE(script.events[0].argument.flag);
  // A call without "arg" is told apart from one whose "arg" is false.
  EXPECT_EQ(script.events[1].argument.kind, CallArgument::Kind::none);
  EXPECT_EQ(script.events[2].position, (Vec2{100, 120}));
  EXPECT_EQ(script.events[3].acceleration, (Vec3{0.3f, 0, 0}));
  EXPECT_EQ(script.events[4].key, kBackKey);
  // With no "state" a key event is a whole tap; the leftArrow event gives a "state" and so is just
  // the press.
  EXPECT_EQ(script.events[4].action, ScriptEvent::Action::tap);
  EXPECT_EQ(script.events[5].action, ScriptEvent::Action::down);
  EXPECT_EQ(script.events[6].kind, ScriptEvent::Kind::press);

  EXPECT_FALSE(script.seed);

  // The largest seed the parser accepts, 2^32 - 1. A signed 32-bit integer or a float on the way
  // through would change it.
  script.seed = 4294967295u;
  InputScript again;
  ASSERT_TRUE(InputScript::parse(script.toText(), again, error)) << error;
  EXPECT_EQ(again.toText(), script.toText()) << "what is written reads back the same";
  EXPECT_EQ(again.seed, 4294967295u);
}

struct Malformed {
  const char* text;
  const char* error;
};

class MalformedScriptTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedScriptTest, OneLineNamesTheEvent) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(InputScript::parse(GetParam().text, script, error));
  // The whole line is compared. An event error gives the event's index from 0, the event as JSON
  // and then what is wrong with it.
  EXPECT_EQ(error, GetParam().error);
}

// The event is quoted as rewritten JSON, not as typed: keys come in alphabetical order, so
// "finger" stands before "touch", and 1e39 becomes 1e+39. Numbers fail at two stages: 1e400 does
// not fit a double and stops the JSON parser, while 1e39 parses but exceeds the float limit of
// about 3.4e38 and is refused for its field. The seed rows step just outside the range at both
// ends and try a fraction.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedScriptTest,
    ::testing::Values(
        Malformed{"not json",
                  "the input file is not JSON: line 1, column 2: syntax error while parsing value "
                  "- invalid literal; last read: 'no'"},
        Malformed{R"({"moves": []})", "the input file needs an \"events\" list"},
        Malformed{R"({"seed": -1, "events": []})",
                  "the input file's \"seed\" must be a whole number from 0 to 4294967295"},
        Malformed{R"({"seed": 4294967296, "events": []})",
                  "the input file's \"seed\" must be a whole number from 0 to 4294967295"},
        Malformed{R"({"seed": 1.5, "events": []})",
                  "the input file's \"seed\" must be a whole number from 0 to 4294967295"},
        Malformed{R"({"events": [{"call": "Pause"}]})",
                  "event 0 {\"call\":\"Pause\"}: \"at\" must be a number"},
        Malformed{R"({"events": [{"at": -1, "call": "Pause"}]})",
                  "event 0 {\"at\":-1,\"call\":\"Pause\"}: \"at\" must not be negative"},
        Malformed{R"({"events": [{"at": 1}]})",
                  "event 0 {\"at\":1}: no \"call\", \"touch\", \"tilt\", \"key\" or \"press\""},
        Malformed{R"({"events": [{"at": 1, "touch": "down", "finger": 0, "x": 1}]})",
                  "event 0 {\"at\":1,\"finger\":0,\"touch\":\"down\",\"x\":1}: \"y\" must be a "
                  "number"},
        Malformed{R"({"events": [{"at": 1, "key": "hyperspace"}]})",
                  "event 0 {\"at\":1,\"key\":\"hyperspace\"}: unknown key \"hyperspace\""},
        Malformed{R"({"events": [{"at": 1, "tilt": [1, 2]}]})",
                  "event 0 {\"at\":1,\"tilt\":[1,2]}: \"tilt\" must be three numbers within the "
                  "range of a float"},
        // A recording could not write these back: a float turns 1e39 into infinity, written
        // as null.
        Malformed{R"({"events": [{"at": 1, "tilt": [1e39, 0, 0]}]})",
                  "event 0 {\"at\":1,\"tilt\":[1e+39,0,0]}: \"tilt\" must be three numbers "
                  "within the range of a float"},
        Malformed{R"({"events": [{"at": 1, "touch": "down", "finger": 0, "x": 1, "y": -4e38}]})",
                  "event 0 {\"at\":1,\"finger\":0,\"touch\":\"down\",\"x\":1,\"y\":-4e+38}: \"y\" "
                  "must be a number within the range of a float"},
        Malformed{R"({"events": [{"at": 1, "touch": "down", "finger": 1e30, "x": 1, "y": 1}]})",
                  "event 0 {\"at\":1,\"finger\":1e+30,\"touch\":\"down\",\"x\":1,\"y\":1}: "
                  "\"finger\" must be a whole number"},
        Malformed{R"({"events": [{"at": 1, "call": "A", "arg": 1e39}]})",
                  "event 0 {\"arg\":1e+39,\"at\":1,\"call\":\"A\"}: \"arg\" must be a number "
                  "within the range of a float"},
        Malformed{R"({"events": [{"at": 1e400, "call": "A"}]})",
                  "the input file is not JSON: line 1, column 24: number overflow parsing '1e400'"},
        Malformed{R"({"events": [{"at": 1, "call": "A", "arg": [1]}]})",
                  "event 0 {\"arg\":[1],\"at\":1,\"call\":\"A\"}: \"arg\" must be a flag, a number "
                  "or a text"}));

TEST(InputScriptTest, AHugeOrDeepEventIsNamedInOneShortLine) {
  // The brackets balance, so the text is well-formed JSON and its depth is the reason it is
  // refused.
  std::string deep = R"({"events": [{"at": 1, "call": "A", "arg": )" + std::string(100000, '[') +
                     std::string(100000, ']') + "}]}";
  // The text holds a backslash and an n, which turn into a real line break once the JSON is read.
  // Quoted as it is, the event would spread the error over two lines and five million characters.
  std::string huge = R"({"events": [{"at": 1, "call": "A", "arg": [")" +
                     std::string(5'000'000, 'x') + "\\nerror: forged\"]}]}";
  InputScript script;
  std::string error;
  EXPECT_FALSE(InputScript::parse(deep, script, error));
  EXPECT_EQ(error, "the input file is not JSON: nested deeper than 64 levels");
  EXPECT_FALSE(InputScript::parse(huge, script, error));
  EXPECT_LT(error.size(), 300u);
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_TRUE(error.starts_with("event 0 {\"arg\":[\"xxx")) << error.substr(0, 100);
}

TEST(InputScriptTest, OnlyARegularFileOfBoundedSizeIsRead) {
  InputScript script;
  std::string error;
  // An endless device, a directory and a missing path. Reading /dev/zero to its end would never
  // finish, so the kind of file or a size limit has to stop it.
  for (const char* file : {"/dev/zero", "/tmp", "/no/such/file.json"}) {
    EXPECT_FALSE(InputScript::read(file, script, error)) << file;
    EXPECT_TRUE(error.starts_with(std::string("cannot read the input file '") + file + "': it "))
        << error;
  }
}

}  // namespace
}  // namespace platform
