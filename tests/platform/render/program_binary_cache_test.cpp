/*
 * Checks that compiled GL programs are kept on disk and loaded again, and where that folder lies
 * for a user. The first fixture opens one small window for the whole suite, since linking needs a
 * GL context, and points the cache at an empty folder for each test. Tests link the same two
 * shaders repeatedly and look at the file left behind. The second fixture needs no window; it
 * changes environment variables and compares the resulting path.
 */
#include "platform/render/program_binary_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/window.h"

namespace platform {
namespace {

// The version line must come first in the shader, so the text starts right after the opening
// bracket. Both shaders really use their uniforms; a linker may drop unused ones, and linked()
// looks them up.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uPlace;
void main() { gl_Position = uPlace * vec4(aPosition, 1.0); }
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Clears what an earlier run left but does not create the folder, so a test can tell from its
// existence whether the cache wrote anything. The test's name in the path keeps tests apart.
std::filesystem::path scratchFolder(const std::string& name) {
  const char* scratch = std::getenv("TEST_TMPDIR");
  std::filesystem::path folder =
      std::filesystem::path(scratch ? scratch : "/tmp") / ("programs-" + name);
  std::filesystem::remove_all(folder);
  return folder;
}

// The inode number tells a file left alone from a new one put in its place, even when the contents
// are equal. It is 0 if the file is not there.
ino_t fileIdentity(const std::filesystem::path& file) {
  struct stat status {};
  return stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

class KeptProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
      // Without a display, SDL is told to draw offscreen. This has to happen before the window is
      // opened, when SDL picks its driver.
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    WindowOptions options;
    options.title = "program tests";
    options.width = 64;
    options.height = 64;
    options.vsync = false;
    window = Window::open(options, windowError).release();
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  void SetUp() override {
    // The window check comes first because the GL query after it needs a context. Machines that
    // lack either skip the tests instead of failing them.
    if (!window) {
      GTEST_SKIP() << "No OpenGL ES 3.0 context can be made here: " << windowError;
    }
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) {
      GTEST_SKIP() << "this driver hands out no programs";
    }
    folder = scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ProgramBinaryCache::useFolder(folder);
  }
  // The cache's folder is global state, so it is switched off again for whatever test runs next.
  void TearDown() override { ProgramBinaryCache::useFolder({}); }

  // Links the test's program and checks it is whole: its uniforms are all there.
  GLuint linked() {
    // The caller owns the returned program and must delete it.
    std::string error;
    GLuint program = linkProgram(kVertex, kFragment, error);
    EXPECT_NE(program, 0u) << error;
    EXPECT_GE(glGetUniformLocation(program, "uPlace"), 0);
    EXPECT_GE(glGetUniformLocation(program, "uColor"), 0);
    return program;
  }

  static Window* window;
  static std::string windowError;
  std::filesystem::path folder;
};

Window* KeptProgramTest::window = nullptr;
std::string KeptProgramTest::windowError;

TEST_F(KeptProgramTest, AProgramCompiledOnceIsLoadedOnTheNextLinkWithoutBeingWrittenAgain) {
  glDeleteProgram(linked());
  std::filesystem::path kept = keptProgramFile(kVertex, kFragment);
  ASSERT_TRUE(std::filesystem::exists(kept));
  ino_t written = fileIdentity(kept);

  // The first program is already deleted, so this link has the kept file to load from.
  glDeleteProgram(linked());
  EXPECT_EQ(fileIdentity(kept), written) << "a loaded program is not written again";
  // Exactly one entry means no temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(KeptProgramTest, ADamagedOrForeignFileIsCompiledAgainAndReplaced) {
  glDeleteProgram(linked());
  std::filesystem::path kept = keptProgramFile(kVertex, kFragment);
  const auto wholeSize = std::filesystem::file_size(kept);
  // Tries an empty file, a very short one and one of the right length with wrong contents. In each
  // round linked() must still give a whole program, and the replaced file is the starting point
  // for the next.
  for (const std::string& damage :
       {std::string(), std::string("TSPB"), std::string(wholeSize, '\x5a')}) {
    std::ofstream(kept, std::ios::binary | std::ios::trunc) << damage;
    glDeleteProgram(linked());
    EXPECT_EQ(std::filesystem::file_size(kept), wholeSize) << damage.size() << " bytes";
  }
}

TEST_F(KeptProgramTest, NoFolderKeepsNothing) {
  ProgramBinaryCache::useFolder({});
  glDeleteProgram(linked());
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// An empty optional means the variable is not set at all, which differs from being set to an empty
// text.
struct FolderCase {
  std::optional<std::string> cacheHome;
  std::optional<std::string> home;
  std::string expected;
};

class ProgramFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  // The environment belongs to the whole process, so both variables are saved here and put back in
  // TearDown.
  void SetUp() override {
    save("XDG_CACHE_HOME", savedCacheHome_);
    save("HOME", savedHome_);
  }
  void TearDown() override {
    set("XDG_CACHE_HOME", savedCacheHome_);
    set("HOME", savedHome_);
  }
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  static void save(const char* name, std::optional<std::string>& saved) {
    const char* value = std::getenv(name);
    // Copied into a string, because the pointer from getenv may not outlast a later setenv.
    saved = value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::optional<std::string> savedCacheHome_;
  std::optional<std::string> savedHome_;
};

TEST_P(ProgramFolderTest, FollowsTheUsersCacheHome) {
  set("XDG_CACHE_HOME", GetParam().cacheHome);
  set("HOME", GetParam().home);
  EXPECT_EQ(ProgramBinaryCache::defaultFolder("some-app").string(), GetParam().expected);
}

// An absolute cache home wins. A relative or unset one falls back to .cache under the home folder,
// and with neither variable set the path is empty, which useFolder takes as keeping nothing.
INSTANTIATE_TEST_SUITE_P(
    Environments, ProgramFolderTest,
    ::testing::Values(FolderCase{"/c", "/h", "/c/some-app/programs"},
                      FolderCase{"relative", "/h", "/h/.cache/some-app/programs"},
                      FolderCase{std::nullopt, "/h", "/h/.cache/some-app/programs"},
                      FolderCase{std::nullopt, std::nullopt, ""}));

}  // namespace
}  // namespace platform
