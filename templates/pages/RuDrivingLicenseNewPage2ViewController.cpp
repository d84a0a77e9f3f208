/*
 * Fills the back of the licence in two parts. The serial, number and notes go through a slot table
 * chosen by the iPhone or iPad hook, while the category table is drawn from labels made afresh for
 * each document. Those labels are held in m_tableLabels as well as on the page view, and that list
 * lets the next fill take them away again. A category reaches the page only if its type code
 * matches a row, and the row then gives the height for up to three texts.
 */
#include "templates/pages/RuDrivingLicenseNewPage2ViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DDocumentUtility.h"
#include "model/documents/DRuDrivingLicenseNew.h"
#include "platform/ui/Label.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"

namespace templates {

using namespace page_values;
namespace licence_pages = pages::ru_driving_license_new;

void RuDrivingLicenseNewPage2ViewController::viewDidLoad() {
    DocumentPageViewController::viewDidLoad();
    m_tableLabels.clear();
}

void RuDrivingLicenseNewPage2ViewController::fillWithDocument(
    const std::shared_ptr<model::DDocument>& document) {
    // The base fill comes first, and the category table is redrawn after it, whichever document
    // was shown before.
    DocumentPageViewController::fillWithDocument(document);
    // Each label is taken off the page before the list is cleared. Clearing alone would drop only
    // the references held here and leave the old texts on the page beneath the new ones.
    for (const auto& label : m_tableLabels)
        label->removeFromSuperview();
    m_tableLabels.clear();
    // With a null document the old labels are already gone, so the table is left blank.
    if (document)
        drawCategoryTable(*document, IsIpad() ? licence_pages::kTablePad : licence_pages::kTablePhone);
}

void RuDrivingLicenseNewPage2ViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, licence_pages::kPage2Phone);
}

void RuDrivingLicenseNewPage2ViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, licence_pages::kPage2Pad);
}

void RuDrivingLicenseNewPage2ViewController::fill(const model::DDocument& document,
                                                  const pages::PageTable& table) {
    const auto& licence = describe::as<model::DRuDrivingLicenseNew>(document);
    const PageTableFill page(*this, table);
    page.text("serialAndNumber",
              model::DDocumentUtility::defaultFormatSerial(licence.serialWithMask(), licence.number()));
    page.text("notes", licence.notes());
}

const pages::TableRow*
RuDrivingLicenseNewPage2ViewController::rowForCategory(const model::DRuDLNCategory& category,
                                                       const CategoryTable& table) {
    // A category without a type cannot be matched, and the loop below reads through the type.
    if (!category.type())
        return nullptr;
    // Rows are matched by type code and not by position. The pointer returned points into the
    // table passed in, so it is valid only as long as that table; the tables used here are
    // constants.
    for (const auto& row : table.rows)
        if (row.typeCode == category.type()->code())
            return &row;
    return nullptr;
}

void RuDrivingLicenseNewPage2ViewController::drawCategoryTable(const model::DDocument& document,
                                                               const CategoryTable& table) {
    // addTableLabel uses the page view without a check of its own, so this test has to come before
    // any label is made.
    if (!pageView())
        return;
    const auto& licence = describe::as<model::DRuDrivingLicenseNew>(document);
    // A licence with no category list is treated as one with an empty list, and nothing is drawn.
    for (const auto& category : licence.categories().value_or(std::vector<model::DRuDLNCategory>{})) {
        const pages::TableRow* row = rowForCategory(category, table);
        if (!row)
            continue;
        // The row's y is its bottom edge and the text stands a little above it: on iPhone type
        // code 1 has y 60.5, less 3, so its baseline is 57.5.
        const double baseline = row->y - table.baselineAboveBottom;
        const auto& dates = orEmpty(category.dates());
        // Each date is tested before its formatted text is dereferenced; a missing date leaves its
        // cell empty and does not affect the others in the row.
        if (dates.delivery())
            addTableLabelWithText(*gmtDefaultDate(dates.delivery()), table.deliveryCentreX, baseline, table);
        if (dates.expiration())
            addTableLabelWithText(*gmtDefaultDate(dates.expiration()), table.expirationCentreX, baseline,
                                  table);
        if (category.notes() && !category.notes()->empty())
            addTableLabelWithText(*category.notes(), table.notesX, table.notesWidth, baseline, table);
    }
}

RuDrivingLicenseNewPage2ViewController::LabelPointer
RuDrivingLicenseNewPage2ViewController::addTableLabel(const std::string& text, double baseline,
                                                      const CategoryTable& table) {
    auto label = ui::Label::create();
    label->setFont(Theme::fontWithSize(table.fontSize));
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextColor(gfx::Color::black());
    label->setText(text);
    pageView()->addSubview(label);
    m_tableLabels.push_back(label);
    // The font and text must be set before this call, which sizes the label to them, and the label
    // is placed on its baseline only once it has its final height.
    label->sizeToFit();
    labels::setTopBaseLineY(*label, baseline);
    return label;
}

void RuDrivingLicenseNewPage2ViewController::addTableLabelWithText(const std::string& text, double centerX,
                                                                   double baseline,
                                                                   const CategoryTable& table) {
    const auto label = addTableLabel(text, baseline, table);
    // The label is already as wide as its text, so centring the label centres the date on the
    // column, 107 for the issue date on iPhone.
    views::setCenterX(*label, centerX);
}

void RuDrivingLicenseNewPage2ViewController::addTableLabelWithText(const std::string& text, double x,
                                                                   double width, double baseline,
                                                                   const CategoryTable& table) {
    // Longer notes are cut by the label, never shrunk.
    const auto label = addTableLabel(text, baseline, table);
    views::setX(*label, x);
    // The column width replaces the width fitted to the text. On iPhone the cell runs from 188 to
    // 263 however long the note is.
    views::setWidth(*label, width);
}

} // namespace templates
