/*
 * Measures and styles the text rows of a document. The static height and font functions need no
 * row, so a caller can size one before it is built, and the rows use the same functions when they
 * lay themselves out. Title fonts shrink to suit a column, while value fonts keep their size and
 * rely on wrapping. The init chain runs from the table cell up to the field row, which adds the
 * selection tint.
 */
#include "viewing/DocumentAttributeCell.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <string_view>

namespace {

// Titles are not set smaller than this: below it they are no longer read.
constexpr double kSmallestTitleSize = 6;

// Splits on spaces and newlines only and measures each piece in the given font; on a tie the first
// word wins. The result is a view into the title, so it must not outlive it, and it is empty when
// the title holds no word.
std::string_view widestTitleWord(std::string_view title, const gfx::Font& font) {
    auto& measurer = gfx::TextMeasurer::shared();
    std::string_view widest;
    double widestWidth = -1;
    std::size_t start = 0;
    while (start < title.size()) {
        const std::size_t end = std::min(title.find_first_of(" \n", start), title.size());
        const std::string_view word = title.substr(start, end - start);
        // Two separators in a row yield an empty word, which must not count as a candidate.
        if (const double width = measurer.singleLineWidth(word, font); !word.empty() && width > widestWidth) {
            widest = word;
            widestWidth = width;
        }
        start = end + 1;
    }
    return widest;
}

} // namespace

gfx::Font DocumentAttributeCell::Metrics::titleFont() const {
    return Theme::lightFontWithSize(titleFontSize);
}

gfx::Font DocumentAttributeCell::Metrics::valueFont() const {
    return Theme::fontWithSize(valueFontSize);
}

gfx::Font DocumentAttributeCell::Metrics::titleFont(const std::string& title, double width) const {
    const gfx::Font font = titleFont();
    auto& measurer = gfx::TextMeasurer::shared();
    const std::string_view word = widestTitleWord(title, font);
    if (width <= 0 || measurer.singleLineWidth(word, font) <= width)
        return font;
    // Half points down from the title's size until its widest word fits the column.
    double size = font.pointSize();
    // The word is chosen once, at full size, and only its width is measured again: 12 goes to
    // 11.5, then 11, and so on.
    while (size > kSmallestTitleSize && measurer.singleLineWidth(word, font.withSize(size)) > width)
        size -= 0.5;
    // A size off the half-point grid can step past the floor, as 6.2 goes to 5.7, and is brought
    // back to 6.
    return font.withSize(std::max(size, kSmallestTitleSize));
}

DocumentAttributeCell::Metrics DocumentAttributeCell::metrics() {
    return IsIpad() ? Metrics{16, 20, 15} : Metrics{12, 15, 15};
}

gfx::Color DocumentAttributeCell::titleColor() {
    return gfx::Color::rgb(103 / 255.0, 122 / 255.0, 131 / 255.0);
}

gfx::Color DocumentAttributeCell::valueColor() {
    return gfx::Color::black();
}

double DocumentAttributeCell::textHeight(const std::string& text, const gfx::Font& font, double width) {
    if (text.empty() || width <= 0)
        return 0;
    // A box of no height sets no limit on the lines.
    return gfx::TextMeasurer::shared()
        .boundingSize(text, font, {width, 0}, gfx::LineBreakMode::WordWrap)
        .height;
}

std::shared_ptr<ui::Label> DocumentAttributeCell::makeLabel(const gfx::Font& font, const gfx::Color& color) {
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

void DocumentAttributeCell::init() {
    TableViewCell::init();
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
}

double DocumentFieldCell::titleWidth(const std::optional<std::string>& title) {
    if (!title)
        return 0;
    return gfx::TextMeasurer::shared().singleLineWidth(*title, gfx::Font::systemFont());
}

void DocumentFieldCell::init() {
    DocumentAttributeCell::init();
    auto highlight = ui::View::create();
    highlight->setBackgroundColor(gfx::Color::rgb(0, 153 / 255.0, 204 / 255.0, 0.15));
    highlight->setClipsToBounds(true);
    setSelectedBackgroundView(std::move(highlight));
}
