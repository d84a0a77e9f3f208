/*
 * Builds, measures and lays out the rows that show titles beside their values. Heights come from
 * static functions that take the texts and the table width, and layoutSubviews later places the
 * real views by matching arithmetic, so a change to paddings or fonts on one side must be made on
 * the other. The multi-row cells turn their pairs into bands through placePairs, both when
 * measuring and when placing. The single-pair row also carries the copy state: a tap or a
 * selection change sets it, a copy or a lost selection ends it, and the delegate is told.
 */
#include "viewing/DocumentAttributeCellHorizontal.h"

#include "foundation/core/Dispatch.h"
#include "platform/core/Text.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The text view indents its text by this much at either side, so the sums below allow for it to
// line the value's letters up with the column.
constexpr double kPadding = ui::TextView::kLineFragmentPadding;

double labelHeight(const ui::Label& label, double width) {
    return label.sizeThatFits({width, 0}).height;
}

// The y that puts a label's first baseline where another's is.
double baselineAlignedY(const ui::Label& label, const ui::Label& other) {
    const auto font = label.font().value_or(gfx::Font::systemFont());
    const auto otherFont = other.font().value_or(gfx::Font::systemFont());
    // With the other label at y 10, its ascender 14 and this one's 11, the result is 13, and both
    // baselines fall at 24.
    return other.frame().origin.y + otherFont.ascender() - font.ascender();
}

// A title and its value: their heights, and their fonts' ascenders, which align their first
// baselines.
struct PairExtent {
    double titleHeight, valueHeight;
    double titleAscender, valueAscender;
};

// Where a pair stands in its band (from the band's top) and how tall the band is.
struct PairPlace {
    double titleTop, valueTop, height;
};

// The taller column sets the pace; the other one's first line sits on the same baseline, and a
// band holds the lower of the two bottoms (a title of two lines beside a value of one).
std::vector<PairPlace> placePairs(const std::vector<PairExtent>& pairs) {
    double titleSum = 0, valueSum = 0;
    for (const auto& pair : pairs) {
        titleSum += pair.titleHeight;
        valueSum += pair.valueHeight;
    }
    // The sums are compared over all pairs, so one column leads in the whole cell; equal sums let
    // the values lead.
    const bool spreadValues = valueSum >= titleSum;
    std::vector<PairPlace> places;
    places.reserve(pairs.size());
    for (const auto& pair : pairs) {
        const double leadHeight = spreadValues ? pair.valueHeight : pair.titleHeight;
        const double followHeight = spreadValues ? pair.titleHeight : pair.valueHeight;
        const double offset =
            spreadValues ? pair.valueAscender - pair.titleAscender : pair.titleAscender - pair.valueAscender;
        // Neither top may be negative, so the column with the larger ascender starts at 0 and the
        // other is pushed down. A title 28 high with ascender 11 beside a value 18 high with
        // ascender 14 gives offset -3: the title starts at 3, the value at 0, both baselines lie
        // at 14, and the band is 31 high.
        const double leadTop = std::max(0.0, -offset);
        const double followTop = leadTop + offset;
        const double height = std::max(leadTop + leadHeight, followTop + followHeight);
        places.push_back(spreadValues ? PairPlace{followTop, leadTop, height}
                                      : PairPlace{leadTop, followTop, height});
    }
    return places;
}

// The bands alone, without the gaps around them; heightForRows adds a fixed allowance and
// layoutRows shares out whatever is left.
double bandsHeight(const std::vector<PairPlace>& places) {
    double sum = 0;
    for (const auto& place : places)
        sum += place.height;
    return sum;
}

} // namespace

// -- one pair

double DocumentAttributeCellHorizontal1::heightForTitle(const std::string& title, const std::string& value,
                                                        double width, double titleWidth) {
    const auto m = metrics();
    const double t = textHeight(title, m.titleFont(title, titleWidth), titleWidth);
    // This is one kPadding narrower than the text gets in layoutSubviews at the same cell width,
    // so a difference in wrapping makes the row taller rather than cutting the value.
    const double valueWidth = width - titleWidth - 2 * m.titleLeftPadding - 2 * kPadding;
    // Trimmed just as setValue1 does it, so that the measured text is the shown one.
    const double v = textHeight(core::text::trimWhitespaceAndNewlines(value), m.valueFont(), valueWidth);
    // The 20 is room above and below the taller text: a height of 18 gives 38, raised to 39, and
    // 40 gives 60.
    return std::max(kMinimumHeight, std::max(t, v) + 20);
}

