#pragma once

// A box the player types a line or a few lines of text into: a tap focuses it, typed text goes
// in at the end while it has focus, backspace takes the last character away, and enter (in a
// one-line field), another field taking focus or the field going away ends the typing. Its text
// is shown by `textComponent`; `placeholder` (a hint such as "Your e-mail") is shown while it is
// empty. While it has focus its own graphic (the box) takes the focused tint, so the player sees
// where the typing goes. Every change calls `onValueChanged`, which scene files wire like a
// button's click.

#include <string>
#include <string_view>

#include "platform/core/call_list.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/text.h"

namespace platform {

class InputField final : public Component, public PointerClickHandler {
 public:
  // A limit of 0 lets any length in.
  static constexpr int kNoLimit = 0;
  static inline constexpr Color kFocusedColor{1, 0.95f, 0.8f, 1};

  const std::string& text() const { return text_; }
  // Cut to the character limit; shown at once.
  void setText(std::string text);
  // Appends typed text; line breaks only in a multi-line field, other control characters never.
  void insertText(std::string_view typed);
  // Takes away the last character (all the bytes of it).
  void deleteBackward();

  bool isFocused() const { return focused_; }
  void focus();
  void blur();
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  int characterLimit() const { return characterLimit_; }
  bool multiLine() const { return multiLine_; }
  void setMultiLine(bool multiLine) { multiLine_ = multiLine; }
  void setCharacterLimit(int limit) { characterLimit_ = limit; }
  void setTextComponent(Text* text) { textComponent_ = text; }
  void setPlaceholder(SceneObject* placeholder) { placeholder_ = placeholder; }

  CallList& onValueChanged() { return onValueChanged_; }

  void onPointerClick(const PointerEventData& event) override;
  void describeFields(FieldVisitor& fields) override;

  // The field that has focus now, if any.
  static InputField* focused();
  // Whether a tap at this screen point (pixels, origin bottom-left) lands on a field that
  // would take focus from it.
  static bool takesTapAt(Vec2 screenPoint);

 protected:
  void awake() override;
  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  void show();
  void changed();
  void showFocus();
  // Lets focus go without telling the screen keyboard (another field takes it at once).
  void release();

  std::string text_;
  Ref<Text> textComponent_;
  Ref<SceneObject> placeholder_;
  int characterLimit_ = kNoLimit;
  bool multiLine_ = false;
  bool interactable_ = true;
  bool focused_ = false;
  Color focusedColor_ = kFocusedColor;
  CallList onValueChanged_;
};

}  // namespace platform
