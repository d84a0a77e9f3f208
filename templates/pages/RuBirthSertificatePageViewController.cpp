/*
 * Fills the birth certificate page from its document. The iPhone and iPad entry points differ only
 * in the table they pass to one shared routine, which reads the child, the parents and the act
 * record and sends each value to its named slots through PageTableFill.
 */
#include "templates/pages/RuBirthSertificatePageViewController.h"

#include "model/documents/DRuBirthSertificate.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuBirthCertificatePages.h"

namespace templates {

using namespace page_values;

void RuBirthSertificatePageViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_birth_certificate::kPhone);
}

void RuBirthSertificatePageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_birth_certificate::kPad);
}

// Each name used here must exist in both idioms' tables; an unknown one throws, and the values
// after it are not set.
void RuBirthSertificatePageViewController::fill(const model::DDocument& document,
                                                const pages::PageTable& table) {
    const auto& certificate = describe::as<model::DRuBirthSertificate>(document);
    const PageTableFill page(*this, table);
    // orEmpty yields references, so the calls below read the fields without testing whether a
    // record is present.
    const auto& child = orEmpty(describe::holder(certificate));
    const auto& father = orEmpty(certificate.father());
    const auto& mother = orEmpty(certificate.mother());
    const auto& act = orEmpty(certificate.act());
    page.text("person.lastName", child.lastName());
    page.text("person.firstAndMiddleNameRu", child.firstAndMiddleNameRu());
    page.text("person.birthDate", gmtDate(child.birthDate(), "dd/MM/yyyy"));
    // One call covers both birth place rows: the text flows from the first to the second.
    page.text("person.birthPlace", child.birthPlace());
    page.splitDate("act.date", splitDateWithMonthName(act.date()));
    page.text("act.recordNumber", act.recordNumber());
    page.text("father.fullNameRu", father.fullNameRu());
    page.text("father.citizenship", describe::nameOf(father.citizenship()));
    page.text("mother.fullNameRu", mother.fullNameRu());
    page.text("mother.citizenship", describe::nameOf(mother.citizenship()));
    page.text("registrationPlace", certificate.registrationPlace());
    page.splitDate("dates.delivery", splitDateWithMonthName(orEmpty(certificate.dates()).delivery()));
    page.text("serialAndNumber", upper(certificate.serialAndNumber()));
}

} // namespace templates
