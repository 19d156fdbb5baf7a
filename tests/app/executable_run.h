#pragma once

// The built tight-spot executable run from a test, as a player's shell or a script runs it: its
// output and exit status, and a fresh data folder for its store, log, inputs and recordings.
// The target including this names the executable in TIGHT_SPOT_EXECUTABLE.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace executable_run {

struct RunResult {
  int status = -1;  // the exit status; -1 when the command could not run or did not exit
  std::string out;
};

// Draws the game through SDL's offscreen driver, for windowed runs on a machine without a screen,
// with llvmpipe on two threads: it would start one per core in every run, and the suite runs
// many at once.
inline constexpr const char* kOffscreen = "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ";

// A shell command's standard output, read to the end, and its exit status.
inline RunResult capture(const std::string& command) {
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    return result;
  }
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) {
    result.out += buffer.data();
  }
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The executable with `arguments`. Standard error is folded into the output so a test can read
// the one failure line. `prefix` goes before the executable: an environment setting such as
// kOffscreen, or a guard such as "timeout 120 ".
inline RunResult run(const std::string& arguments, const std::string& prefix = "") {
  return capture(prefix + "'" + TIGHT_SPOT_EXECUTABLE + "' " + arguments + " 2>&1");
}

// A fresh folder under the system's temporary directory for each test, removed with everything
// in it afterwards. `Base` is ::testing::Test or a parameterised test.
template <class Base = ::testing::Test>
class DataFolderTest : public Base {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tight-spot-run-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data())) << "cannot create a data folder from " << pattern;
    dataDir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  std::filesystem::path dataDir;
};

}  // namespace executable_run
