/*
 * Puts the values of an old-format licence on its single page. The iPhone and iPad hooks differ
 * only in the table they choose; the shared fill then pairs each value with a slot name, and the
 * table decides where and in what font it appears. A name used here has to be spelled as in the
 * table.
 */
#include "templates/pages/RuDrivingLicensePageViewController.h"

#include "model/documents/DRuDrivingLicense.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuDrivingLicensePages.h"

namespace templates {

using namespace page_values;

void RuDrivingLicensePageViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_driving_license::kPhone);
}

void RuDrivingLicensePageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_driving_license::kPad);
}

void RuDrivingLicensePageViewController::fill(const model::DDocument& document,
                                              const pages::PageTable& table) {
    const auto& licence = describe::as<model::DRuDrivingLicense>(document);
    const PageTableFill page(*this, table);
    // The holder and the dates may be missing from a licence; orEmpty lets the lines below read
    // their fields without a check at each one.
    const auto& person = orEmpty(describe::holder(licence));
    const auto& dates = orEmpty(licence.dates());
    // Serial and number are separate values because the form prints them in two places, each with
    // its own slot.
    page.text("serial", upper(licence.serial()));
    page.text("number", upper(licence.number()));
    // No flag set still reads "*****".
    page.text("category", upper(orEmpty(licence.category()).toString()));
    page.text("person.lastName", upper(person.lastName()));
    page.text("person.lastNameEn", upper(person.lastNameEn()));
    page.text("person.firstName", upper(person.firstName()));
    page.text("person.firstNameEn", upper(person.firstNameEn()));
    page.text("person.middleName", upper(person.middleName()));
    page.text("person.birthDate", gmtDefaultDate(person.birthDate()));
    page.text("person.birthPlace", upper(person.birthPlace()));
    // One value for two slots: the table lists this name twice, for two lines.
    page.text("person.livePlace", upper(person.livePlace()));
    page.text("deliveredBy", upper(licence.deliveredBy()));
    page.text("dates.delivery", gmtDefaultDate(dates.delivery()));
    page.text("dates.expiration", gmtDefaultDate(dates.expiration()));
    // Notes are not put through upper, unlike the other free text on this page.
    page.text("notes", oneLine(licence.notes()));
    // The photograph is placed by the table's frames and not by its slots.
    page.photo("person.photo", person.photo());
}

} // namespace templates
