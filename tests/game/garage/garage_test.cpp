// The garage's own rules: the start-up display, browsing round the three cars, the lock and
// buttons of each car, unlocking at the star thresholds, and choosing a car.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/garage/unlock_display.h"
#include "tests/game/garage/garage_fixture.h"

namespace game {
namespace {

using Cars = std::vector<std::string>;

// One start of the garage. The stored name changes only where it was missing or names no car; both
// end as the Vantor.
struct StartCase {
  const char* stored;  // nullptr: nothing stored
  const char* shown;
  const char* storedAfter;
};

// The parameter's car name goes into the store before build(), since the garage picks the car to
// show as it is made.
class GarageStartTest : public GarageFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GarageStartTest, ShowsTheStoredCarAndAimsTheCameraAtIt) {
  const StartCase& c = GetParam();
  if (c.stored) {
    setChosen(c.stored);
  }
  build();
  EXPECT_EQ(activeCars(), Cars{c.shown});
  EXPECT_EQ(shownCar(), c.shown);
  EXPECT_EQ(select->CurrentCar, c.shown) << "the car's own enable notification named it";
  EXPECT_EQ(chosen(), c.storedAfter);
  EXPECT_TRUE(selectedLabel->activeSelf());
  // Snapped onto the orbit round what it circles.
  platform::Vec3 offset = orbit->transform().position() - orbit->target->position();
  // The camera sits 5.6 and 1 away along two directions at right angles: 31.36 + 1 = 32.36, whose
  // root is about 5.69. Only the length is checked, so the heading may be anything, but a camera
  // still on its way would miss the tolerance of 0.001.
  EXPECT_NEAR(offset.length(), std::sqrt(5.6f * 5.6f + 1), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(StoredChoices, GarageStartTest,
                         ::testing::Values(StartCase{nullptr, "Vantor", "Vantor"},
                                           StartCase{"Vantor", "Vantor", "Vantor"},
                                           StartCase{"Jeep", "Jeep", "Jeep"},
                                           StartCase{"Mustang", "Mustang", "Mustang"},
                                           StartCase{"Lorry", "Vantor", "Vantor"}),
                         [](const auto& info) {
                           // A null name must not reach std::string, and GoogleTest needs a
                           // distinct name for each case.
                           return std::string(info.param.stored ? info.param.stored : "Nothing");
                         });

using GarageTest = GarageFixture;

// The other cars are circled directly; the Mustang has its own point to circle, and browsing has
// to recognise that point as the Mustang.
TEST_F(GarageTest, TheMustangIsCircledThroughItsCameraPoint) {
  setChosen("Mustang");
  build();
  EXPECT_EQ(orbit->target.get(), &mustangPoint->transform());
}

// The first loop ends on the Vantor, where the second one starts, so both directions are checked
// from the same car.
TEST_F(GarageTest, BrowsingGoesRoundTheThreeCarsBothWays) {
  build();
  for (const char* expected : {"Jeep", "Mustang", "Vantor"}) {
    change->NextCar();
    EXPECT_EQ(shownCar(), expected);
    EXPECT_EQ(activeCars(), Cars{expected});
    EXPECT_EQ(select->CurrentCar, expected);
  }
  // Looked for after the forward round, which has left the Mustang once on its way to the Vantor.
  EXPECT_TRUE(platform::Log::contains(ChangeCar::kDisablingMustangLine));
  for (const char* expected : {"Mustang", "Jeep", "Vantor"}) {
    change->PreviousCar();
    EXPECT_EQ(shownCar(), expected);
    EXPECT_EQ(activeCars(), Cars{expected});
  }
}

TEST_F(GarageTest, BrowsingPutsTheUnlockDisplayAwayAndSnapsTheCamera) {
  build();
  // Fire and stand animation are switched on by hand, as an unlock leaves them, so the test needs
  // no stars and no purchase.
  unlockFire->setActive(true);
  standAnimator->setEnabled(true);
  change->NextCar();
  EXPECT_FALSE(unlockFire->activeSelf());
  EXPECT_FALSE(standAnimator->enabled());
  platform::Vec3 offset = orbit->transform().position() - jeep->transform().position();
  EXPECT_NEAR(offset.length(), std::sqrt(5.6f * 5.6f + 1), 1e-3f);
}

// Browsing works out the car on show from what the camera circles. The step from the Vantor to the
// Mustang still works, as the Vantor is known; the step after it starts from a point without the
// tag, matches no car and leaves the Mustang standing.
TEST_F(GarageTest, ATargetThatNamesNoCarChangesNoCar) {
  build();
  mustangPoint->setTag("Untagged");
  change->PreviousCar();  // to the Mustang, circled through its untagged point
  ASSERT_EQ(activeCars(), Cars{"Mustang"});
  change->NextCar();
  EXPECT_EQ(activeCars(), Cars{"Mustang"});
}

TEST_F(GarageTest, TheChosenCarShowsItsLabelAndAnOwnedOtherCarItsSelectButton) {
  platform::Progress::setInt(CustomPlayerPrefs::JeepBuyPref(), 1);
  build();
  change->NextCar();  // the owned Jeep
  EXPECT_FALSE(selectedLabel->activeSelf());
  EXPECT_TRUE(selectButton->activeSelf());
  EXPECT_FALSE(buyButton->activeSelf());
  EXPECT_FALSE(lockPanel->activeSelf());
  // The buttons are set when the car is shown and looked at again on each frame, so the select
  // button must survive an update too.
  engine.runFrame(kFrame);
  EXPECT_TRUE(selectButton->activeSelf());

  select->SelectCurrentCar();
  EXPECT_EQ(chosen(), "Jeep");
  EXPECT_TRUE(selectedLabel->activeSelf());
  // Going away and back makes the garage work out the label afresh from the stored choice, instead
  // of keeping what SelectCurrentCar() switched on.
  change->PreviousCar();
  change->NextCar();  // back to the Jeep, now the chosen car
  EXPECT_TRUE(selectedLabel->activeSelf());
}

// The select button is checked only after a frame, because it is the update that keeps it hidden
// while the unlock button is active.
TEST_F(GarageTest, ALockedCarShowsItsLockAndCannotBeChosen) {
  build();
  change->NextCar();  // the Jeep, not owned
  EXPECT_TRUE(lockPanel->activeSelf());
  EXPECT_TRUE(buyButton->activeSelf());
  engine.runFrame(kFrame);
  EXPECT_FALSE(selectButton->activeSelf()) << "the unlock button keeps the select button hidden";
  change->NextCar();  // the Mustang, not owned either
  engine.runFrame(kFrame);
  EXPECT_FALSE(selectButton->activeSelf());
  EXPECT_EQ(chosen(), "Vantor");
}

// Any value but 1 counts as not owned, so the Jeep's 2 leaves it locked. The flags are filled in
// build(); storing ownership afterwards would not reach them.
TEST_F(GarageTest, OwnershipIsReadWhenTheGarageIsMade) {
  platform::Progress::setInt(CustomPlayerPrefs::MustangBuyPref(), 1);
  platform::Progress::setInt(CustomPlayerPrefs::JeepBuyPref(), 2);  // only 1 means owned
  build();
  EXPECT_FALSE(bought->jeepOwned());
  EXPECT_TRUE(bought->mustangOwned());
  // Both panels are switched on by hand so that the call with an unknown name has something to
  // hide and something to leave alone.
  carInfo->setActive(true);
  lockPanel->setActive(true);
  bought->CheckIfBought("Lorry");
  EXPECT_FALSE(carInfo->activeSelf()) << "the information panel goes for any name";
  EXPECT_TRUE(lockPanel->activeSelf()) << "an unknown name changes nothing else";
}

// The ownership key is spelled out so that a changed key name, which would lose players their
// cars, fails here. The message is compared only when the car stays locked.
struct UnlockCase {
  const char* car;
  int stars;
  bool unlocks;
  const char* ownershipKey;
  const char* message;
};

class UnlockTest : public GarageFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, UnlocksAtTheThresholdOrTellsTheStarsMissing) {
  const UnlockCase& c = GetParam();
  setStars(c.stars);
  build();
  // From the Vantor the Jeep is one step forward and the Mustang one step back. The std::string
  // makes this compare the text and not two pointers.
  c.car == std::string("Jeep") ? change->NextCar() : change->PreviousCar();
  ASSERT_EQ(select->CurrentCar, c.car);
  select->CheckLockedCarInfo();

