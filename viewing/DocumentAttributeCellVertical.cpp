/*
 * Lays out table cells that stack a title over its value, either as one pair or as two pairs that
 * share a row when there is room. The static height functions and layoutSubviews work from the
 * same padding and the same fit test, so a table can size a row before its cell exists and the
 * cell then fills that height. Setters only store text and ask for layout; fonts, line counts and
 * frames are settled in layoutSubviews. init must have run before a setter, because the setters
 * write straight to the labels it makes.
 */
#include "viewing/DocumentAttributeCellVertical.h"

#include "foundation/core/LocalizedStrings.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

// Both baselines are measured from the top of a pair, so a pair placed lower adds its own offset
// to them.
double titleBaseline() {
    return IsIpad() ? 17 : 15;
}

double valueBaseline() {
    return IsIpad() ? 36 : 30;
}

// Where the second of two pairs side by side starts, after the first value's right edge.
double secondPairX(double valueRight) {
    // With a right edge of 78 the second pair starts at 100, so short first values give rows a
    // common second column; with 118 it starts at 148.
    return valueRight < 90 ? 100 : valueRight + 30;
}

// A label sized to fit a width, its first baseline at y.
void placeOnBaseline(ui::Label& label, double x, double baseline, double width) {
    // The frame's top is the baseline less the ascender, so the label's font must be set before
    // this is called. A negative width is treated as zero.
    const auto font = label.font().value_or(gfx::Font::systemFont());
    const double height = label.sizeThatFits({std::max(0.0, width), 0}).height;
    label.setFrame({x, baseline - font.ascender(), std::max(0.0, width), height});
}

} // namespace

DocumentAttributeCell::Metrics DocumentAttributeCellVertical1::verticalMetrics() {
    return IsIpad() ? Metrics{13, 18, 18} : Metrics{11, 15, 18};
}

double DocumentAttributeCellVertical1::heightForValue1(const std::string& value, double width) {
    const auto m = verticalMetrics();
    const auto title = m.titleFont();
    // The value gets the width less one and a half paddings, 293 of 320 with a padding of 18.
    // layoutSubviews uses the same figure; if they differed, the text could wrap into more lines
    // than the row has height for.
    const double valueHeight = textHeight(value, m.valueFont(), width - 1.5 * m.titleLeftPadding);
    // The absolute value makes the sum right whichever sign the font gives its descender. A value
    // 18 high under a title of ascender 10 and descender -3 gives 18 + 10 + 3 + 9 = 40 off the
    // iPad.
    return valueHeight + title.ascender() + std::abs(title.descender()) + (IsIpad() ? 8 : 9);
}

void DocumentAttributeCellVertical1::init() {
    DocumentAttributeCell::init();
    const auto m = verticalMetrics();
    m_titleLabel1 = makeLabel(m.titleFont(), titleColor());
    m_valueLabel1 = makeLabel(m.valueFont(), valueColor());
    contentView()->addSubview(m_titleLabel1);
    contentView()->addSubview(m_valueLabel1);
    setShowsSelection(false);
}

void DocumentAttributeCellVertical1::setTitle1(const std::string& title) {
    m_title1 = title;
    m_titleLabel1->setText(title);
    setNeedsLayout();
}

void DocumentAttributeCellVertical1::setValue1(const std::string& value) {
    m_value1 = value;
    m_valueLabel1->setText(value);
    setNeedsLayout();
}

void DocumentAttributeCellVertical1::layoutSubviews() {
    DocumentAttributeCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    const double pad = verticalMetrics().titleLeftPadding;
    // The font is chosen anew from the title and the width on each pass, and before placing, which
    // reads the label's font.
    m_titleLabel1->setFont(verticalMetrics().titleFont(m_titleLabel1->text(), width - pad - pad / 2));
    placeOnBaseline(*m_titleLabel1, pad, titleBaseline(), width - pad - pad / 2);
    placeOnBaseline(*m_valueLabel1, pad, valueBaseline(), width - pad - pad / 2);
}

double DocumentAttributeCellVertical05::height() {
    // One letter in a very wide row cannot wrap, so this is the height of a one-line value.
    return heightForValue1("X", 9999);
}

