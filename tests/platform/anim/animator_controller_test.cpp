/*
 * Checks that animation controllers and clips load from JSON files by name, and that bad files are
 * turned away. The first fixture reads the project's own sample assets. The second writes one
 * faulty file into a temporary asset folder, points the asset library there and loads it,
 * expecting null and a single log line that names the file and the fault. The library's root is
 * shared by the whole process, so that fixture puts it back when it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// Searches the whole log, so the line may be followed by others.
bool logHasLineContaining(std::string_view text) {
  for (const LogLine& line : Log::lines()) {
    if (line.text.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

class ControllerLoading : public ::testing::Test {
 protected:
  // The engine is a member and so already exists when the asset types are registered here.
  ControllerLoading() { registerAnimationAssets(); }
  Engine engine;
};

TEST_F(ControllerLoading, LoadsByNameWithItsLayersStatesAndClips) {
  auto controller = AssetLibrary::load<AnimatorController>("sample_flyover");
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->name(), "sample_flyover");
  ASSERT_EQ(controller->layers().size(), 2u);
  const AnimatorLayer& base = controller->layers()[0];
  // This layer starts with nothing playing, unlike the second one, whose default state is an index
  // into its states.
  EXPECT_EQ(base.defaultState, AnimatorLayer::kNoState);
  // Checked with ASSERT because the next line uses the result as an index, and kNoState is no
  // valid one.
  ASSERT_NE(base.findState("flyover"), AnimatorLayer::kNoState);
  const AnimatorState& flyover = base.states[static_cast<std::size_t>(base.findState("flyover"))];
  EXPECT_FLOAT_EQ(flyover.clip->length(), 6.0f);
  EXPECT_FALSE(flyover.loop);
  EXPECT_TRUE(base.states[static_cast<std::size_t>(base.findState("hover"))].loop)
      << "a state without a loop flag takes the clip's";
  const AnimatorLayer& arm = controller->layers()[1];
  EXPECT_EQ(arm.states[static_cast<std::size_t>(arm.defaultState)].name, "swing");
  EXPECT_FLOAT_EQ(arm.states[0].speed, 2.0f);
  // Compares the pointers: the loaded controller is kept and handed out again, not read a second
  // time.
  EXPECT_EQ(AssetLibrary::load<AnimatorController>("sample_flyover"), controller)
      << "a second load shares the first";
}

TEST_F(ControllerLoading, MissingControllerIsNullWithALogLine) {
  EXPECT_EQ(AssetLibrary::load<AnimatorController>("no_such_controller"), nullptr);
  EXPECT_TRUE(logHasLineContaining("no_such_controller"));
  // The last part of this name is a controller that exists, yet the folders in front of it make
  // the whole name invalid.
  EXPECT_EQ(AssetLibrary::load<AnimatorController>("../anim/controllers/sample_flyover"), nullptr)
      << "names never reach outside the assets";
}

// Bad files, each rejected with one line naming the file and the field at fault.
struct BadFile {
  // Serves as the test's name and as part of its folder's name, so it must be unique and hold only
  // letters, digits and underscores.
  const char* label;
  const char* folder;  // "controllers" or "clips"
  const char* text;
  // Matched as a part of the log line, so the text around it may change.
  const char* expectedInLine;
};

class RejectedFiles : public ::testing::TestWithParam<BadFile> {
 protected:
  RejectedFiles()
      : root(std::filesystem::temp_directory_path() /
             ("anim_rejects_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + GetParam().label)) {
    registerAnimationAssets();
    // The folders must exist before the first write: an output stream does not create them, and
    // its failure would go unnoticed here.
    std::filesystem::create_directories(root / "anim/clips");
    std::filesystem::create_directories(root / "anim/controllers");
    // A usable clip for the controller cases to refer to, so that they fail on the field they are
    // about and not on a missing clip.
    write("clips/good.json", R"({"keys": [{"t": 0, "position": [0, 0, 0]}]})");
    AssetLibrary::setRoot(root);
  }
  ~RejectedFiles() override {
    // The root must go back to the real assets before the folder is deleted, or later tests would
    // look in a place that is gone.
    AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
    std::filesystem::remove_all(root);
  }
  void write(const std::string& file, const char* text) {
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the file is loaded.
    std::ofstream(root / "anim" / file) << text;
  }
  Engine engine;
  std::filesystem::path root;
};

TEST_P(RejectedFiles, NameTheFileAndTheField) {
  const BadFile& bad = GetParam();
  write(std::string(bad.folder) + "/bad.json", bad.text);
  // The two loads return different pointer types, and both are converted to the base so that the
  // conditional has one type.
  std::shared_ptr<Asset> loaded =
      std::string_view(bad.folder) == "clips"
          ? std::shared_ptr<Asset>(AssetLibrary::load<AnimationClip>("bad"))
          : std::shared_ptr<Asset>(AssetLibrary::load<AnimatorController>("bad"));
  EXPECT_EQ(loaded, nullptr);
  ASSERT_FALSE(Log::lines().empty());
  // Only the last line is looked at, so the rejection of the file itself must be the last thing
  // logged, even when a clip it names failed first.
  const std::string& line = Log::lines().back().text;
  EXPECT_NE(line.find("bad.json"), std::string::npos) << line;
  EXPECT_NE(line.find(bad.expectedInLine), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// In the raw strings \n stays a backslash and an n, which the JSON parser turns into a newline and
// the log must show escaped again. That newline case gives no clip, and the state's own name is
// then looked up as the clip. Of the two large times, 1e39 still fits a double but not a float,
// whose limit is about 3.4e38, while 1e400 already fails in the parser.
INSTANTIATE_TEST_SUITE_P(
    Files, RejectedFiles,
    ::testing::Values(
        BadFile{"not_json", "clips", "{\"keys\": [", "not valid JSON"},
        BadFile{"misspelt_field", "clips", R"({"keys": [{"t": 0, "positon": [0, 0, 0]}]})",
                "keys[0].positon: unknown field"},
        BadFile{"two_numbers", "clips", R"({"keys": [{"t": 0, "position": [0, 0]}]})",
                "keys[0].position: expected a list of three numbers"},
        BadFile{"times_go_back", "clips",
                R"({"keys": [{"t": 1, "position": [0, 0, 0]}, {"t": 0.5, "position": [1, 0, 0]}]})",
                "keys.position keys[1]: key times must increase"},
        // A time beyond a float would become infinity, and the clip's length with it.
        BadFile{"time_beyond_a_float", "clips", R"({"keys": [{"t": 1e39, "position": [0, 0, 0]}]})",
                "keys[0].t: expected a number"},
        BadFile{"time_beyond_a_double", "clips",
                R"({"keys": [{"t": 1e400, "position": [0, 0, 0]}]})",
                "number overflow parsing '1e400'"},
        BadFile{"unknown_clip", "controllers",
                R"({"layers": [{"states": [{"name": "fly", "clip": "missing"}]}]})",
                "layers[0].states[0].clip: no usable clip 'missing'"},
        BadFile{"default_not_a_state", "controllers",
                R"({"layers": [{"default": "nope", "states": [{"name": "a", "clip": "good"}]}]})",
                "layers[0].default: no state named 'nope'"},
        BadFile{"state_twice", "controllers",
                R"({"layers": [{"states": [{"name": "a", "clip": "good"},
                                            {"name": "a", "clip": "good"}]}]})",
                "layers[0].states[1].name: a second state named 'a'"},
        // A name is quoted escaped: a newline in it must not start a line of its own.
        BadFile{"newline_in_a_state_name", "controllers",
                R"({"layers": [{"states": [{"name": "fly\nerror: forged"}]}]})",
                R"(layers[0].states[0].clip: no usable clip 'fly\nerror: forged')"},
        BadFile{"newline_in_the_default", "controllers",
                R"({"layers": [{"default": "a\nb", "states": [{"name": "a", "clip": "good"}]}]})",
                R"(layers[0].default: no state named 'a\nb')"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace platform
