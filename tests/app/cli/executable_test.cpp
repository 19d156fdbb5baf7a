// Runs the real executable the way a player or a script would.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/executable_run.h"

namespace {

using executable_run::capture;
using executable_run::run;
using executable_run::RunResult;

// Runs that pass the same dataDir within one test share its progress.db, so a later run finds what
// an earlier one stored. Different tests never share one.
class ExecutableTest : public executable_run::DataFolderTest<> {};

TEST_F(ExecutableTest, HeadlessRunReportsTheSceneAndTheSecondsPlayed) {
  // The command goes through a shell, so the single quotes keep a folder name with spaces in one
  // argument. "--report -" sends the report to standard output, where capture reads it.
  RunResult r = run("--headless --scene Scene01 --seconds 5 --data-dir '" + dataDir.string() +
                    "' --report -");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("{\"scene\": \"Scene01\", \"level\": 1, \"outcome\": \"running\", "),
            std::string::npos)
      << r.out;
  // 300 frames in 5.000 s is 60 a second. The exact count needs a headless run to advance by a
  // fixed step, not by the time the machine takes.
  EXPECT_NE(r.out.find("\"seconds\": 5.000, \"frames\": 300"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dataDir / "progress.db"));
}

// With no display the game says so in one line, with the two ways to play, and ends; it does
// not run on in a window no one sees. The sound and graphics libraries' own lines stay off the
// terminal.
TEST_F(ExecutableTest, WithNoDisplayItSaysHowToPlayAndEnds) {
  // env -u takes the display variables away, so the case is the same inside a desktop session. The
  // 60 s guard is longer than the 30 s asked for; a run stuck beyond it ends with timeout's 124
  // and fails the status check.
  RunResult r = run("--seconds 30 --data-dir '" + dataDir.string() + "'",
                    "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  // GTEST_SKIP returns from the test, so none of the checks below are reached.
  if (r.out.find("cannot open a window") != std::string::npos) {
    GTEST_SKIP() << "this machine has no fallback window either: " << r.out;
  }
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("tight-spot: there is no display to open a window on: play with "
                       "--headless, or under xvfb-run"),
            std::string::npos)
      << r.out;
  // run folds standard error into r.out, so a stray library line on either stream raises this
  // count above 1.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "that line alone: " << r.out;
}

TEST_F(ExecutableTest, ASoundLibraryWithNoCardKeepsItsLinesInTheLog) {
  std::string log = (dataDir / "run.log").string();
  RunResult r = run("--scene Scene01 --screenshot '" + (dataDir / "shot.png").string() +
                        "' --at 0.1 --data-dir '" + dataDir.string() + "' --log '" + log + "'",
                    executable_run::kOffscreen);
  if (r.out.find("cannot open a window") != std::string::npos) {
    GTEST_SKIP() << "no offscreen GL here: " << r.out;
  }
  EXPECT_EQ(r.status, 0) << r.out;
  // Only the terminal output is checked here; what run.log holds is not read.
  EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, EverySceneTheGameUsesLoads) {
  // "MainMenu - Baked" has spaces: without the quotes around the scene, the shell would pass it as
  // three arguments.
  for (const char* scene : {"MainMenu - Baked", "Garage", "Scene01"}) {
    RunResult r = run(std::string("--headless --scene '") + scene + "' --seconds 0.1 --data-dir '" +
                      dataDir.string() + "'");
    EXPECT_EQ(r.status, 0) << scene << ": " << r.out;
  }
}