// Only the values decide; titles take no part. In a width of 320 with a padding of 18, a first
// value 60 wide ends at 78, the second starts at 100 and may be up to 320 - 100 - 9 = 211 wide.
bool DocumentAttributeCellVertical05::fitsSideBySide(const std::string& value1, const std::string& value2,
                                                     double width) {
    auto& measurer = gfx::TextMeasurer::shared();
    const gfx::Font font = verticalMetrics().valueFont();
    const double pad = verticalMetrics().titleLeftPadding;
    const double width1 = std::ceil(measurer.singleLineWidth(value1, font));
    if (width1 > width - pad - pad / 2)
        return false;
    return std::ceil(measurer.singleLineWidth(value2, font)) <= width - secondPairX(pad + width1) - pad / 2;
}

double DocumentAttributeCellVertical05::heightForValues(const std::string& value1, const std::string& value2,
                                                        double width) {
    if (fitsSideBySide(value1, value2, width))
        return height();
    return heightForValue1(value1, width) + heightForValue1(value2, width);
}

// The base init comes first because the loop below also reaches the first pair's labels. Titles
// keep their single line, while layoutSubviews resets the line count of the values.
void DocumentAttributeCellVertical05::init() {
    DocumentAttributeCellVertical1::init();
    const auto m = verticalMetrics();
    m_titleLabel2 = makeLabel(m.titleFont(), titleColor());
    m_valueLabel2 = makeLabel(m.valueFont(), valueColor());
    for (const auto& label : {titleLabel1(), valueLabel1(), m_titleLabel2, m_valueLabel2})
        label->setNumberOfLines(1);
    contentView()->addSubview(m_titleLabel2);
    contentView()->addSubview(m_valueLabel2);
}

void DocumentAttributeCellVertical05::setTitle2(const std::string& title) {
    m_title2 = title;
    m_titleLabel2->setText(title);
    setNeedsLayout();
}

void DocumentAttributeCellVertical05::setValue2(const std::string& value) {
    m_value2 = value;
    m_valueLabel2->setText(value);
    setNeedsLayout();
}

void DocumentAttributeCellVertical05::layoutSubviews() {
    const double width = contentView()->bounds().size.width;
    const bool sideBySide = fitsSideBySide(value1(), m_value2, width);
    // Line counts are set before the base layout, which measures the first value with them; zero
    // lets a value take as many lines as it needs.
    valueLabel1()->setNumberOfLines(sideBySide ? 1 : 0);
    m_valueLabel2->setNumberOfLines(sideBySide ? 1 : 0);
    DocumentAttributeCellVertical1::layoutSubviews();
    const double pad = verticalMetrics().titleLeftPadding;
    if (!sideBySide) {
        // The second pair as a single pair's row of its own, below the first.
        const double below = heightForValue1(value1(), width);
        m_titleLabel2->setFont(verticalMetrics().titleFont(m_titleLabel2->text(), width - pad - pad / 2));
        placeOnBaseline(*m_titleLabel2, pad, below + titleBaseline(), width - pad - pad / 2);
        placeOnBaseline(*m_valueLabel2, pad, below + valueBaseline(), width - pad - pad / 2);
        return;
    }
    for (const auto& label : {titleLabel1(), valueLabel1()}) {
        auto frame = label->frame();
        // The base layout gave the first pair the whole row. Its labels are cut back to their
        // natural width so that the value's right edge can tell where the second pair starts.
        frame.size.width = std::min(frame.size.width, label->sizeThatFits({9999, 0}).width);
        label->setFrame(frame);
    }
    const double x = secondPairX(valueLabel1()->frame().origin.x + valueLabel1()->frame().size.width);
    m_titleLabel2->setFont(verticalMetrics().titleFont(m_titleLabel2->text(), width - x - pad / 2));
    placeOnBaseline(*m_titleLabel2, x, titleBaseline(), width - x - pad / 2);
    placeOnBaseline(*m_valueLabel2, x, valueBaseline(), width - x - pad / 2);
}
