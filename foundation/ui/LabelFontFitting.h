#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Fitting page values into their boxes: shrinking a label's font until its text fits, and spreading
// a text word by word over the lines of a form. Widths come from the shared text measurer.
namespace labels {

// The box text is measured in: large enough that lines break only at explicit line breaks.
gfx::Size tallerSize();

// Width and height of the label's text in its font, measured in tallerSize() with tail truncation.
double textWidth(const ui::Label& label);
double textHeight(const ui::Label& label);

// Sets the label's face at `maxSize`, then lowers it a point at a time while the text is wider or
// taller than the label's frame and the size is above `minSize` (a text exactly as large fits);
// then makes the label as high as its text and keeps its first baseline where it was. A size
// never goes below one point.
void adjustFontWithMinSize(ui::Label& label, int minSize, int maxSize);

// What a slot `width` points wide and `lines` lines high can show of the text in `font`, or in any
// size down to a quarter of it: the text itself, or, when it runs several times further than the
// slot, its first whole characters that do and then kEllipsis. A label cuts or shrinks that just
// as it would the whole text, for the work of a short one.
std::string textForSlot(const std::string& text, const gfx::Font& font, double width, int lines = 1);

// Ends a text that a slot shows only in part.
inline constexpr std::string_view kEllipsis = "…";

// Spreads the text over the labels in reading order: a single label takes the whole text (as far
// as it can show it; the lines of a text of several lines follow one another, a space apart);
// else each line of the text (blank lines left out) starts on the next label, its words split at
// every single space and after each hyphen inside a word ("Голенищева-Кутузова" may go on after
// "Голенищева-" on the next label), filling the labels in turn, only the last label taking the
// word that overflows it. A word that a label other than the last could not show even at
// `smallestShare` of its font's size (as far as the slot's fitting may shrink it afterwards) is
// broken between two characters: the label takes as many as fit at its own size and the next goes
// on with the rest, so that nothing is ever missing from the middle of a value. When words or
// lines are left over, the last label ends with kEllipsis instead of its trailing space, so that a
// cut value never looks whole; labels left over stay empty.
void distributeText(const std::optional<std::string>& text,
                    const std::vector<std::shared_ptr<ui::Label>>& labels, double smallestShare = 1);

// A word of a line with what follows it there: a space, or nothing after a hyphen the line may
// break at ("Голенищева-" of "Голенищева-Кутузова").
struct Word {
    std::string text;
    bool spaced{true};
    bool operator==(const Word&) const = default;
};

// Fills the label with words from `fromIndex` on while their running whole-point width (each word
// plus its space, but no space after the very last word of the list) stays below the label's
// width; the word that reaches it is taken only with `grabTrancatedWord`, and the first word
// always is. The label's text is the words placed, each followed by its space. Returns the index
// of the last word placed. `fromIndex` must be less than the number of words (std::out_of_range
// otherwise).
std::size_t fillLabel(ui::Label& label, const std::vector<Word>& words, std::size_t fromIndex,
                      bool grabTrancatedWord);

} // namespace labels