  EXPECT_EQ(platform::Progress::getInt(CustomPlayerPrefs::PlayerStarAmount()), c.stars)
      << "unlocking spends no stars";
  if (c.unlocks) {
    EXPECT_EQ(platform::Progress::getInt(c.ownershipKey), 1);
    EXPECT_EQ(chosen(), c.car) << "the unlocked car is chosen at once";
    EXPECT_TRUE(selectedLabel->activeSelf());
    EXPECT_FALSE(lockPanel->activeSelf());
    EXPECT_FALSE(buyButton->activeSelf());
    EXPECT_FALSE(gui->activeSelf());
    EXPECT_TRUE(unlockFire->activeSelf());
    EXPECT_TRUE(standAnimator->enabled());
    EXPECT_EQ(standAnimator->currentState(), SelectCar::kUnlockState);
    EXPECT_EQ(spinSource->clip(), spinClip);
    EXPECT_TRUE(spinSource->isPlaying());
    EXPECT_FALSE(carInfo->activeSelf());
  } else {
    // A refused unlock must not write the key at all, not even as 0.
    EXPECT_FALSE(platform::Progress::hasKey(c.ownershipKey));
    EXPECT_EQ(chosen(), "Vantor");
    EXPECT_TRUE(carInfo->activeSelf());
    EXPECT_EQ(infoText->text(), c.message);
    EXPECT_TRUE(lockPanel->activeSelf());
    EXPECT_TRUE(gui->activeSelf());
  }
}

// The thresholds are 40 for the Jeep and 80 for the Mustang, tested on both sides at 39 and 40, 79
// and 80. The message holds the difference: 80 - 68 = 12. The 135 shows that more than enough also
// unlocks.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, UnlockTest,
    ::testing::Values(UnlockCase{"Jeep", 0, false, "JeepBuyPref", "Need 40 MORE"},
                      UnlockCase{"Jeep", 39, false, "JeepBuyPref", "Need 1 MORE"},
                      UnlockCase{"Jeep", 40, true, "JeepBuyPref", ""},
                      UnlockCase{"Mustang", 0, false, "MustangBuyPref", "Need 80 MORE"},
                      UnlockCase{"Mustang", 68, false, "MustangBuyPref", "Need 12 MORE"},
                      UnlockCase{"Mustang", 79, false, "MustangBuyPref", "Need 1 MORE"},
                      UnlockCase{"Mustang", 80, true, "MustangBuyPref", ""},
                      UnlockCase{"Mustang", 135, true, "MustangBuyPref", ""}),
    [](const auto& info) {
      return std::string(info.param.car) + std::to_string(info.param.stars);
    });

// 100 stars is above both thresholds, so it is the car and not a lack of stars that stops the
// unlock.
TEST_F(GarageTest, TheUnlockButtonDoesNothingForTheVantor) {
  setStars(100);
  build();
  select->CheckLockedCarInfo();
  EXPECT_FALSE(carInfo->activeSelf());
  EXPECT_TRUE(gui->activeSelf());
  EXPECT_FALSE(unlockFire->activeSelf());
  EXPECT_EQ(select->CalculateNeededStars("Vantor"), SelectCar::kNotForUnlock);
}

TEST_F(GarageTest, AnUnlockWithoutItsSoundSourceIsSilentButComplete) {
  setStars(40);
  build();
  // Taken away after build() and before the unlock, so only the playing of the sound meets the
  // missing source; storing the choice must still happen.
  select->SpinSource = nullptr;
  change->NextCar();
  select->CheckLockedCarInfo();
  EXPECT_EQ(chosen(), "Jeep");
}

// The fire is inactive when the display is added, and the unlock switches it on, which starts the
// wait. The controls are still away at 2.4 seconds and back by 2.6, so the wait ends between the
// two.
TEST_F(GarageTest, TheUnlockDisplayBringsTheControlsBackAfterItHasPlayed) {
  setStars(40);
  build();
  auto& display = unlockFire->addComponent<UnlockDisplay>();
  display.GUI = gui;
  change->NextCar();
  select->CheckLockedCarInfo();
  engine.runFor(2.4f, kFrame);
  EXPECT_FALSE(gui->activeSelf());
  EXPECT_TRUE(unlockFire->activeSelf());
  engine.runFor(0.2f, kFrame);
  EXPECT_TRUE(gui->activeSelf());
  EXPECT_FALSE(unlockFire->activeSelf());
}

}  // namespace
}  // namespace game
