#pragma once

#include "platform/gfx/Font.h"

#include <vector>

namespace templates {

// The faces and sizes the drawn pages of a kind (by its type code) lay their text out in, on the
// tablet's pages or the phone's: each value's slots at every size their fitting may take, the
// largest first, and each title the page draws. Empty for a kind without drawn pages.
std::vector<gfx::Font> pageFonts(long typeCode, bool pad);

} // namespace templates
