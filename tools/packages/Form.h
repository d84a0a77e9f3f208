#pragma once

#include "templates/pages/PageTable.h"

#include <span>
#include <string_view>

// The printed form of a page: paper, tint, border, headings, emblem, and the captions, lines and
// boxes that stand by the page's slots. Items name slot rows, so one description draws the page
// of both idioms from their tables.
namespace packages {

using templates::pages::Face;
using templates::pages::Rgb;

// Where a caption stands by its slot: Auto puts it left of the slot when it fits there, else
// above the slot's start.
enum class Place { Auto, Left, Above, Below };

struct Caption {
    std::string_view value;
    std::string_view text;
    Place place{Place::Auto};
    int row{0}; // which of the value's slots
};

// A mark printed beside a slot at the size of its value: "«", "»", "г.", "№", a hyphen.
enum class Side { Before, After };
struct Mark {
    std::string_view value;
    std::string_view text;
    Side side{Side::After};
    int row{0};
    // How far, in points of the phone page, the mark may stand inside its own slot, where the
    // value is short for its box (a day's two digits); 0 keeps it outside.
    double inside{0};
};

// Free text of the form, placed by fractions of the page (x of the width, baseline y of the
// height, size of the width), so both idioms place it alike.
struct Heading {
    std::string_view text;
    double x{0.5};
    double y{0};
    double size{0};
    Face face{Face::Bold};
    bool centred{true};
    bool inkColour{false}; // the paper's ink instead of its accent
};

// A neutral rosette standing in for a state emblem: centre and radius in fractions of the width.
struct Emblem {
    double x{0};
    double y{0};
    double radius{0};
};

struct Paper {
    Rgb base;   // the paper
    Rgb tint;   // guilloche and border
    Rgb ink;    // captions, lines, boxes
    Rgb accent; // headings
};

enum class Lines { Underline, None };

// Drawings of a page beyond captions and lines: the category grids of the licences' backs.
enum class Extra { None, RuCategoryTable, UkCategoryRows };

struct Form {
    std::string_view page; // the page table's name
    Paper paper;
    Lines lines{Lines::Underline};
    std::span<const Caption> captions;
    std::span<const Mark> marks;
    std::span<const Heading> headings;
    std::span<const std::string_view> boxed; // slots drawn as boxes
    std::span<const std::string_view> bare;  // slots with no line
    Emblem emblem;
    double fold{0};    // y of a fold across the page, as a fraction of its height; 0 for none
    bool blank{false}; // the page draws its own form: paper, tint and border only
    bool border{true};
    // The border starts this far down the phone page (scaled on the tablet's), so that a line the
    // form prints across its full width, like a policy's serial and number, stays above it.
    double borderTop{0};
    Extra extra{Extra::None};
    double tintSpacing{1}; // wider for papers whose scans are light
};

// The form of a page table's name; null for none.
const Form* formFor(std::string_view page);

} // namespace packages