void DocumentAttributeCellHorizontal1::init() {
    DocumentFieldCell::init();
    const auto m = metrics();
    m_titleLabel = makeLabel(m.titleFont(), titleColor());
    contentView()->addSubview(m_titleLabel);
    m_valueTextView = ZTTextView::create();
    m_valueTextView->setEditable(false);
    m_valueTextView->setSelectable(true);
    m_valueTextView->setBackgroundColor(gfx::Color::clear());
    m_valueTextView->setFont(m.valueFont());
    m_valueTextView->setTextColor(valueColor());
    m_valueTextView->setTextContainerInset({0, 0, 0, 0});
    // Touches stay off until setCanBecomeCopyResponder turns them on, so by default a tap does not
    // reach the recognizer below.
    m_valueTextView->setUserInteractionEnabled(false);
    // Copy is offered at any time, Select All only while part of the text is unselected, and other
    // edit actions are refused.
    m_valueTextView->setCanPerformActionBlock([](const ZTTextView& view, ui::EditAction action) {
        if (action == ui::EditAction::Copy)
            return true;
        if (action == ui::EditAction::SelectAll)
            return view.selectedRange().length < core::text::length(view.text());
        return false;
    });
    // The cell owns the text view that gets this recognizer, so a strong pointer in the handler
    // would keep the cell alive through itself. shared_from_this also requires that a shared
    // pointer already holds the cell, which is why this is done in init and not in the
    // constructor.
    const std::weak_ptr<ui::View> weak = shared_from_this();
    m_valueTextView->addGestureRecognizer(
        ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
            if (tap.state() != ui::GestureRecognizer::State::Ended)
                return;
            if (const auto self = std::dynamic_pointer_cast<DocumentAttributeCellHorizontal1>(weak.lock()))
                self->didTap();
        }));
    contentView()->addSubview(m_valueTextView);
    contentView()->setClipsToBounds(true);
    m_valueTextView->setDelegate(
        std::dynamic_pointer_cast<DocumentAttributeCellHorizontal1>(shared_from_this()));
}

std::string DocumentAttributeCellHorizontal1::title1() const {
    return m_titleLabel->text();
}

void DocumentAttributeCellHorizontal1::setTitle1(const std::string& title) {
    m_titleLabel->setText(title);
    setNeedsLayout();
}

std::string DocumentAttributeCellHorizontal1::value1() const {
    return m_valueTextView->text();
}

void DocumentAttributeCellHorizontal1::setValue1(const std::string& value) {
    m_valueTextView->setText(core::text::trimWhitespaceAndNewlines(value));
    setNeedsLayout();
}

void DocumentAttributeCellHorizontal1::setCanBecomeCopyResponder(bool can) {
    DocumentFieldCell::setCanBecomeCopyResponder(can);
    // The flag alone would not stop a tap, so the text view's touches are switched together with
    // it.
    m_valueTextView->setUserInteractionEnabled(can);
}

// Selects the whole value and schedules the menu, but does not itself call the delegate; didTap
// does that afterwards. The base call comes first so that the flag is already set if selecting
// reports a change, and textViewDidChangeSelection then has nothing to announce.
void DocumentAttributeCellHorizontal1::becomeCopyResponder() {
    DocumentFieldCell::becomeCopyResponder();
    m_valueTextView->becomeFirstResponder();
    m_valueTextView->selectAll();
    const std::weak_ptr<ZTTextView> weakText = m_valueTextView;
    // By the time this runs the row may be gone or out of its window, hence the weak pointer and
    // the window check. The selection is read here rather than captured, so the menu points at
    // what is selected at that moment.
    dispatch::afterDelay(kMenuDelay, [weakText] {
        const auto text = weakText.lock();
        auto* window = text ? text->window() : nullptr;
        if (!window)
            return;
        const auto rects = text->selectionRectsForRange(text->selectedRange());
        // A selection over several lines has several rectangles, and the menu is aimed at the one
        // enclosing them all; without any it is aimed at the whole text view.
        gfx::Rect target = rects.empty() ? text->bounds() : rects.front();
        for (const auto& rect : rects)
            target = target.unionWith(rect);
        window->editMenu().setTargetRect(target, *text);
        window->editMenu().show();
    });
}

// Undoes becomeCopyResponder: the menu is hidden if the row is still in a window, then the
// selection and the first responder are given up. The flag falls last, so a selection change
// reported from here still finds it set and takes the resign branch of textViewDidChangeSelection.
void DocumentAttributeCellHorizontal1::resignCopyResponder() {
    if (auto* window = this->window())
        window->editMenu().hide();
    m_valueTextView->setSelectedRange({0, 0});
    m_valueTextView->resignFirstResponder();
    DocumentFieldCell::resignCopyResponder();
}

