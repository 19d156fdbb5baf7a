#include "platform/ui/screen_keyboard.h"

namespace platform {

// A desktop's keyboard needs no showing.
void setScreenKeyboardWanted(bool) {}

}  // namespace platform
