/*
 * Checks what the analytics service writes to its file and what it keeps in memory. Each test
 * opens the service on a new temporary folder with a fixed clock, sends events, and reads the file
 * back line by line. The service is static, so the set-up turns it on again after a test that
 * turned it off. Failed writes are provoked by a folder that takes the file's place, and are
 * judged by the lines in the log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/services/analytics.h"

namespace platform {
namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the six X characters in place, so it needs a writable array and not a
    // string literal. The path is copied into the member before the array goes away.
    char pattern[] = "/tmp/analytics-test-XXXXXX";
    folder = mkdtemp(pattern);
    Analytics::open(folder);
    Analytics::setEnabled(true);
    // A constant time lets whole lines be compared as text.
    Analytics::setClock([] { return std::string("2026-12-23T10:00:00Z"); });
  }
  void TearDown() override {
    // The service is taken off the folder first, and only then is the folder deleted.
    Analytics::open({});
    std::filesystem::remove_all(folder);
  }
  // Reads the file anew at each call. If it is missing or can't be read, the first getline() fails
  // and the result is empty.
  std::vector<std::string> fileLines() {
    std::ifstream in(folder / Analytics::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }
  std::filesystem::path folder;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineAppended) {
  Analytics::customEvent("level_start_v72", {{"level_index", 1}});
  Analytics::customEvent("level_complete_v72",
                         {{"level_index", 45}, {"level_failed_v72", 2}, {"note", "a \"b\""}});
  std::string session = Analytics::sessionId();
  // The parameters come out sorted by key, not in the order given: "level_failed_v72" precedes
  // "level_index" because f sorts before i. The session id isn't fixed, so it is taken from the
  // service and spliced in.
  EXPECT_EQ(fileLines(),
            (std::vector<std::string>{
                "{\"time\": \"2026-12-23T10:00:00Z\", \"session\": \"" + session +
                    "\", \"event\": \"level_start_v72\", \"params\": {\"level_index\": 1}}",
                "{\"time\": \"2026-12-23T10:00:00Z\", \"session\": \"" + session +
                    "\", \"event\": \"level_complete_v72\", \"params\": {\"level_failed_v72\": 2, "
                    "\"level_index\": 45, \"note\": \"a \\\"b\\\"\"}}"}));
  EXPECT_EQ(session.size(), 16u);
}

TEST_F(AnalyticsTest, TurnedOffWritesNothing) {
  Analytics::setEnabled(false);
  Analytics::customEvent("level_start_v72", {{"level_index", 1}});
  EXPECT_TRUE(fileLines().empty());
  EXPECT_TRUE(Analytics::lines().empty());
}

// A file that cannot be appended to (here a folder in its place) is said once, not at every
// event, and said again only after it could be written in between.
TEST_F(AnalyticsTest, AFileThatCannotBeAppendedToIsSaidOnce) {
  auto warnings = [] {
    int count = 0;
    for (const LogLine& line : Log::lines()) {
      // Matches the start of the line alone, since what follows varies with the temporary folder.
      count += line.text.starts_with("analytics: could not append to ") ? 1 : 0;
    }
    return count;
  };
  Log::clear();
  std::filesystem::create_directory(folder / Analytics::kFileName);
  // Three failures in a row must add a single warning, while each event is still kept in memory.
  for (int i = 0; i < 3; ++i) {
    Analytics::customEvent("level_start_v72", {{"level_index", i}});
  }
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(Analytics::lines().size(), 3u) << "the events are still counted in memory";

  std::filesystem::remove(folder / Analytics::kFileName);
  Analytics::customEvent("level_start_v72", {{"level_index", 4}});
  // One line, for the event just sent: the three that failed earlier are not written later.
  EXPECT_EQ(fileLines().size(), 1u);
  std::filesystem::remove(folder / Analytics::kFileName);
  // Blocks the file a second time. The successful write in between makes the next failure count as
  // new, which brings the total to 2.
  std::filesystem::create_directory(folder / Analytics::kFileName);
  Analytics::customEvent("level_start_v72", {{"level_index", 5}});
  EXPECT_EQ(warnings(), 2);
}

}  // namespace
}  // namespace platform
