/*
 * Drives the rating prompt from the count of game starts through to its closing. A simulated start
 * runs a counter object that raises the stored count and lets the prompt decide whether to put up
 * its star question; a test then shows the prompt, chooses stars and takes one of the ways out.
 * Outcomes are read back from stored progress, the links handed to the system, the log and a tally
 * of closing events. The prompt has to be shown before a way out counts as a closing.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/promotion/game_manager_rating.h"
#include "game/promotion/rate_game.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "tests/game/promotion/promotion_fixture.h"

namespace game {
namespace {

using platform::Button;
using platform::InputField;
using platform::Progress;
using platform::SceneObject;

constexpr const char* kStoreLink = "https://tightspot.example/games/tight-spot";
constexpr const char* kFeedbackAddress = "feedback@tightspot.example";

// Undoes percent encoding so that tests can compare plain text. A percent sign and two hex digits
// become one byte, so "a%20b" gives "a b"; a percent sign with fewer than two characters after it
// is copied as it stands.
std::string percentDecoded(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The prompt as a scene would hold it: the whole prompt carrying `RateGame`, the star question
// with five star buttons (each with its filled star beneath) and the accept button, the store
// panel and the feedback form with its two text boxes.
class RateGameTest : public testing::PromotionFixture {
 protected:
  SceneObject& prompt = engine.createObject("Prompt");
  RateGame& rate = prompt.addComponent<RateGame>();
  int closings = 0;

  RateGameTest() {
    prompt.setActive(false);
    rate.link = kStoreLink;
    rate.mailTo = kFeedbackAddress;
    rate.remindRating = 3;
    rate.ParentPanel = &prompt;
    SceneObject& question = child("MainPanel", prompt);
    rate.mainPanel = &question;
    for (int i = 0; i < 5; ++i) {
      SceneObject& star = child("Star" + std::to_string(i + 1), question);
      rate.starButton.push_back(&star.addComponent<Button>());
      // The filled star is the button's first child, which filledStars relies on when it reads
      // child 0.
      child("Filled", star).setActive(false);
    }
    rate.acceptButton = &child("AcceptButton", question).addComponent<Button>();
    rate.ratingMarketPanel = &child("MarketPanel", prompt);
    SceneObject& form = child("FeedbackPanel", prompt);
    rate.feedBackPanel = &form;
    rate.userMail = &child("UserMail", form).addComponent<InputField>();
    rate.userMessage = &child("UserMessage", form).addComponent<InputField>();
    rate.userMessage->setMultiLine(true);
    rate.DLB.addListener([this] { ++closings; });
  }

  SceneObject& child(const std::string& name, SceneObject& parent) {
    return engine.createObject(name, &parent.transform());
  }

  // One start of the game: the scene's counter runs once and hands the count to the prompt.
  void startGame() {
    // The counter is tied to the prompt before the frame in which it runs. It is then destroyed,
    // so that a later start has a new counter and raises the stored count by one.
    SceneObject& counter = engine.createObject("GameManagerRating");
    counter.addComponent<GameManagerRating>().rateGame = &rate;
    engine.runFrame();
    engine.destroy(counter);
    engine.runFrame();
  }
  // The level-complete panel brings the prompt up.
  void showPrompt() {
    prompt.setActive(true);
    engine.runFrame();
  }
  // Reads the question's own flag, not whether it is visible, so it can be true while the prompt
  // around it is still hidden, as it is right after startGame.
  bool asking() const { return rate.mainPanel->activeSelf(); }
  bool accepts() const { return rate.acceptButton->interactable(); }
  int filledStars() const {
    int filled = 0;
    for (const auto& star : rate.starButton) {
      filled += star->transform().child(0)->sceneObject().activeSelf() ? 1 : 0;
    }
    return filled;
  }
  bool rated() const { return Progress::getInt(keys::kIsAppRated) == 1; }
};

// Starts 1 and 2 stay quiet; start 3 meets the reminder of 3, and RateLater moves it to 6, then 9,
// then 12, which is the value left in the store after nine starts.
TEST_F(RateGameTest, AsksFromTheThirdStartAndEachLaterMovesItThreeStartsOn) {
  std::vector<int> askedAt;
  for (int start = 1; start <= 9; ++start) {
    startGame();
    EXPECT_EQ(Progress::getInt(keys::kGameOpenCounter), start);
    if (asking()) {
      askedAt.push_back(start);
      showPrompt();
      rate.RateLater();
    }
  }
  EXPECT_EQ(askedAt, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(Progress::getInt(keys::kRemindRating), 12);
  EXPECT_TRUE(platform::Log::contains("Game open: 6, remind rating: 6, is app rated: False"));
  EXPECT_FALSE(rated());
}

TEST_F(RateGameTest, AskingStartsWithNoStarsAndTheAcceptButtonOff) {
  // The next start makes the count 6, past the reminder of 3, which shows that a count beyond the
  // reminder asks as well as one equal to it.
  Progress::setInt(keys::kGameOpenCounter, 5);
  // Two stars and an open form stand for leftovers of an earlier visit, which asking has to clear.
  rate.RateApplication(2);
  rate.feedBackPanel->setActive(true);
  startGame();
  ASSERT_TRUE(asking());
  EXPECT_EQ(rate.ratedApp, 0);
  EXPECT_EQ(filledStars(), 0);
  EXPECT_FALSE(accepts());
  EXPECT_FALSE(rate.feedBackPanel->activeSelf());
  EXPECT_FALSE(rate.ratingMarketPanel->activeSelf());
  rate.RateApplication(0);
  EXPECT_FALSE(accepts()) << "no stars chosen keeps it off";
}

TEST_F(RateGameTest, StarsFillUpToTheRatingChosen) {
  rate.RateApplication(3);
  EXPECT_EQ(filledStars(), 3);
  EXPECT_TRUE(accepts());
  rate.RateApplication(1);
  EXPECT_EQ(filledStars(), 1);
  EXPECT_TRUE(rate.starButton[0]->transform().child(0)->sceneObject().activeSelf());
  EXPECT_EQ(rate.ratedApp, 1);
}

struct RatingCase {
  int stars;
  bool toStore;
};

// Runs the same path once per star count; the cases put the border between 3, which opens the
// form, and 4, which goes to the store.
class RatingPathTest : public RateGameTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingPathTest, HighRatingsGoToTheStoreLowOnesToTheFeedbackForm) {
  // A stored count of 2 makes this start the third, the first that asks.
  Progress::setInt(keys::kGameOpenCounter, 2);
  startGame();
  showPrompt();
  rate.RateApplication(GetParam().stars);
  rate.AcceptRating();
  engine.runFrame();
  if (GetParam().toStore) {
    EXPECT_FALSE(prompt.activeSelf());
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened().front(), kStoreLink);
    EXPECT_TRUE(rated());
    EXPECT_EQ(closings, 1);
  } else {
    // The form sits inside the prompt, so the prompt stays up and no closing is reported yet.
    EXPECT_TRUE(prompt.activeSelf());
    EXPECT_FALSE(asking());
    EXPECT_TRUE(rate.feedBackPanel->activeSelf());
    EXPECT_TRUE(opened().empty());
    EXPECT_FALSE(rated());
    EXPECT_EQ(closings, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Stars, RatingPathTest,
                         ::testing::Values(RatingCase{1, false}, RatingCase{2, false},
                                           RatingCase{3, false}, RatingCase{4, true},
                                           RatingCase{5, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.stars) + "Stars";
                         });

TEST_F(RateGameTest, OnceRatedThePromptNeverAsksAgain) {
  // Counts 11, 12 and 13 are all past the reminder, which stays at 3, so the stored rated mark is
  // what keeps the question away.
  Progress::setInt(keys::kGameOpenCounter, 10);
  showPrompt();
  rate.RateApplication(5);
  rate.AcceptRating();
  ASSERT_TRUE(rated());
  for (int i = 0; i < 3; ++i) {
    startGame();
    EXPECT_FALSE(asking());
  }
  EXPECT_TRUE(platform::Log::contains("Game open: 13, remind rating: 3, is app rated: True"));
}

TEST_F(RateGameTest, OnlyOpeningTheStorePageMarksTheGameRated) {
  showPrompt();
  rate.RateLater();
  showPrompt();
  rate.CloseWindow(true);
  showPrompt();
  rate.ratedApp = 2;
  rate.SendMail();
  EXPECT_FALSE(rated());

  // A store link the system refuses leaves the game unrated, so the prompt may ask again.
  rate.link = "javascript:alert(1)";
  showPrompt();
  rate.ratedApp = 5;
  // Five stars lead to the store, but the mark depends on the link really opening.
  rate.AcceptRating();
  EXPECT_FALSE(rated());
  EXPECT_TRUE(platform::Log::contains(
      "RateGame on Prompt: the store link could not be opened; the game is not marked rated"));

  rate.link = kStoreLink;
  rate.RateMarket();
  EXPECT_TRUE(rated());
}

TEST_F(RateGameTest, EveryWayOfClosingLetsTheLevelGoOnExactlyOnce) {
  using Close = void (*)(RateGame&);
  const std::vector<std::pair<const char*, Close>> ways = {
      {"close", [](RateGame& r) { r.CloseWindow(false); }},
      {"later", [](RateGame& r) { r.RateLater(); }},
      {"store", [](RateGame& r) { r.ShowRateMarket(); }},
      {"mail", [](RateGame& r) { r.SendMail(); }},
  };
  for (const auto& [name, close] : ways) {
    closings = 0;
    showPrompt();
    close(rate);
    // A second close after the first must report nothing more, so the tally stays at 1 whichever
    // way came first.
    rate.CloseWindow(false);
    engine.runFrame();
    EXPECT_EQ(closings, 1) << name;
  }
  closings = 0;
  // The prompt is already hidden here; neither another close nor a new start may be reported as a
  // closing.
  rate.CloseWindow(false);
  startGame();
  EXPECT_EQ(closings, 0) << "a prompt that never showed closes nothing";
}

TEST_F(RateGameTest, FeedbackGoesToTheMailApplicationEncoded) {
  showPrompt();
  rate.RateApplication(2);
  rate.AcceptRating();
  rate.userMail->setText("player@home.example");
  rate.userMessage->setText("The third barrier\nis too fast & too early?");
  rate.SendMail();
  ASSERT_EQ(opened().size(), 1u);
  const std::string& mail = opened().front();
  const std::string head = std::string("mailto:") + kFeedbackAddress + "?subject=";
  // Searching backwards from position 0 matches at the very start or not at all, which makes this
  // a prefix test.
  ASSERT_EQ(mail.rfind(head, 0), 0u) << mail;
  // An ampersand typed by the player is encoded, so the first raw "&body=" is the link's own
  // separator; its 6 characters are skipped below.
  std::size_t bodyAt = mail.find("&body=");
  ASSERT_NE(bodyAt, std::string::npos);
  EXPECT_EQ(percentDecoded(mail.substr(head.size(), bodyAt - head.size())),
            "Feedback Mail (player@home.example)");
  std::string body = percentDecoded(mail.substr(bodyAt + 6));
  std::string expected =
      "----------------------------------------------------------\n"
      "Application Build Version: " TIGHT_SPOT_VERSION
      "\nUser Rate: 2\n"
      "----------------------------------------------------------\n\n"
      "Feedback Message:\n"
      "----------------------------------------------------------\n"
      "The third barrier\nis too fast & too early?\n"
      "----------------------------------------------------------\n";
  // The link carries line breaks as carriage return plus line feed, while FeedbackBody and the log
  // keep the bare line feed, so the expected text is converted for the comparison with the mail
  // alone.
  std::string crlf;
  for (char c : expected) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  EXPECT_EQ(body, crlf);
  EXPECT_EQ(rate.FeedbackBody(), expected);
  EXPECT_TRUE(platform::Log::contains("Mail send:\n" + expected));
  EXPECT_FALSE(prompt.activeSelf());
}

TEST_F(RateGameTest, TypedTextCannotAddRecipientsOrFieldsToTheMail) {
  showPrompt();
  rate.userMail->setText("me@x.example)&cc=all@victims.example&bcc=more@victims.example");
  rate.userMessage->setText("hi&to=other@victims.example?subject=spam#frag");
  rate.SendMail();
  ASSERT_EQ(opened().size(), 1u);
  const std::string& mail = opened().front();
  // The link's own question mark before the subject and ampersand before the body are the only
  // ones allowed; typed ones must arrive encoded.
  EXPECT_EQ(std::count(mail.begin(), mail.end(), '?'), 1) << mail;
  EXPECT_EQ(std::count(mail.begin(), mail.end(), '&'), 1) << mail;
  EXPECT_EQ(mail.find('#'), std::string::npos);
  // Searching for "cc=" covers "bcc=" too, as it ends in the same letters; with the equals sign
  // encoded, neither is found.
  EXPECT_EQ(mail.find("cc="), std::string::npos);
}

TEST_F(RateGameTest, AFeedbackAddressThatIsNotPlainSendsNothingButStillCloses) {
  for (const char* address :
       {"feedback@tightspot.example?cc=all@victims.example", "a@b.example&body=x", "", "nobody",
        "two@at@tightspot.example", "space @tightspot.example", "feedback@tightspot.example\n"}) {
    rate.mailTo = address;
    // The tally starts afresh for each address, while the list of opened links is not cleared
    // here, so one mail sent would fail the later rounds too.
    closings = 0;
    showPrompt();
    rate.SendMail();
    EXPECT_TRUE(opened().empty()) << address;
    EXPECT_EQ(closings, 1) << address;
  }
  EXPECT_TRUE(
      platform::Log::contains("RateGame on Prompt: mailTo 'nobody' is not a plain mail "
                              "address; no feedback mail is sent"));
}

}  // namespace
}  // namespace game
