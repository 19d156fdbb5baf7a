/*
 * Drives an input field with simulated taps, text and keys, and checks its text, focus, hint and
 * change notifications. The helpers put input into the feed and then run a frame, because the
 * field sees fed input only when a frame runs. Calls made on the field itself, such as focus,
 * setText and insertText, are checked without a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

class InputFieldTest : public UiFixture {
 protected:
  InputField* field = nullptr;
  Text* shown = nullptr;
  SceneObject* hint = nullptr;
  int changes = 0;

  InputFieldTest() {
    SceneObject& box = makeImage("Box", at({100, 100}, {300, 60})).sceneObject();
    shown = &makeRect("Text", at({0, 0}, {300, 60}), &box).addComponent<Text>();
    hint = &makeRect("Placeholder", at({0, 0}, {300, 60}), &box);
    hint->addComponent<Text>().setText("Your e-mail");
    // The box stays inactive while the field is added and wired, so the field first becomes active
    // with its text and placeholder already set.
    box.setActive(false);
    field = &box.addComponent<InputField>();
    field->setTextComponent(shown);
    field->setPlaceholder(hint);
    box.setActive(true);
    field->onValueChanged().addListener([this] { ++changes; });
    frame();
  }

  void type(const std::string& text) {
    feed.typeText(text);
    frame();
  }
  // The key goes down in one frame and up in the next, so a press takes two frames.
  void press(Key key) {
    feed.keyDown(key);
    frame();
    feed.keyUp(key);
    frame();
  }
};

TEST_F(InputFieldTest, TypingGoesInOnlyAfterATapAndShowsInPlaceOfTheHint) {
  EXPECT_TRUE(hint->activeSelf());
  type("ignored");
  EXPECT_EQ(field->text(), "");
  // The box spans x 100 to 400 and y 100 to 160, so this tap lands in its middle.
  tap(0, {250, 130});
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(field->getComponent<Image>()->tint(), InputField::kFocusedColor);
  type("me@home");
  type(".example");
  EXPECT_EQ(field->text(), "me@home.example");
  EXPECT_EQ(shown->text(), "me@home.example");
  EXPECT_FALSE(hint->activeSelf());
  // One notification for each typed piece, not for each letter, and none for the text typed before
  // the tap.
  EXPECT_EQ(changes, 2);
  press(Key::enter);
  EXPECT_FALSE(field->isFocused()) << "enter ends a one-line field";
  EXPECT_EQ(field->getComponent<Image>()->tint(), Color::white());
  type("more");
  EXPECT_EQ(field->text(), "me@home.example");
}

TEST_F(InputFieldTest, BackspaceTakesAWholeCharacterAndControlCharactersNeverGoIn) {
  field->focus();
  // The bytes c3 a9 are one letter in UTF-8. The tab and the escape after it are dropped, and one
  // backspace then removes both bytes.
  type("caf\xc3\xa9\t\x1b");
  EXPECT_EQ(field->text(), "caf\xc3\xa9");
  press(Key::backspace);
  EXPECT_EQ(field->text(), "caf");
  field->insertText("a\nb");
  EXPECT_EQ(field->text(), "cafab");
  field->setMultiLine(true);
  field->insertText("\nc");
  EXPECT_EQ(field->text(), "cafab\nc");
  field->setText("");
  EXPECT_TRUE(hint->activeSelf());
}

TEST_F(InputFieldTest, TheCharacterLimitCountsLettersNotBytes) {
  field->setCharacterLimit(4);
  // The four letters kept take six bytes; a cut after four bytes would split the second accented
  // letter.
  field->setText("\xc3\xa9t\xc3\xa9s and more");
  EXPECT_EQ(field->text(), "\xc3\xa9t\xc3\xa9s");
  field->insertText("x");
  EXPECT_EQ(field->text(), "\xc3\xa9t\xc3\xa9s");
}

TEST_F(InputFieldTest, OnlyOneFieldTypesAtATimeAndAHiddenOneStops) {
  SceneObject& other = makeRect("Other", at({100, 300}, {300, 60}));
  InputField& second = other.addComponent<InputField>();
  field->focus();
  second.focus();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(InputField::focused(), &second);
  other.setActive(false);
  EXPECT_EQ(InputField::focused(), nullptr);
}

// The page asks this while it handles a tap, before the game has seen the tap.
TEST_F(InputFieldTest, ATapTakesTheFocusOnlyOnAShownInteractableField) {
  EXPECT_TRUE(InputField::takesTapAt({250, 130}));
  EXPECT_FALSE(InputField::takesTapAt({250, 230})) << "beside the box";
  field->setInteractable(false);
  EXPECT_FALSE(InputField::takesTapAt({250, 130}));
  field->setInteractable(true);
  field->sceneObject().setActive(false);
  EXPECT_FALSE(InputField::takesTapAt({250, 130}));
  field->sceneObject().setActive(true);
  EXPECT_TRUE(InputField::takesTapAt({250, 130}));
}

}  // namespace
}  // namespace platform
