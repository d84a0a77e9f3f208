/*
 * Turns a list of licence categories into small framed labels and flows them in rows inside the
 * box. setCategories builds the labels, with the type code choosing font and size, and asks for a
 * layout. layoutSubviews then moves them without looking at the categories again: each label's
 * frame carries its size, and the order of the subviews is the order of the marks. Every subview
 * is therefore treated as a mark, and setCategories removes them all.
 */
#include "templates/pages/RuDrivingLicenseNewPageCategoriesView.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/core/Text.h"
#include "platform/ui/Make.h"

#include <cmath>

namespace templates {

namespace {

// Used both between marks in a row and between rows.
constexpr double kMarkSpacing = 1.5;
constexpr double kMarkBorderWidth = 0.5;

// A category without a type gets -1, which falls outside every range tested below: it takes the
// bold face and a size of zero.
long codeOf(const model::DRuDLNCategory& category) {
    return category.type() ? category.type()->code() : -1;
}

} // namespace

std::shared_ptr<RuDrivingLicenseNewPageCategoriesView>
RuDrivingLicenseNewPageCategoriesView::create(const gfx::Rect& frame) {
    return create(frame, marksForIdiom());
}

std::shared_ptr<RuDrivingLicenseNewPageCategoriesView>
RuDrivingLicenseNewPageCategoriesView::create(const gfx::Rect& frame, const Marks& marks) {
    return ui::make<RuDrivingLicenseNewPageCategoriesView>(frame, marks);
}

RuDrivingLicenseNewPageCategoriesView::RuDrivingLicenseNewPageCategoriesView(const gfx::Rect& frame,
                                                                             const Marks& marks)
    : ui::View(frame), m_marks(marks) {}

const RuDrivingLicenseNewPageCategoriesView::Marks& RuDrivingLicenseNewPageCategoriesView::marksForIdiom() {
    return IsIpad() ? pages::ru_driving_license_new::kMarksPad : pages::ru_driving_license_new::kMarksPhone;
}

void RuDrivingLicenseNewPageCategoriesView::setCategories(
    const std::vector<model::DRuDLNCategory>& categories) {
    // The list is copied, so removing marks from the view does not disturb the loop that walks it.
    const auto marks = subviews();
    for (const auto& mark : marks)
        mark->removeFromSuperview();
    for (const auto& category : categories)
        addSubview(labelForCategory(category));
    // New labels all sit at the origin until the layout pass spreads them out.
    setNeedsLayout();
}

// The test has no upper limit, so code 9 would be italic too, though sizeForCategory gives it no
// size and its label is hidden.
gfx::Font
RuDrivingLicenseNewPageCategoriesView::fontForCategory(const model::DRuDLNCategory& category) const {
    // The tram and the trolleybus are written out as words, in italic.
    return codeOf(category) > 6 ? Theme::italicFontWithSize(m_marks.fontSize)
                                : Theme::boldFontWithSize(m_marks.fontSize);
}

// Two-character names such as BE keep their capitals, while a longer one such as "Трамвай" becomes
// "трамвай".
std::string RuDrivingLicenseNewPageCategoriesView::textForCategory(const model::DRuDLNCategory& category) {
    if (!category.type())
        return {};
    const std::string& name = category.type()->name();
    return core::text::length(name) >= 3 ? core::text::lowercase(name) : name;
}

// With the iPhone measures code 0 gives 11 by 11, code 5 gives 17.5 by 11 and code 7 gives 49 by
// 11.
gfx::Size
RuDrivingLicenseNewPageCategoriesView::sizeForCategory(const model::DRuDLNCategory& category) const {
    const double h = m_marks.labelHeight;
    const long code = codeOf(category);
    if (code >= 0 && code <= 3)
        return {h, h};
    if (code >= 4 && code <= 6)
        return {m_marks.pairWidth, h};
    if (code == 7)
        return {m_marks.tramWidth, h};
    if (code == 8)
        return {m_marks.trolleybusWidth, h};
    return {0, 0};
}

std::shared_ptr<ui::Label>
RuDrivingLicenseNewPageCategoriesView::labelForCategory(const model::DRuDLNCategory& category) const {
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clear());
    label->setBorderWidth(kMarkBorderWidth);
    label->setBorderColor(gfx::Color::black());
    label->setTextColor(gfx::Color::black());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(fontForCategory(category));
    label->setText(textForCategory(category));
    const gfx::Size size = sizeForCategory(category);
    // Only the size matters here; layoutSubviews reads it back and sets the real origin.
    label->setFrame({{0, 0}, size});
    // A type without a mark of its own shows nothing, not its name spilling out of a box of no size.
    label->setHidden(size.isEmpty());
    return label;
}

// In the iPhone box, 107 wide, A to D and the three pairs take 105.5 and share the first row. The
// tram would start at 107 and so wraps to y 12, and the trolleybus after it runs from 50.5 to 107.
void RuDrivingLicenseNewPageCategoriesView::layoutSubviews() {
    const double h = m_marks.labelHeight;
    const double width = bounds().size.width;
    double x = 0;
    double y = 0;
    for (const auto& mark : subviews()) {
        const gfx::Size size = mark->frame().size;
        // The comparison is strict, so a mark that ends exactly on the right edge stays in its
        // row. The trolleybus on iPhone depends on this.
        if (x + size.width > width) {
            // Truncation keeps rows on whole coordinates: 0 + 11 + 1.5 becomes 12 on iPhone, and 0
            // + 16 + 1.5 becomes 17 on iPad.
            y = std::trunc(y + h + kMarkSpacing);
            x = 0;
        }
        mark->setFrame({{x, y}, size});
        x += size.width + kMarkSpacing;
    }
}

} // namespace templates
