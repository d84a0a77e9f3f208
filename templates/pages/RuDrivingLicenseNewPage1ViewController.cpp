/*
 * Fills the front page of the new driving licence and adds a subview for its categories.
 * viewDidLoad creates that subview inside the frame the page table gives; a later fill writes
 * texts and photo through PageTableFill and passes the categories to the subview. The table for
 * the frame is picked by IsIpad(), the one for the values by which entry point is called, so the
 * two must agree for the categories to line up with the rest.
 */
#include "templates/pages/RuDrivingLicenseNewPage1ViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "model/documents/DDocumentUtility.h"
#include "model/documents/DRuDrivingLicenseNew.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuDrivingLicenseNewPages.h"

namespace templates {

using namespace page_values;

void RuDrivingLicenseNewPage1ViewController::viewDidLoad() {
    DocumentPageViewController::viewDidLoad();
    // With no page view there is nothing to hold the subview, so m_categoriesView is left unset
    // and fill has to test it.
    if (!pageView())
        return;
    const auto& table =
        IsIpad() ? pages::ru_driving_license_new::kPage1Pad : pages::ru_driving_license_new::kPage1Phone;
    // Both idioms' tables must have a "categories" frame, because frame() returns null for a name
    // it does not find.
    const pages::Frame* box = table.frame("categories");
    m_categoriesView =
        RuDrivingLicenseNewPageCategoriesView::create({box->x, box->y, box->width, box->height});
    pageView()->addSubview(m_categoriesView);
}

void RuDrivingLicenseNewPage1ViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_driving_license_new::kPage1Phone);
}

void RuDrivingLicenseNewPage1ViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_driving_license_new::kPage1Pad);
}

// The Russian and the English form of a value have slots of their own, so each is a separate call.
// A name missing from the table throws and ends the fill there.
void RuDrivingLicenseNewPage1ViewController::fill(const model::DDocument& document,
                                                  const pages::PageTable& table) {
    const auto& licence = describe::as<model::DRuDrivingLicenseNew>(document);
    const PageTableFill page(*this, table);
    const auto& person = orEmpty(describe::holder(licence));
    const auto& dates = orEmpty(licence.dates());
    page.text("person.lastName", upper(person.lastName()));
    page.text("person.lastNameEn", upper(person.lastNameEn()));
    page.text("person.firstAndMiddleNameRu", upper(person.firstAndMiddleNameRu()));
    page.text("person.firstAndMiddleNameEn", upper(person.firstAndMiddleNameEn()));
    page.text("person.birthDate", gmtDefaultDate(person.birthDate()));
    page.text("person.birthPlace", upper(person.birthPlace()));
    page.text("person.birthPlaceEn", upper(person.birthPlaceEn()));
    page.text("dates.delivery", gmtDefaultDate(dates.delivery()));
    page.text("dates.expiration", gmtDefaultDate(dates.expiration()));
    page.text("deliveredBy", upper(licence.deliveredBy()));
    page.text("deliveredByEn", upper(licence.deliveredByEn()));
    page.text("serialAndNumber",
              model::DDocumentUtility::defaultFormatSerial(licence.serialWithMask(), licence.number()));
    page.text("person.livePlace", upper(person.livePlace()));
    page.text("person.livePlaceEn", upper(person.livePlaceEn()));
    // Texts and photo are filled even without the subview. A missing category list is passed on as
    // an empty one instead of being skipped, so the subview gets a list on each fill.
    if (m_categoriesView)
        m_categoriesView->setCategories(licence.categories().value_or(std::vector<model::DRuDLNCategory>{}));
    page.photo("person.photo", person.photo());
}

} // namespace templates