// A tap on a row already in the copy state is ignored, so it neither selects everything again nor
// tells the delegate twice.
void DocumentAttributeCellHorizontal1::didTap() {
    if (isCopyResponder())
        return;
    becomeCopyResponder();
    if (const auto delegate = this->delegate())
        delegate->documentAttributeCellDidBecomeCopyResponder(*this);
}

// Keeps the flag in step with selections made in the text view itself. Only the passage between
// empty and non-empty counts; stretching a selection from 3 to 8 characters does nothing.
void DocumentAttributeCellHorizontal1::textViewDidChangeSelection(ui::TextView& view) {
    const bool selected = view.selectedRange().length > 0;
    if (selected && !isCopyResponder()) {
        // Sets the bare flag, because becomeCopyResponder would select everything and replace the
        // part the user has just chosen.
        setCopyResponderFlag(true);
        if (const auto delegate = this->delegate())
            delegate->documentAttributeCellDidBecomeCopyResponder(*this);
    } else if (!selected && isCopyResponder()) {
        setCopyResponderFlag(false);
        if (const auto delegate = this->delegate())
            delegate->documentAttributeCellDidResignCopyResponder(*this);
    }
}

void DocumentAttributeCellHorizontal1::textViewDidCopy(ZTTextView&) {
    // The state is cleared before the delegate is called, so the delegate sees a row that is no
    // longer the copy responder.
    resignCopyResponder();
    if (const auto delegate = this->delegate())
        delegate->documentAttributeCellDidResignCopyResponder(*this);
}

void DocumentAttributeCellHorizontal1::layoutSubviews() {
    DocumentFieldCell::layoutSubviews();
    const auto content = contentView()->bounds().size;
    const double pad = metrics().titleLeftPadding;
    // The fitting size depends on the text and the column, so it is worked out on each pass,
    // before the label is measured.
    m_titleLabel->setFont(metrics().titleFont(m_titleLabel->text(), titleWidth()));
    const double titleHeight = labelHeight(*m_titleLabel, titleWidth());
    m_titleLabel->setFrame({pad, 0, titleWidth(), titleHeight});
    // Replaces the y of 0 set above: the title is centred in the cell, 1.5 points lower than the
    // exact middle, and its left edge stays at the padding.
    m_titleLabel->setCenter({pad + titleWidth() / 2, content.height / 2 + 1.5});
    // Moved left by the text view's own indent, so the letters start at pad + titleWidth + pad,
    // which is 130 for a title column of 100 and a padding of 15.
    const double x = pad + titleWidth() + pad - kPadding;
    const double width = std::max(0.0, content.width - x);
    // The frame is set twice because contentHeight depends on the width the text wraps at. The
    // second frame centres the result: a value 36 high in a cell of 60 starts at y 12. A value
    // taller than the cell is held to the cell's height.
    m_valueTextView->setFrame({x, 0, width, content.height});
    const double valueHeight = std::min(content.height, m_valueTextView->contentHeight());
    m_valueTextView->setFrame({x, std::round((content.height - valueHeight) / 2), width, valueHeight});
}

// -- two rows

double DocumentAttributeCellHorizontal2::heightForTitles(const std::string& title1, const std::string& value1,
                                                         const std::string& title2, const std::string& value2,
                                                         double width, double titleWidth) {
    return std::max(kMinimumHeight, heightForRows({{title1, value1}, {title2, value2}}, width, titleWidth));
}

double
DocumentAttributeCellHorizontal2::heightForRows(const std::vector<std::pair<std::string, std::string>>& rows,
                                                double width, double titleWidth) {
    const auto m = metrics();
    // The labels in layoutRows are wider than this by twice kPadding, so the measured height errs
    // towards more lines, not fewer.
    const double valueWidth = width - titleWidth - 2 * m.titleLeftPadding - 2 * kPadding;
    std::vector<PairExtent> pairs;
    for (const auto& [title, value] : rows) {
        const gfx::Font titleFont = m.titleFont(title, titleWidth);
        // An empty value is measured as a space, as setText shows it, so that its row keeps a
        // line's height.
        pairs.push_back({textHeight(title, titleFont, titleWidth),
                         textHeight(value.empty() ? " " : value, m.valueFont(), valueWidth),
                         titleFont.ascender(), m.valueFont().ascender()});
    }
    // The 20 becomes the gaps in layoutRows. Two bands of 18 ask for 56, which leaves three gaps
    // of about 6.7.
    return 20 + bandsHeight(placePairs(pairs));
}

