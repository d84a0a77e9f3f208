/*
 * Draws a marriage certificate's values onto its page. The phone and iPad entry points differ only
 * in the table they hand to one shared fill, which reads the record and passes each value on under
 * a slot name. The tables alone decide position, size and colour, so the names used here must
 * match theirs on both devices.
 */
#include "templates/pages/RuMarriageCertificatePageViewController.h"

#include "model/documents/DRuMarriageCertificate.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuMarriageCertificatePages.h"

#include <string>

namespace templates {

using namespace page_values;

namespace {

// A spouse's four rows; birth dates with slashes.
void drawSpouse(const PageTableFill& page, const std::string& value, const model::DPerson& spouse) {
    // The prefix picks the spouse's own slots: "husband" and ".birthPlace" make
    // "husband.birthPlace", a name the tables list twice, for two rows.
    page.text(value + ".lastName", spouse.lastName());
    page.text(value + ".firstAndMiddleNameRu", spouse.firstAndMiddleNameRu());
    page.text(value + ".birthDate", gmtDate(spouse.birthDate(), "dd/MM/yyyy"));
    page.text(value + ".birthPlace", spouse.birthPlace());
}

} // namespace

void RuMarriageCertificatePageViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_marriage_certificate::kPhone);
}

void RuMarriageCertificatePageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_marriage_certificate::kPad);
}

void RuMarriageCertificatePageViewController::fill(const model::DDocument& document,
                                                   const pages::PageTable& table) {
    const auto& certificate = describe::as<model::DRuMarriageCertificate>(document);
    const PageTableFill page(*this, table);
    // A certificate may lack its act, a spouse or its dates; orEmpty lets the rows below read on
    // without null checks.
    const auto& act = orEmpty(certificate.act());
    drawSpouse(page, "husband", orEmpty(certificate.husband()));
    drawSpouse(page, "wife", orEmpty(certificate.wife()));
    page.text("marriageDate", gmtDefaultDate(certificate.marriageDate()));
    // "act.date" is only a prefix: the tables hold its day, month and year as separate slots.
    page.splitDate("act.date", splitDateWithMonthName(act.date()));
    page.text("act.recordNumber", act.recordNumber());
    page.text("registrationPlace", certificate.registrationPlace());
    page.splitDate("dates.delivery", splitDateWithMonthName(orEmpty(certificate.dates()).delivery()));
    page.text("serialAndNumber", upper(certificate.serialAndNumber()));
}

} // namespace templates
