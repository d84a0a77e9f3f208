#pragma once

#include "platform/core/Text.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <string>
#include <string_view>

// What the driving licence editors share.
namespace drivinglicense {

// The holder's photo is cropped to this size.
inline constexpr gfx::Size kPhotoSize{192, 254};
// A licence is valid this many years from its issue.
inline constexpr int kValidYears = 10;
// The notes hold at most this many characters (UTF-16 units).
inline constexpr std::size_t kNotesLength = 150;

// Whether a change of the notes leaves them within kNotesLength: a change that would bring them
// past it is refused whole, also when part of it would fit.
bool notesChangeFits(std::string_view notes, core::text::Range range, std::string_view replacement);

} // namespace drivinglicense
