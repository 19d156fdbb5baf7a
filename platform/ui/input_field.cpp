/*
 * A text box that takes typed characters from the input system on each update while it has the
 * focus. One class-wide reference names the focused field, and the field's own flag mirrors it for
 * updating and tinting. Edits go through insertText and deleteBackward, which end in changed()
 * when the text differs, so the label, the placeholder and the listeners follow. Enabling and
 * disabling maintain the list that takesTapAt searches.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/fields.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_keyboard.h"

namespace platform {
namespace {

// A Ref, so a field removed with its engine is never reached.
ClassWide<Ref<InputField>>& focusedField() {
  static ClassWide<Ref<InputField>> field;
  return field;
}

// The enabled fields, which a tap could focus.
ClassWide<std::vector<Ref<InputField>>>& enabledFields() {
  static ClassWide<std::vector<Ref<InputField>>> fields;
  return fields;
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx: "é" is C3 A9, and A9 & C0
// gives 80.
bool isContinuationByte(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Characters counted as the player sees them, not as bytes.
std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    count += isContinuationByte(c) ? 0 : 1;
  }
  return count;
}

}  // namespace

InputField* InputField::focused() {
  return focusedField().get().get();
}

bool InputField::takesTapAt(Vec2 screenPoint) {
  for (const Ref<InputField>& field : enabledFields().get()) {
    InputField* shown = field.get();
    if (!shown || !shown->interactable_ || !shown->isActiveAndEnabled()) {
      continue;
    }
    RectTransform* rect = shown->getComponent<RectTransform>();
    if (rect && rect->containsScreenPoint(screenPoint)) {
      return true;
    }
  }
  return false;
}

void InputField::describeFields(FieldVisitor& fields) {
  fields("text", text_);
  fields("textComponent", textComponent_);
  fields("placeholder", placeholder_);
  fields("characterLimit", characterLimit_);
  fields("multiLine", multiLine_);
  fields("interactable", interactable_);
  fields("focusedColor", focusedColor_);
  fields("onValueChanged", onValueChanged_);
}

void InputField::awake() {
  show();
}

// insertText reports a change only when it added something, so text that ends up empty is reported
// here.
void InputField::setText(std::string text) {
  text_.clear();
  insertText(text);
  if (text_.empty()) {
    changed();
  }
}

void InputField::insertText(std::string_view typed) {
  std::size_t count = characterCount(text_);
  bool any = false;
  for (std::size_t i = 0; i < typed.size();) {
    unsigned char lead = static_cast<unsigned char>(typed[i]);
    std::size_t length = 1;
    while (i + length < typed.size() &&
           isContinuationByte(static_cast<unsigned char>(typed[i + length]))) {
      ++length;
    }
    bool control = lead < 0x20 || lead == 0x7f;
    bool allowed = !control || (multiLine_ && lead == '\n');
    // Tested before each whole character, so text too long for the limit is cut between
    // characters: with a limit of 5 and "abcd" present, "xyz" adds only "x".
    if (characterLimit_ > kNoLimit && count >= static_cast<std::size_t>(characterLimit_)) {
      break;
    }
    if (allowed) {
      text_.append(typed.substr(i, length));
      ++count;
      any = true;
    }
    i += length;
  }
  if (any) {
    changed();
  }
}

void InputField::deleteBackward() {
  if (text_.empty()) {
    return;
  }
  // Steps back from the last byte to the character's first, so a multi-byte character goes as a
  // whole.
  std::size_t end = text_.size() - 1;
  while (end > 0 && isContinuationByte(static_cast<unsigned char>(text_[end]))) {
    --end;
  }
  text_.erase(end);
  changed();
}

void InputField::focus() {
  if (!interactable_ || !isActiveAndEnabled()) {
    return;
  }
  if (InputField* other = focused(); other && other != this) {
    other->release();
  }
  focusedField() = this;
  focused_ = true;
  showFocus();
  setScreenKeyboardWanted(true);
}

void InputField::blur() {
  // Read before release() clears it: disabling a field without the focus must not dismiss the
  // keyboard another field is using.
  bool hadFocus = focused() == this;
  release();
  if (hadFocus) {
    setScreenKeyboardWanted(false);
  }
}

// Leaves the keyboard alone, so focus() can pass from one field to another without withdrawing it
// in between; blur() does withdraw it.
void InputField::release() {
  focused_ = false;
  if (focused() == this) {
    focusedField() = nullptr;
  }
  showFocus();
}

void InputField::showFocus() {
  if (Graphic* box = getComponent<Graphic>()) {
    box->setTint(focused_ ? focusedColor_ : Color::white());
  }
}

void InputField::onPointerClick(const PointerEventData& event) {
  if (event.button == PointerButton::left) {
    focus();
  }
}

void InputField::update() {
  if (!focused_) {
    return;
  }
  // Typed text goes in before Enter is handled, so characters arriving in the same frame are kept
  // when a single-line field gives up the focus.
  if (!Input::inputString().empty()) {
    insertText(Input::inputString());
  }
  if (Input::getKeyDown(Key::backspace)) {
    deleteBackward();
  }
  if (Input::getKeyDown(Key::enter)) {
    multiLine_ ? insertText("\n") : blur();
  }
}

void InputField::onEnable() {
  enabledFields().get().push_back(this);
}

void InputField::onDisable() {
  blur();
  std::vector<Ref<InputField>>& fields = enabledFields().get();
  // Entries whose field no longer exists are swept out along with this one.
  fields.erase(std::remove_if(fields.begin(), fields.end(),
                              [this](const Ref<InputField>& field) {
                                return !field.get() || field.get() == this;
                              }),
               fields.end());
}

void InputField::show() {
  if (Text* shown = textComponent_.get()) {
    shown->setText(text_);
  }
  if (SceneObject* hint = placeholder_.get()) {
    hint->setActive(text_.empty());
  }
}

void InputField::changed() {
  show();
  onValueChanged_.invoke();
}

}  // namespace platform
