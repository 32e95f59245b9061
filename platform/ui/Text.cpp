/*
 * Registers a label's text, font size and colour under their field names.
 */
#include "platform/ui/Text.h"

namespace pv {

void Text::Bind(ClassBuilder<Text>& c) {
    c.Field("text", &Text::text_).Field("fontSize", &Text::fontSize_).Field("color", &Text::color_);
}

} // namespace pv
