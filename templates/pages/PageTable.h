#pragma once

#include "platform/gfx/Color.h"

#include <cstdint>
#include <span>
#include <string_view>

// The fixed places of a drawn page: where each value goes (text slots and photo frames) and what a
// page draws of its own form (rules and titles). One table per page and idiom, in page points with
// the origin at the page picture's top-left corner. The page drawing and the package builder read
// the same tables, so the printed form and the values always line up.
namespace templates::pages {

// Faces by the names the pages ask for.
enum class Face : std::uint8_t {
    Regular,     // "HelveticaNeue"
    Medium,      // "HelveticaNeue-Medium"
    Bold,        // "HelveticaNeue-Bold"
    Times,       // "Times New Roman"
    ArialItalic, // "Arial-ItalicMT"
    Arial,       // "ArialMT"
    OcrA,        // "OCR A Extended"
};

// The font name of the face, as the project's font configuration maps it.
constexpr std::string_view faceName(Face face) {
    switch (face) {
    case Face::Regular:
        return "HelveticaNeue";
    case Face::Medium:
        return "HelveticaNeue-Medium";
    case Face::Bold:
        return "HelveticaNeue-Bold";
    case Face::Times:
        return "Times New Roman";
    case Face::ArialItalic:
        return "Arial-ItalicMT";
    case Face::Arial:
        return "ArialMT";
    case Face::OcrA:
        return "OCR A Extended";
    }
    return "HelveticaNeue";
}

enum class Align : std::uint8_t { Left, Centre, Right };

// Case change of a title before it is drawn.
enum class TextCase : std::uint8_t { AsIs, Lower, Upper };

struct Rgb {
    std::uint8_t r{0};
    std::uint8_t g{0};
    std::uint8_t b{0};

    constexpr gfx::Color color(double alpha = 1.0) const {
        return gfx::Color::rgb(r / 255.0, g / 255.0, b / 255.0, alpha);
    }
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kPageRed{164, 26, 38};     // the pages' red
inline constexpr Rgb kPageDarkRed{128, 44, 33}; // the diploma's award lines
inline constexpr Rgb kPureRed{255, 0, 0};

// A coordinate from the page's left (top) edge, or back from its width (height): "W - 10" is
// {-10, true}, "0..W" ends at {0, true}.
struct Coord {
    double value{0};
    bool fromEnd{false};

    constexpr Coord() = default;
    constexpr Coord(double v) : value(v) {} // NOLINT: table rows read as plain numbers
    constexpr Coord(double v, bool end) : value(v), fromEnd(end) {}
    constexpr double resolve(double extent) const { return fromEnd ? extent + value : value; }
    friend constexpr bool operator==(Coord, Coord) = default;
};

// "W - d" (or "H - d"): d points back from the page's width (height).
constexpr Coord lessEnd(double d) {
    return Coord(-d, true);
}
inline constexpr Coord kEnd = lessEnd(0);

// {location, length}: drawn at location + length points, shrunk one point at a time down to
// location while the text does not fit; length 0 is a fixed size.
struct FontRange {
    int location{0};
    int length{0};

    constexpr int largest() const { return location + length; }
    friend constexpr bool operator==(FontRange, FontRange) = default;
};

// One text slot: the value it shows, x..endX at a baseline. Several rows naming one value, in
// order, are the slots a text flows over word by word.
struct Slot {
    std::string_view value;
    Coord x;
    Coord endX;
    Coord baseline;
    FontRange font;
    Align align{Align::Left};
    Face face{Face::Regular};
    Rgb colour{kBlack};

    constexpr Slot centred() const { return with(Align::Centre); }
    constexpr Slot right() const { return with(Align::Right); }
    constexpr Slot in(Face f) const {
        Slot s = *this;
        s.face = f;
        return s;
    }
    constexpr Slot coloured(Rgb c) const {
        Slot s = *this;
        s.colour = c;
        return s;
    }

private:
    constexpr Slot with(Align a) const {
        Slot s = *this;
        s.align = a;
        return s;
    }
};

constexpr Slot slot(std::string_view value, Coord x, Coord endX, Coord baseline, FontRange font) {
    return Slot{value, x, endX, baseline, font};
}

// A picture's frame (the holder's photo, the card's parts).
struct Frame {
    std::string_view value;
    double x{0};
    double y{0};
    double width{0};
    double height{0};
    double cornerRadius{0};
};

// A rule the page draws itself: x..endX with its top edge at y.
struct Rule {
    Coord x;
    Coord endX;
    double y{0};
    double thickness{1};
    Rgb colour{kBlack};
    double alpha{1};
};

// A title the page draws itself: a string-table key or a fixed text, on a slot or, with
// `fitted`, sized to its text from x (endX then only bounds it).
struct Title {
    std::string_view text;
    bool isKey{false};
    bool bilingual{false};
    TextCase textCase{TextCase::AsIs};
    Coord x;
    Coord endX;
    double baseline{0};
    FontRange font;
    Align align{Align::Left};
    Face face{Face::Regular};
    Rgb colour{kBlack};
    bool fitted{false};
};

// One page of one idiom.
struct PageTable {
    std::string_view name; // "110/1": template id and page
    double width{0};       // the page picture in points
    double height{0};
    std::span<const Slot> slots;
    std::span<const Frame> frames;
    std::span<const Rule> rules;
    std::span<const Title> titles;

    // The slots of one value in flow order (empty when the page has none).
    constexpr std::span<const Slot> slotsOf(std::string_view value) const {
        std::size_t first = 0;
        while (first < slots.size() && slots[first].value != value)
            ++first;
        std::size_t last = first;
        while (last < slots.size() && slots[last].value == value)
            ++last;
        return slots.subspan(first, last - first);
    }
    constexpr const Frame* frame(std::string_view value) const {
        for (const auto& f : frames)
            if (f.value == value)
                return &f;
        return nullptr;
    }
};

// A row of a category table: the type's code and name and the row's y (a baseline, or the
// row's bottom where the table says so).
struct TableRow {
    int typeCode{0};
    std::string_view name;
    double y{0};
};

} // namespace templates::pages