void DocumentAttributeCellHorizontal2::init() {
    DocumentFieldCell::init();
    const auto m = metrics();
    m_titleLabel1 = makeLabel(m.titleFont(), titleColor());
    m_titleLabel2 = makeLabel(m.titleFont(), titleColor());
    m_valueLabel1 = makeLabel(m.valueFont(), valueColor());
    m_valueLabel2 = makeLabel(m.valueFont(), valueColor());
    for (const auto& label : {m_titleLabel1, m_valueLabel1, m_titleLabel2, m_valueLabel2})
        contentView()->addSubview(label);
    contentView()->setClipsToBounds(true);
}

void DocumentAttributeCellHorizontal2::setText(const std::shared_ptr<ui::Label>& label, std::string& kept,
                                               const std::string& text) {
    // The text is kept apart from the label because the label may show a space in its place; the
    // getters then still return an empty string.
    kept = text;
    // An empty value keeps its line's height.
    label->setText(text.empty() ? " " : text);
    setNeedsLayout();
}

void DocumentAttributeCellHorizontal2::layoutRows(const std::vector<std::shared_ptr<ui::Label>>& titles,
                                                  const std::vector<std::shared_ptr<ui::Label>>& values) {
    const auto content = contentView()->bounds().size;
    const double pad = metrics().titleLeftPadding;
    const double valueX = pad + titleWidth() + pad;
    const double valueWidth = std::max(0.0, content.width - valueX);
    const auto ascender = [](const ui::Label& label) {
        return label.font().value_or(gfx::Font::systemFont()).ascender();
    };
    std::vector<PairExtent> pairs;
    // Titles and values are paired by index, and a surplus entry in the longer list is left
    // unplaced.
    for (std::size_t i = 0; i < titles.size() && i < values.size(); ++i) {
        const auto& title = titles[i];
        const auto& value = values[i];
        // The font comes first, since both the label's height and the ascender handed to
        // placePairs depend on it.
        title->setFont(metrics().titleFont(title->text(), titleWidth()));
        title->setFrame({pad, 0, titleWidth(), labelHeight(*title, titleWidth())});
        value->setFrame({valueX, 0, valueWidth, labelHeight(*value, valueWidth)});
        pairs.push_back(
            {title->frame().size.height, value->frame().size.height, ascender(*title), ascender(*value)});
    }
    const auto places = placePairs(pairs);
    // There is one gap more than there are bands, counting those above the first and below the
    // last. Two bands of 18 in a cell of 54 leave 18, so the gaps are 6 and the bands start at 6
    // and 30.
    const double gap = (content.height - bandsHeight(places)) / (places.size() + 1);
    double y = gap;
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto title = titles[i]->frame();
        title.origin.y = y + places[i].titleTop;
        titles[i]->setFrame(title);
        auto value = values[i]->frame();
        value.origin.y = y + places[i].valueTop;
        values[i]->setFrame(value);
        y += places[i].height + gap;
    }
}

void DocumentAttributeCellHorizontal2::layoutSubviews() {
    DocumentFieldCell::layoutSubviews();
    layoutRows({m_titleLabel1, m_titleLabel2}, {m_valueLabel1, m_valueLabel2});
}

// -- two short pairs on a line

void DocumentAttributeCellHorizontal05::init() {
    // The base call creates the labels, so it must run before they are changed.
    DocumentAttributeCellHorizontal2::init();
    for (const auto& label : {titleLabel1(), titleLabel2(), valueLabel1(), valueLabel2()})
        label->setNumberOfLines(1);
}

bool DocumentAttributeCellHorizontal05::fitsOnOneLine(const std::string& value1, const std::string& title2,
                                                      const std::string& value2, double width,
                                                      double titleWidth) {
    const auto m = metrics();
    auto& measurer = gfx::TextMeasurer::shared();
    const auto widthOf = [&](const std::string& text, const gfx::Font& font) {
        // Rounded up so that a fraction of a point cannot make a pair pass here and then lack room
        // when placed.
        return std::ceil(measurer.singleLineWidth(text.empty() ? " " : text, font));
    };
    const double pad = m.titleLeftPadding;
    // Follows the positions used in layoutSubviews. With padding 15, a title column of 100, and
    // widths of 40, 30 and 50 for the first value, second title and second value, the first value
    // ends at 170, the second value starts at 245 and ends at 295: it fits in 320 but not in 290.
    // The first title is not measured, as its column is fixed.
    const double valueEnd = pad + titleWidth + pad + widthOf(value1, m.valueFont());
    const double secondValueX = valueEnd + 2 * pad + widthOf(title2, m.titleFont()) + pad;
    return valueEnd <= width && secondValueX + widthOf(value2, m.valueFont()) <= width;
}

