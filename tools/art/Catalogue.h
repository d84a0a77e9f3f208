#pragma once

#include "platform/core/Result.h"
#include "platform/gfx/Geometry.h"

#include <span>
#include <string>
#include <string_view>

namespace art {

class Canvas;

// What an image sits on in the application, shown behind it on the contact sheet.
enum class Backdrop {
    Background, // the screen background under its white layer
    Row,        // a house row: white 0.7 over the background
    Bar,        // the orange navigation bar over the background
    WhiteBar,   // the white bar of form sheets
    Dark,       // the black gallery, the tinted list
    Keyboard,   // the light keyboard toolbar
};

// The device an image is drawn for: the plain image serves every device that has no variant.
enum class Variant { Plain, Tablet };

// Draws the picture in its point size; `parameter` tells apart the entries sharing a function
// (the card colour or payment-system code).
using DrawFunction = void (*)(Canvas& canvas, gfx::Size size, int parameter);

// One named image of the application.
struct Entry {
    std::string_view name;
    gfx::Size size;
    Variant variant{Variant::Plain};
    Backdrop backdrop{Backdrop::Background};
    DrawFunction draw{nullptr};
    int parameter{0};

    // "name", or "name~ipad" for the tablet variant: the file stem of the 1x picture.
    std::string fileStem() const;
};

// Every named image, in the order of the contact sheet.
std::span<const Entry> catalogue();

// The entry drawn as the file stem ("name" or "name~ipad"); null when there is none.
const Entry* findEntry(std::span<const Entry> entries, std::string_view fileStem);

// A table is usable when every entry has a name, a whole-point size and a draw function, no file
// stem appears twice and every tablet variant has its plain image.
core::Status validate(std::span<const Entry> entries);

} // namespace art
