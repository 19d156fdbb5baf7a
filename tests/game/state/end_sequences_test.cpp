/*
 * Follows a level from the moment it is won or lost to its last panel. A test builds a level,
 * waits until the controls appear, raises General::gameOver or General::levelComplete and runs
 * frames, while it watches the scene, the store, the analytics lines and the advertisement. Two
 * clocks matter here: banners run on real time and go on in a frozen game, while the praise and
 * the wait for the advertisement run on game time. The tests tell them apart by setting the time
 * scale to 0 and back to 1.
 */
#include <string>
#include <vector>

#include "level_fixture.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace game {
namespace {

using platform::Progress;

class EndSequenceTest : public LevelFixture {
 protected:
  // A level past its opening flight, driving.
  void drive(int levelIndex, std::string levelBeingPlayed) {
    // The index counts from 0 and the text from 1, so every call passes a pair such as 6 and "7".
    build(levelIndex, std::move(levelBeingPlayed));
    frame();
    // The controls appear when the opening flight is over, so on return the level can be won or
    // lost.
    gameSecondsUntil([&] { return active(general->mainControls); });
  }
};

TEST_F(EndSequenceTest, GameOverShowsTheBannerInRealTimeThenThePanelThenAsksForAnAdvertisement) {
  returningPlayer();
  drive(1, "2");
  // The flag is only noticed when a frame runs, so the checks come after one.
  General::gameOver = true;
  frame();
  EXPECT_EQ(general->levelEnd(), LevelEnd::gameOver);
  EXPECT_TRUE(General::soundsOff);
  EXPECT_FALSE(active(general->CrashInfo));
  EXPECT_FALSE(active(general->mainControls));
  EXPECT_TRUE(active(general->crashedImage));
  EXPECT_FALSE(wheel->enabled());
  EXPECT_FALSE(wheelBackdrop->enabled());
  EXPECT_FALSE(driving->enabled());
  EXPECT_TRUE(crashSwing->enabled());
  EXPECT_FALSE(active(general->tutorialPanel));

  // The banner's half second is real time: it runs on in a frozen game.
  platform::Time::setTimeScale(0);
  // Measured with game time standing still, and allowed to be off by one frame.
  double banner = realSecondsUntil([&] { return active(general->gameoverPanel); });
  EXPECT_NEAR(banner, General::kBannerRealSeconds, kFrame);
  EXPECT_FALSE(active(general->crashedImage));

  // The advertisement waits for game time.
  frames(120);
  // 120 frames at a time scale of 0 add no game time, so the advertisement's delay has not begun
  // to run down. It is measured from the line that sets the scale back to 1.
  EXPECT_FALSE(platform::Advertising::isShowing());
  platform::Time::setTimeScale(1);
  double advert = gameSecondsUntil([] { return platform::Advertising::isShowing(); });
  EXPECT_NEAR(advert, General::kAdvertisementDelaySeconds, kFrame);
}

TEST_F(EndSequenceTest,
       CompletingLevelOneStoresItsKeyAfterTwoGameSecondsAndThePanelHalfARealSecondLater) {
  drive(0, "1");
  General::levelComplete = true;
  frame();
  EXPECT_EQ(general->levelEnd(), LevelEnd::levelComplete);
  EXPECT_TRUE(active(platform::Ref<platform::SceneObject>(&praise->sceneObject())));
  EXPECT_FALSE(praise->text().empty());
  EXPECT_TRUE(general->clap_sound->isPlaying());

  // The stages come in a fixed order: praise for kPraiseSeconds of game time, then the key is
  // stored and the success banner replaces the praise, then the panel, then the advertisement.
  double stored = gameSecondsUntil([] { return Progress::hasKey("LEVEL01"); });
  EXPECT_NEAR(stored, General::kPraiseSeconds, kFrame);
  EXPECT_EQ(Progress::getInt("LEVEL01"), 1);
  EXPECT_FALSE(Progress::hasKey("LEVEL02"));
  EXPECT_FALSE(praise->sceneObject().activeSelf());
  EXPECT_TRUE(active(general->successImage));
  EXPECT_FALSE(active(general->mainControls));

  platform::Time::setTimeScale(0);
  double panel = realSecondsUntil([&] { return active(general->completePanel); });
  EXPECT_NEAR(panel, General::kBannerRealSeconds, kFrame);
  EXPECT_FALSE(active(general->successImage));

  platform::Time::setTimeScale(1);
  double advert = gameSecondsUntil([] { return platform::Advertising::isShowing(); });
  EXPECT_NEAR(advert, General::kAdvertisementDelaySeconds, kFrame);
  EXPECT_FALSE(driving->enabled()) << "the driving camera is switched off after the advertisement";
}

// A kill between separate writes would leave a completed level without its stars, or stars
// without their total: the result is one write.
TEST_F(EndSequenceTest, TheCompletionKeyTheRatingAndTheTotalAreStoredAtOneMoment) {
  // The total starts at 4 and the level before has a star of its own. Level 7 has none yet, so its
  // 2 stars make the total 6, and the star of level 6 is not counted again.
  Progress::setInt("PlayerStarAmount", 4);
  Progress::setInt(keys::starKey(6), 1);
  drive(6, "7");
  // What the store holds at the moment the line claiming the stars are stored is written.
  std::vector<int> heldWhenLogged;
  // The sink runs while the line is being written, so it sees the store as it is at that moment
  // and not at the end of the frame. If the line never comes, the vector stays empty and the
  // comparison fails.
  platform::Log::setSink([&](const platform::LogLine& line) {
    if (line.text == "Level stars stored under key StarsOfLevelNo7") {
      heldWhenLogged = {Progress::getInt("LEVEL07"), Progress::getInt(keys::starKey(7)),
                        Progress::getInt("PlayerStarAmount")};
    }
  });
  general->CurrentStars = 2;
  General::levelComplete = true;
  gameSecondsUntil([] { return Progress::hasKey("LEVEL07"); });
  // The sink holds a reference to the local vector, so it is taken out before the vector goes
  // away.
  platform::Log::setSink(nullptr);
  EXPECT_EQ(Progress::getInt(keys::starKey(7)), 2);
  EXPECT_EQ(Progress::getInt("PlayerStarAmount"), 6);
  EXPECT_EQ(heldWhenLogged, (std::vector<int>{1, 2, 6})) << "the line follows the commit";
}

TEST_F(EndSequenceTest, TheLastLevelWritesNoCompletionKey) {
  drive(44, "45");
  General::levelComplete = true;
  gameSecondsUntil([&] { return active(general->completePanel); });
  // Every number up to 45 is tried, so a key written under a neighbouring number would be found as
  // well. The completion is still reported to analytics, with index 45.
  for (int level = 1; level <= 45; ++level) {
    EXPECT_FALSE(Progress::hasKey(keys::completionKey(level))) << level;
  }
  EXPECT_NE(platform::Analytics::lines().back().find(R"("level_index": 45)"), std::string::npos);
}

TEST_F(EndSequenceTest, RatingLevelsSkipTheAdvertisement) {
  drive(3, "4");
  platform::SceneObject& layout = engine.createObject("Level4");
  // The level is recognised by an object that carries this tag, so the object has to exist before
  // the flag is raised.
  layout.setTag(std::string(General::kRatingLevelTag));
  General::levelComplete = true;
  gameSecondsUntil([&] { return active(general->completePanel); });
  frames(180);
  EXPECT_TRUE(platform::Log::contains("This is a Raing Unlock Ad Stage"));
  EXPECT_FALSE(platform::Advertising::isShowing());
  // The driving camera is switched off only after an advertisement, so here it stays on.
  EXPECT_TRUE(driving->enabled());
}

// A loss outranks a win raised in the same frame, and nothing of the win may follow: no panel, no
// key and no event.
TEST_F(EndSequenceTest, BothFlagsInOneFrameLoseTheLevel) {
  drive(0, "1");
  General::gameOver = true;
  General::levelComplete = true;
  frame();
  EXPECT_EQ(general->levelEnd(), LevelEnd::gameOver);
  frames(300);
  EXPECT_TRUE(active(general->gameoverPanel));
  EXPECT_FALSE(active(general->completePanel));
  EXPECT_FALSE(Progress::hasKey("LEVEL01"));
  EXPECT_EQ(platform::Analytics::lines().size(), 1u) << "no completion event";
}

// The first end is final. The 300 frames give a second sequence time to show itself if one had
// started.
TEST_F(EndSequenceTest, AFlagRaisedAfterTheEndStartsNothing) {
  drive(0, "1");
  General::levelComplete = true;
  frame();
  General::gameOver = true;
  frames(300);
  EXPECT_EQ(general->levelEnd(), LevelEnd::levelComplete);
  EXPECT_FALSE(active(general->gameoverPanel));
  EXPECT_FALSE(active(general->crashedImage));
  EXPECT_FALSE(crashSwing->enabled());
  EXPECT_TRUE(active(general->completePanel));
}

TEST_F(EndSequenceTest, CompletionReportsTheFailuresSinceTheLastCompletionAndClearsThem) {
  drive(0, "1");
  registry->deathCount = 2;
  General::levelComplete = true;
  frame();
  const std::string& line = platform::Analytics::lines().back();
  EXPECT_NE(line.find(R"("event": "level_complete_v72")"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("level_failed_v72": 2)"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("level_index": 1)"), std::string::npos) << line;
  // The count is reported in the frame that sees the flag but cleared only when the praise is
  // over. The opening flight takes 4 seconds, so the clearing is due kPraiseSeconds after that,
  // with three frames allowed for the steps between.
  gameSecondsUntil([&] { return registry->deathCount == 0; });
  EXPECT_NEAR(gameTime(), 4 + General::kPraiseSeconds, 3 * kFrame);
}

// One completion of level 1, on a fresh engine, with the praise drawn from `seed`.
struct PraisedLevel : EndSequenceTest {
  // The fixture is used here as a plain object, outside TEST_F, and GoogleTest's TestBody is pure
  // virtual, so it needs a body before an object can be made.
  void TestBody() override {}
  void complete(unsigned seed) {
    drive(0, "1");
    // Seeded after the opening flight and right before the flag, so that nothing drawn earlier
    // shifts the draw of the praise.
    platform::Random::setSeed(seed);
    General::levelComplete = true;
    frame();
  }
  const platform::Text& praiseText() const { return *praise; }
};

TEST(PraiseTest, EachOfTheFourTextsComesWithItsColourAndAllAreDrawn) {
  struct Praise {
    const char* text;
    platform::Color color;
  };
  const Praise praises[] = {{"Good Job!", {255 / 255.f, 145 / 255.f, 0, 1}},
                            {"Excellent!", {47 / 255.f, 193 / 255.f, 193 / 255.f, 1}},
                            {"Well Done!", {47 / 255.f, 221 / 255.f, 115 / 255.f, 1}},
                            {"Super!", {255 / 255.f, 100 / 255.f, 162 / 255.f, 1}}};
  int seen[4] = {};
  // With four equally likely texts, 80 completions give about 20 of each, so asking for more than
  // 5 leaves wide room. The seeds are fixed, so the counts are the same in every run.
  const unsigned completions = 80;
  for (unsigned seed = 0; seed < completions; ++seed) {
    PraisedLevel level;
    level.complete(seed);
    const platform::Text& text = level.praiseText();
    bool known = false;
    for (int row = 0; row < 4; ++row) {
      if (text.text() == praises[row].text) {
        known = true;
        ++seen[row];
        platform::Color c = text.color();
        EXPECT_NEAR(c.r, praises[row].color.r, 1e-6f) << text.text();
        EXPECT_NEAR(c.g, praises[row].color.g, 1e-6f) << text.text();
        EXPECT_NEAR(c.b, praises[row].color.b, 1e-6f) << text.text();
        EXPECT_EQ(c.a, 1);
      }
    }
    EXPECT_TRUE(known) << text.text();
  }
  for (int row = 0; row < 4; ++row) {
    EXPECT_GT(seen[row], 5) << praises[row].text << " is drawn with an equal chance";
  }
}

}  // namespace
}  // namespace game
