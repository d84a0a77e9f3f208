#pragma once

#include "platform/ui/Responder.h"

#include <string>
#include <string_view>

namespace ui {

// Letters typed on the desktop keyboard into a field, turned as the on-screen keyboard's shift
// would turn them for the field's capitalisation: every letter for all characters, the first
// letter of each word for words (a word starts the text or follows white space; `before` is the
// text before the insertion point). Sentences and none leave the typing as it came: there the
// shift is the user's. Only letters change; a capital typed stays a capital.
std::string capitalizeTyped(std::string_view typed, Capitalization capitalization, std::string_view before);
// The same for text typed into the responder: a text field or text view turns it by its
// capitalisation and the text before its selection; any other responder takes it as it came.
std::string capitalizeTyped(std::string_view typed, const Responder& responder);

} // namespace ui
