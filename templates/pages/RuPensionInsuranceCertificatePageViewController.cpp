/*
 * Writes a pension insurance certificate onto its page. The phone and tablet entry points differ
 * only in the slot table they pass on; one shared routine casts the document to its model type and
 * sends each value to a named slot of that table. The names are plain strings, so they have to
 * match the table's spelling for a value to reach its place.
 */
#include "templates/pages/RuPensionInsuranceCertificatePageViewController.h"

#include "model/documents/DRuPensionInsuranceSertificate.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuPensionInsuranceCertificatePages.h"

namespace templates {

using namespace page_values;

void RuPensionInsuranceCertificatePageViewController::fillWithDocumentIphone(
    const model::DDocument& document) {
    fill(document, pages::ru_pension_insurance_certificate::kPhone);
}

void RuPensionInsuranceCertificatePageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_pension_insurance_certificate::kPad);
}

void RuPensionInsuranceCertificatePageViewController::fill(const model::DDocument& document,
                                                           const pages::PageTable& table) {
    const auto& certificate = describe::as<model::DRuPensionInsuranceSertificate>(document);
    const PageTableFill page(*this, table);
    const auto& person = orEmpty(describe::holder(certificate));
    page.text("numberPart1", certificate.numberPart1());
    page.text("numberPart2", certificate.numberPart2());
    page.text("numberPart3", certificate.numberPart3());
    page.text("numberPart4", certificate.numberPart4());
    page.text("person.lastName", person.lastName());
    page.text("person.firstName", person.firstName());
    page.text("person.middleName", person.middleName());
    // The table has no slot called person.birthDate, only ones ending in .day, .month and .year,
    // so the date goes through splitDate rather than text. dates.delivery works the same way.
    page.splitDate("person.birthDate", splitDateWithMonthName(person.birthDate()));
    page.text("person.birthPlace", person.birthPlace());
    page.splitDate("dates.delivery", splitDateWithMonthName(orEmpty(certificate.dates()).delivery()));
}

} // namespace templates
