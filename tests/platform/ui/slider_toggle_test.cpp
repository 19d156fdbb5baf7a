/*
 * Drives a slider and a toggle with fed touches and keys, one frame at a time, and checks their
 * values, looks, keyboard focus and change calls. The fixture's constructor builds the controls
 * over a touchpad that fills an 800 × 600 area, and its listeners count notifications. Input only
 * takes effect in the frame that follows it, so the tests feed first, run a frame and then look.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/touchpad.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

// The track spans x 100 to 500 and y 300 to 340; the toggle spans x 100 to 220 and y 200 to 260.
// Expected values below follow from these numbers.
constexpr Vec2 kTrackCorner{100, 300};
constexpr Vec2 kTrackSize{400, 40};
constexpr Vec2 kToggleCorner{100, 200};
constexpr Vec2 kToggleSize{120, 60};

// A settings row or two: a slider over a camera touchpad, and a switch below it.
class SliderToggleTest : public UiFixture {
 protected:
  Slider* slider = nullptr;
  Image* fill = nullptr;
  RectTransform* handle = nullptr;
  Toggle* toggle = nullptr;
  RectTransform* knob = nullptr;
  Touchpad* pad = nullptr;
  int sliderChanges = 0;
  int toggleChanges = 0;

  SliderToggleTest() {
    SceneObject& area = makeImage("Touchpad", at({0, 0}, {800, 600})).sceneObject();
    pad = &area.addComponent<Touchpad>();

    Image& track = makeImage("Slider", at(kTrackCorner, kTrackSize));
    fill = &makeImage("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}}, &track.sceneObject());
    fill->setType(ImageType::filled);
    fill->setFillMethod(FillMethod::horizontal);
    // The fill stretches over the whole track, so it is kept from being a pointer target itself.
    fill->setRaycastTarget(false);
    handle =
        makeRect("Handle", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {}, {40, 40}}, &track.sceneObject())
            .getComponent<RectTransform>();
    slider = &track.sceneObject().addComponent<Slider>();
    slider->setFill(fill);
    slider->setHandle(handle);
    slider->onValueChanged().addListener([this] { ++sliderChanges; });

    Image& box = makeImage("Toggle", at(kToggleCorner, kToggleSize));
    knob = makeRect("Knob", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {}, {56, 56}}, &box.sceneObject())
               .getComponent<RectTransform>();
    toggle = &box.sceneObject().addComponent<Toggle>();
    toggle->setKnob(knob);
    toggle->onValueChanged().addListener([this] { ++toggleChanges; });
    frame();
  }

  // A point on the track's middle line: a share of 0.75 gives (400, 320). Shares below 0 or above
  // 1 lie beyond its ends.
  static Vec2 onTrack(float share) {
    return kTrackCorner + Vec2{kTrackSize.x * share, kTrackSize.y * 0.5f};
  }
  // Down and up each get their own frame, so pressing the same key twice in a row reads as two
  // presses.
  void press(Key key) {
    feed.keyDown(key);
    frame();
    feed.keyUp(key);
    frame();
  }
};

TEST_F(SliderToggleTest, ATapOnTheTrackJumpsThereAndADragFollowsTheFinger) {
  tap(0, onTrack(0.75f));
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(sliderChanges, 1);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.75f);

  feed.touchDown(1, onTrack(0.5f));
  frame();
  EXPECT_TRUE(slider->isPressed());
  EXPECT_EQ(slider->targetGraphic()->tint(), Selectable::kPressedColor) << "a button's look";
  for (float share : {0.4f, 0.2f, -0.5f}) {
    // At y 400 the finger is 60 above the track and over the touchpad, yet the slider that took
    // the press keeps it.
    feed.touchMove(1, onTrack(share) + Vec2{0, 80});  // off the track, as a thumb drifts
    frame();
    EXPECT_EQ(Touchpad::axis(Touchpad::kDefaultControlName, TouchpadAxis::horizontal), 0)
        << "the camera under the settings does not turn";
  }
  EXPECT_EQ(slider->value(), 0) << "held at the end of the track";
  feed.touchUp(1, onTrack(-0.5f));
  frame();
  EXPECT_FALSE(slider->isPressed());
  // One change from the tap, one from the touch at 0.5, and three from the moves to 0.4, 0.2 and
  // 0. Lifting the finger leaves the value at 0 and adds none.
  EXPECT_EQ(sliderChanges, 5);
}

TEST_F(SliderToggleTest, ValuesAreKeptInTheRangeAndWholeWhenAsked) {
  // The limits arrive in the wrong order and are swapped; the old value 0 lies below the new range
  // and becomes 50.
  slider->setRange(200, 50);
  EXPECT_EQ(slider->minValue(), 50);
  EXPECT_EQ(slider->maxValue(), 200);
  EXPECT_EQ(slider->value(), 50) << "moved into the new range";
  slider->setWholeNumbers(true);
  // A third of the way along is 50 + 150 / 3 = 100, and whole numbers remove any rounding error,
  // so the comparison can be exact.
  tap(0, onTrack(1.0f / 3));
  EXPECT_EQ(slider->value(), 100);
  int before = sliderChanges;
  slider->setValueWithoutNotify(500);
  EXPECT_EQ(slider->value(), 200);
  // Not a number falls back to the minimum. The value goes from 200 to 50, which is the one change
  // counted after `before`.
  slider->setValue(std::nanf(""));
  EXPECT_EQ(slider->value(), 50);
  EXPECT_EQ(sliderChanges, before + 1) << "only the call that notifies counts";
  slider->setValue(50);
  EXPECT_EQ(sliderChanges, before + 1) << "no change, no call";
}

TEST_F(SliderToggleTest, ATapFlipsTheSwitchAndSlidesItsKnob) {
  Graphic* box = toggle->targetGraphic();
  EXPECT_EQ(box->color(), Toggle::kOffColor);
  tap(0, kToggleCorner + kToggleSize * 0.5f);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(toggleChanges, 1);
  EXPECT_EQ(box->color(), Toggle::kOnColor);
  // The knob slides by moving both its anchor and its pivot from 0 to 1, so its right edge meets
  // the box's right edge at x = 220 whatever the knob's width.
  EXPECT_EQ(knob->anchorMin().x, 1);
  EXPECT_EQ(knob->pivot().x, 1);
  auto corners = knob->worldCorners();
  EXPECT_FLOAT_EQ(corners[2].x, kToggleCorner.x + kToggleSize.x) << "at the right end";

  toggle->setIsOnWithoutNotify(false);
  EXPECT_EQ(knob->anchorMin().x, 0);
  EXPECT_EQ(toggleChanges, 1);
}

TEST_F(SliderToggleTest, ControlsThatAreNotInteractableIgnoreTheFinger) {
  slider->setInteractable(false);
  toggle->setInteractable(false);
  EXPECT_EQ(slider->targetGraphic()->tint(), Selectable::kDisabledColor);
  tap(0, onTrack(0.5f));
  tap(0, kToggleCorner + kToggleSize * 0.5f);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_FALSE(toggle->isOn());
  // Neither count can be negative, so a sum of 0 means that neither control notified.
  EXPECT_EQ(sliderChanges + toggleChanges, 0);
}

TEST_F(SliderToggleTest, TabMovesKeyboardFocusAndTheFocusedControlAnswersItsKeys) {
  slider->setKeyStep(0.25f);
  EXPECT_EQ(Selectable::focused(), nullptr);
  press(Key::rightArrow);
  EXPECT_EQ(slider->value(), 0) << "nothing has focus yet";

  press(Key::tab);
  ASSERT_EQ(Selectable::focused(), slider) << "the first control shown";
  EXPECT_EQ(slider->targetGraphic()->tint(), Selectable::kFocusedColor);
  press(Key::rightArrow);
  press(Key::rightArrow);
  press(Key::leftArrow);
  // Two steps up and one down, from 0: 0.25 + 0.25 - 0.25.
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  press(Key::space);
  EXPECT_FALSE(toggle->isOn()) << "Space is the switch's key";

  press(Key::tab);
  ASSERT_EQ(Selectable::focused(), toggle);
  EXPECT_EQ(slider->targetGraphic()->tint(), Selectable::kNormalColor);
  press(Key::space);
  press(Key::enter);
  press(Key::enter);
  EXPECT_TRUE(toggle->isOn());
  // Space switches on, the first Enter off and the second on again, which makes three changes and
  // ends on.
  EXPECT_EQ(toggleChanges, 3);
  press(Key::rightArrow);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);

  press(Key::tab);
  EXPECT_EQ(Selectable::focused(), slider) << "round again";
  // Shift is held across both frames of the Tab press, and going back from the first control wraps
  // round to the last.
  feed.keyDown(Key::leftShift);
  press(Key::tab);
  feed.keyUp(Key::leftShift);
  EXPECT_EQ(Selectable::focused(), toggle) << "Shift+Tab goes back";

  tap(0, onTrack(0.5f));
  EXPECT_EQ(Selectable::focused(), slider) << "a tap gives focus too";
  // With the toggle hidden the slider is the only control left, so Tab comes back to it.
  toggle->sceneObject().setActive(false);
  press(Key::tab);
  EXPECT_EQ(Selectable::focused(), slider) << "a hidden control is skipped";
}

}  // namespace
}  // namespace platform