TEST_F(ExecutableTest, ALevelOpensOnceThePreviousOneIsCompleted) {
  // LEVEL01=1 marks level 1 as completed, and that opens level 2. The preset must therefore count
  // before the lock is checked: RefusalTest asks for level 2 without it and is told that it is
  // locked.
  RunResult r = run("--headless --level 2 --set LEVEL01=1 --seconds 0.1 --report - --data-dir '" +
                    dataDir.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"level\": 2,"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, PresetKeysAreStoredAndTheLogIsWritten) {
  std::string dir = dataDir.string();
  // One preset of each sort: a whole number, a word, and "12a", which starts with digits but has
  // to stay text instead of being cut to 12.
  RunResult r =
      run("--headless --scene Scene01 --seconds 0.1 --data-dir '" + dir +
          "' --set LEVEL04=1 --set CurrentCar=Jeep --set Note=12a --log '" + dir + "/run.log'");
  ASSERT_EQ(r.status, 0) << r.out;
  // sqlite3 prints a row as its columns joined by "|", with NULL as nothing, so the Jeep row reads
  // "CurrentCar|", its kind, an empty int_value and then "|Jeep". Changing the column order here
  // breaks the patterns below.
  RunResult dump = capture("sqlite3 '" + dir +
                           "/progress.db' 'select key, kind, int_value, text_value from progress "
                           "order by key'");
  ASSERT_EQ(dump.status, 0) << dump.out;
  EXPECT_NE(dump.out.find("LEVEL04|"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("|1|"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("CurrentCar|"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("|Jeep"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("|12a"), std::string::npos) << "not a whole number: kept as text";
  EXPECT_TRUE(std::filesystem::exists(dataDir / "run.log"));
}

// A total an older build left ahead of the ratings (a kill between two writes) is mended when
// the game starts, once: the mended total is what the file then holds.
TEST_F(ExecutableTest, AStarTotalThatDisagreesWithTheRatingsIsMendedAtStart) {
  // All three runs share one store. The first leaves a total of 9 beside a single rating of 3, the
  // second finds them at odds and sets the total to 3, and the third must have nothing to mend. A
  // repair made only in memory would leave 9 on disk, and the third run would report it again.
  const std::string common =
      "--headless --scene Scene01 --seconds 0.1 --data-dir '" + dataDir.string() + "'";
  // Presets are stored after the repair, so this run leaves the disagreement on disk.
  ASSERT_EQ(run(common + " --set StarsOfLevelNo1=3 --set PlayerStarAmount=9").status, 0);
  RunResult mended = run(common);
  EXPECT_EQ(mended.status, 0) << mended.out;
  EXPECT_NE(mended.out.find("Star total 9 disagreed with the level ratings; set to their sum 3"),
            std::string::npos)
      << mended.out;
  RunResult after = run(common);
  EXPECT_EQ(after.out.find("disagreed"), std::string::npos) << after.out;
}

// A won level's completion, rating and star total reach the file together or not at all: with
// the file refusing the total, a kill could otherwise find the level completed and unrated.
TEST_F(ExecutableTest, AWonLevelReachesTheFileWholeOrNotAtAll) {
  const std::string file = (dataDir / "progress.db").string();
  // The store is made before the game first opens it, so the trigger is in place when the win is
  // written. RAISE(ABORT) undoes only the failing insert and leaves the transaction open; the
  // level's completion and rating vanish only if the game rolls them back along with the total.
  // The SQL stands in double quotes because its own literals use single ones.
  RunResult made = capture(
      "sqlite3 '" + file +
      "' \"CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
      "int_value INTEGER, text_value TEXT); CREATE TRIGGER refuse_total BEFORE INSERT ON "
      "progress WHEN NEW.key = 'PlayerStarAmount' BEGIN SELECT RAISE(ABORT, 'refused'); END\"");
  ASSERT_EQ(made.status, 0) << made.out;
  // --until-end stops the run when the level ends, and the 300 s are a cap in case the drive never
  // finishes it. Tutorial=1 is a write unrelated to the win, which must survive the refusal.
  RunResult r = run("--headless --level 1 --inputs '" TIGHT_SPOT_SOURCE_DIR
                    "/tests/game/vehicle/drive_level1.json' --until-end --seconds 300 "
                    "--report - --no-analytics --set Tutorial=1 --data-dir '" +
                    dataDir.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  // The win has to be certain first: a level that was not won stores no completion or rating, and
  // the two absences below would then prove nothing.
  ASSERT_NE(r.out.find("\"outcome\": \"won\""), std::string::npos) << r.out;
  RunResult dump = capture("sqlite3 '" + file + "' 'select key from progress order by key'");
  ASSERT_EQ(dump.status, 0) << dump.out;
  EXPECT_NE(dump.out.find("Tutorial\n"), std::string::npos) << "the other writes were kept";
  EXPECT_EQ(dump.out.find("LEVEL01"), std::string::npos) << dump.out;
  EXPECT_EQ(dump.out.find("StarsOfLevelNo1"), std::string::npos) << dump.out;
}

TEST_F(ExecutableTest, WindowedRunSavesTheFrameAskedFor) {
  std::filesystem::path shot = dataDir / "shot.png";
  // The picture is due at 0.2 s and the run stops at 0.5 s, so the frame is reached before the
  // end.
  RunResult r = run("--scene Scene01 --windowed 320x180 --screenshot '" + shot.string() +
                    "' --at 0.2 --seconds 0.5 --data-dir '" + dataDir.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  // Fatal on purpose, since file_size throws when the file is missing.
  ASSERT_TRUE(std::filesystem::exists(shot)) << r.out;
  EXPECT_GT(std::filesystem::file_size(shot), 1000u) << "a drawn frame, not an empty image";
}

TEST_F(ExecutableTest, AScreenshotRunWithNoStopGivenEndsOnceThePictureIsWritten) {
  std::filesystem::path shot = dataDir / "shot.png";
  // Offscreen nobody can close the window; should the run not end by itself, the guard ends it
  // and the status is timeout's.
  RunResult r = run("--level 1 --windowed 320x180 --screenshot '" + shot.string() +
                        "' --at 0.5 --report - --data-dir '" + dataDir.string() + "'",
                    "timeout 120 ");
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(std::filesystem::exists(shot)) << r.out;
  // Matches the start of the number only: 0.500 and 0.516 both pass, so the run may end on the
  // first frame at or just after 0.5 s, while 0.600 fails.
  EXPECT_NE(r.out.find("\"seconds\": 0.5"), std::string::npos)
      << "ends in the frame drawn: " << r.out;
}

TEST_F(ExecutableTest, ARecordedRunReplaysToTheSameRecording) {
  std::string dir = dataDir.string();
  {
    // The inner block ends the stream's life, which flushes and closes inputs.json before the
    // executable reads it.
    std::ofstream inputs(dataDir / "inputs.json");
    inputs << R"({"events": [
      {"at": 0.5, "touch": "down", "finger": 0, "x": 100, "y": 120},
      {"at": 0.6, "touch": "move", "finger": 0, "x": 140, "y": 160},
      {"at": 0.7, "touch": "up", "finger": 0, "x": 140, "y": 160},
      {"at": 0.8, "tilt": [0.3, 0.0, 0.0]},
      {"at": 0.9, "key": "back"}]})";
  }
  std::string common = "--headless --scene Scene01 --seconds 1.5 --data-dir '" + dir + "' ";
  // The first run plays the handwritten events and records them. The second plays that recording
  // and records again, so any event or time lost in writing or reading shows up as a difference
  // between the two files.
  RunResult first = run(common + "--inputs '" + dir + "/inputs.json' --record '" + dir +
                        "/first.json' --report -");
  ASSERT_EQ(first.status, 0) << first.out;
  // The replay starts from the same stored progress as the first run: a store of its own.
  std::string replayCommon =
      "--headless --scene Scene01 --seconds 1.5 --data-dir '" + dir + "/replay' ";
  RunResult second = run(replayCommon + "--inputs '" + dir + "/first.json' --record '" + dir +
                         "/second.json' --report -");
  ASSERT_EQ(second.status, 0) << second.out;
  // A file that cannot be opened reads as an empty string. Looking for the touch move in the first
  // recording keeps two missing files from passing as equal.
  auto contents = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string recorded = contents(dataDir / "first.json");
  EXPECT_NE(recorded.find("\"touch\":\"move\""), std::string::npos) << recorded;
  EXPECT_EQ(recorded, contents(dataDir / "second.json"));
  // The whole output is compared, and the two runs use different folders, so a path or a clock
  // time printed by the game would fail this.
  EXPECT_EQ(first.out, second.out) << "the same report";
}

TEST_F(ExecutableTest, ALevelIsPausedResumedAndRestartedFromAnInputFile) {
  {
    // Traced: the panel opens at 5.0 and its buttons are due at 7.0, so the press at 6.0 comes too
    // early, with the advertisement up since 5.5. The close control appears at 8.5 and is pressed
    // at 9.0, and the resume at 9.5 then works. The second panel opens at 11.0, has its buttons at
    // 13.0 and is restarted from at 13.2. Moving one event means working out these gaps again.
    std::ofstream inputs(dataDir / "session.json");
    // The first pause shows an advertisement (0.5 s after the panel), whose close control
    // appears 3 s later; the second pause is within the advertisements' cap. The pause panel's
    // buttons appear 2 s after it opens.
    inputs << R"({"events": [
      {"at": 5.0, "press": "PauseButton"},
      {"at": 6.0, "press": "PausePanel/Buttons/ResumeButton"},
      {"at": 9.0, "press": "HouseAdvertisementClose"},
      {"at": 9.5, "press": "PausePanel/Buttons/ResumeButton"},
      {"at": 10.0, "call": "ToogleAccelerate", "arg": true},
      {"at": 10.5, "call": "ToogleAccelerate", "arg": false},
      {"at": 11.0, "press": "PauseButton"},
      {"at": 13.2, "press": "PausePanel/Buttons/RestartButton"}]})";
  }
  // A returning player's: a new player sees no advertisement before finishing a first level.
  RunResult r =
      run("--headless --level 1 --set LEVEL01=1 --inputs '" + (dataDir / "session.json").string() +
          "' --until-end --seconds 15 --report - --data-dir '" + dataDir.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  // The 15.000 s cover the whole run, not the time since the restart at 13.2, and the level is
  // still running when the cap ends it.
  EXPECT_NE(r.out.find("{\"scene\": \"Scene01\", \"level\": 1, \"outcome\": \"running\", "
                       "\"stars\": 3, \"crashes\": 0, \"seconds\": 15.000"),
            std::string::npos)
      << r.out;
  std::ifstream analytics(dataDir / "analytics.jsonl");
  int starts = 0;
  // The analytics file holds one JSON event a line. The comparison adds 1 for each line that
  // starts level 1: one when the level opens and one for the restart.
  for (std::string line; std::getline(analytics, line);) {
    starts += line.find("\"event\": \"level_start_v72\", \"params\": {\"level_index\": 1}") !=
              std::string::npos;
  }
  EXPECT_EQ(starts, 2) << "the restart starts the level again";
  EXPECT_NE(r.out.find("advertising: showing video"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, AMalformedInputFileEndsTheRunWithOneLine) {
  {
    std::ofstream inputs(dataDir / "bad.json");
    inputs << R"({"events": [{"at": 1, "call": "NoSuchOperation"}]})";
  }
  RunResult r = run("--headless --scene Scene01 --seconds 1 --data-dir '" + dataDir.string() +
                    "' --inputs '" + (dataDir / "bad.json").string() + "'");
  EXPECT_EQ(r.status, 2);
  // The operation's name is quoted back, so whoever wrote the input file can find the bad event.
  EXPECT_NE(r.out.find("no operation \"NoSuchOperation\" of the level controller"),
            std::string::npos)
      << r.out;
}

// Whatever a scene or input file names, the run ends with one line and status 2.
TEST_F(ExecutableTest, HostileFilesAndNamesEndTheRunWithOneLine) {
  std::string dir = dataDir.string();
  // The target is relative to the link's own folder, so the link points at itself and opening it
  // fails.
  std::filesystem::create_symlink("loop.json", dataDir / "loop.json");
  {
    // 1e400 is valid JSON but beyond the largest double, about 1.8e308.
    std::ofstream scene(dataDir / "bad.json");
    scene << R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})";
  }
  // Scenes are named without ".json": "loop" and "bad" stand for the two files made above. 300
  // letters is longer than the 255 bytes common Linux file systems allow in a name, and /dev/zero
  // never ends, so it has to be turned down before it is read.
  const std::pair<std::string, std::string> cases[] = {
      {"--scene '" + std::string(300, 's') + "'", "unknown scene"},
      {"--scene '" + dir + "/loop'", "unknown scene"},
      {"--scene '" + dir + "/bad'", "number overflow parsing '1e400'"},
      {"--scene Scene01 --inputs /dev/zero", "/dev/zero': it is not a regular file"},
      {"--scene Scene01 --inputs '" + dir + "'", "it is a folder, not a file"},
  };
  for (const auto& [arguments, says] : cases) {
    // A run that hangs on one of these inputs is ended after 60 s with status 124, which fails the
    // check for 2.
    RunResult r =
        run("--headless --seconds 1 --data-dir '" + dir + "' " + arguments, "timeout 60 ");
    EXPECT_EQ(r.status, 2) << arguments << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << arguments << ": " << r.out;
    EXPECT_NE(r.out.find(says), std::string::npos) << arguments << ": " << r.out;
  }
}

TEST_F(ExecutableTest, TheMenuOpensInAWindow) {
  // Neither a scene nor a level is named, so the game opens where a plain start does.
  RunResult r = run("--windowed 320x180 --seconds 0.3 --data-dir '" + dataDir.string() + "'",
                    executable_run::kOffscreen);
  EXPECT_EQ(r.status, 0) << r.out;
}

struct Refusal {
  const char* arguments;
  // The whole expected output without its final newline, which the test adds.
  const char* line;
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, ExitsWithStatusTwoAndOneLine) {
  RunResult r = run(GetParam().arguments);
  EXPECT_EQ(r.status, 2);
  // Equality, not a search: one extra line on either stream fails the case.
  EXPECT_EQ(r.out, std::string(GetParam().line) + "\n");
}

// Cases are numbered by position in the test names, so a new one in the middle renames those after
// it. 46 is the first level past the last one, 45.
INSTANTIATE_TEST_SUITE_P(
    BadRuns, RefusalTest,
    ::testing::Values(
        Refusal{"--no-such-flag", "tight-spot: unknown argument '--no-such-flag' (see --help)"},
        Refusal{"--headless --scene Nowhere", "tight-spot: unknown scene 'Nowhere'"},
        Refusal{"--headless --level 2 --seconds 1 --data-dir /tmp/tight-spot-locked-test",
                "tight-spot: level 2 is locked"},
        Refusal{"--headless --level 46", "tight-spot: --level needs a level from 1 to 45, not 46"},
        Refusal{"--headless --screenshot a.png --at 1",
                "tight-spot: --screenshot needs a window; leave out --headless"}));

// Storage that cannot be written does not stop the game: the store says once why, the level is
// played from memory, and the analytics warn once however many events there are.
TEST(StorageTest, AFolderThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn) {
  // Folders cannot be created under /proc even by root, so the failure is the same whoever runs
  // the suite.
  RunResult r = run("--headless --level 1 --seconds 2 --report - --data-dir /proc/forbidden");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"level\": 1,"), std::string::npos) << r.out;
  auto count = [&](const std::string& text) {
    std::size_t found = 0;
    for (std::size_t at = r.out.find(text); at != std::string::npos;
         at = r.out.find(text, at + 1)) {
      ++found;
    }
    return found;
  };
  // The text stops before the system's own reason, whose wording may vary.
  EXPECT_EQ(count("progress store: cannot save to /proc/forbidden/progress.db (the data folder "
                  "cannot be created: "),
            1u)
      << r.out;
  // No warning at all passes too; only a repeated one fails.
  EXPECT_LE(count("analytics: could not append"), 1u) << r.out;
}

TEST(VersionTest, PrintsTheVersion) {
  RunResult r = run("--version");
  EXPECT_EQ(r.status, 0);
  // rfind from position 0 can match only at the very start, so this is a prefix test that leaves
  // the version number open.
  EXPECT_EQ(r.out.rfind("tight-spot ", 0), 0u) << r.out;
}

}  // namespace
