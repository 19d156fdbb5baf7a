/*
 * Lists a text's own fields for the visitor, after those of Graphic.
 */
#include "platform/ui/text.h"

#include "platform/core/fields.h"

namespace platform {

void Text::describeFields(FieldVisitor& fields) {
  Graphic::describeFields(fields);
  fields("text", text_);
  fields("fontSize", fontSize_);
  // The names follow the order of TextAnchor's values.
  fields("alignment", alignment_,
         {"upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter", "middleRight",
          "lowerLeft", "lowerCenter", "lowerRight"});
  fields("bold", bold_);
}

}  // namespace platform
