#pragma once

#include "platform/core/Bytes.h"

#include <cstdint>

// Picture files of forms the program must read or refuse, written by the libraries themselves.
namespace testimages {

enum class Inks { Cmyk, Ycck };

// A 16 x 16 JPEG of one ink colour (cyan, magenta, yellow, black; 255 is full ink), coded as CMYK
// or YCCK, with or without Adobe's marker; with it the inks are stored inverted, as Adobe's
// programs write them.
core::Bytes cmykJpeg(const unsigned char (&inks)[4], Inks coding, bool adobe);

// The signature, the header chunk of an RGB PNG of that size and the start of its picture data,
// cut off there: enough to be judged by, never enough to decode.
core::Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height);

} // namespace testimages