double DocumentAttributeCellHorizontal05::heightForPairs(const std::string& title1, const std::string& value1,
                                                         const std::string& title2, const std::string& value2,
                                                         double width, double titleWidth) {
    // The same test decides the arrangement in layoutSubviews, so the height matches it when the
    // width given here is the cell's content width. The answer is 39 on one line and at least 54
    // otherwise.
    if (fitsOnOneLine(value1, title2, value2, width, titleWidth))
        return height();
    return heightForTitles(title1, value1, title2, value2, width, titleWidth);
}

void DocumentAttributeCellHorizontal05::layoutSubviews() {
    const auto content = contentView()->bounds().size;
    const bool oneLine = fitsOnOneLine(value1(), title2(), value2(), content.width, titleWidth());
    // Set on each pass and before measuring, because a cell can change between the two
    // arrangements when its texts or width change.
    for (const auto& label : {titleLabel1(), titleLabel2(), valueLabel1(), valueLabel2()})
        label->setNumberOfLines(oneLine ? 1 : 0);
    if (!oneLine) {
        // The two-row layout already runs the base layout, hence the return before the call below.
        DocumentAttributeCellHorizontal2::layoutSubviews();
        return;
    }
    // Goes past the two-row cell on purpose, since its layout would stack the pairs.
    DocumentFieldCell::layoutSubviews();
    const double pad = metrics().titleLeftPadding;
    const double valueX = pad + titleWidth() + pad;
    // Sizes a label to its text, capped at the room left, and centres it vertically. Room below
    // zero counts as none.
    const auto place = [&](const std::shared_ptr<ui::Label>& label, double x, double maxWidth) {
        auto size = label->sizeThatFits({std::max(0.0, maxWidth), 0});
        size.width = std::min(size.width, std::max(0.0, maxWidth));
        label->setFrame({x, std::round((content.height - size.height) / 2), size.width, size.height});
    };
    // The value is placed before its title because the title takes its baseline from the value's
    // frame. The title then gets the full column width whatever its text needs.
    place(valueLabel1(), valueX, content.width - valueX);
    place(titleLabel1(), pad, titleWidth());
    titleLabel1()->setFrame({pad, baselineAlignedY(*titleLabel1(), *valueLabel1()), titleWidth(),
                             titleLabel1()->frame().size.height});
    // Works from left to right, as each x comes from the frame before it: a first value at 130 and
    // 40 wide puts the second title at 200, and a title 30 wide puts the second value at 245.
    const double secondX = valueLabel1()->frame().origin.x + valueLabel1()->frame().size.width + 2 * pad;
    place(titleLabel2(), secondX, content.width - secondX);
    const double secondValueX = secondX + titleLabel2()->frame().size.width + pad;
    place(valueLabel2(), secondValueX, content.width - secondValueX);
    auto title2 = titleLabel2()->frame();
    // Only y changes here; the x found above already fixed where the second value stands.
    title2.origin.y = baselineAlignedY(*titleLabel2(), *valueLabel2());
    titleLabel2()->setFrame(title2);
}

// -- three rows

double DocumentAttributeCellHorizontal3::heightForTitles(const std::string& title1, const std::string& value1,
                                                         const std::string& title2, const std::string& value2,
                                                         const std::string& title3, const std::string& value3,
                                                         double width, double titleWidth) {
    // The floor is this cell's 79, not the two-row 54. Three bands of 18 ask for 74 and get 79; if
    // one wraps to 36 the cell needs 92.
    return std::max(height(),
                    heightForRows({{title1, value1}, {title2, value2}, {title3, value3}}, width, titleWidth));
}

void DocumentAttributeCellHorizontal3::init() {
    // Creates and adds the first two rows; the third is added to the same content view after them.
    DocumentAttributeCellHorizontal2::init();
    const auto m = metrics();
    m_titleLabel3 = makeLabel(m.titleFont(), titleColor());
    m_valueLabel3 = makeLabel(m.valueFont(), valueColor());
    contentView()->addSubview(m_titleLabel3);
    contentView()->addSubview(m_valueLabel3);
}

void DocumentAttributeCellHorizontal3::layoutSubviews() {
    // Calls the field row's layout directly, because the two-row version would first place two
    // pairs with gaps meant for two. For three bands of 18 in 79 the gaps are 6.25.
    DocumentFieldCell::layoutSubviews();
    layoutRows({titleLabel1(), titleLabel2(), m_titleLabel3}, {valueLabel1(), valueLabel2(), m_valueLabel3});
}
