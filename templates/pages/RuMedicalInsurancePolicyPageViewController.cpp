/*
 * Draws the old paper policy onto its page. Both device entry points lead to one fill, which
 * differs between them only by the table it is given. The fill gathers the holder, contract and
 * period first, then hands each value over under the name of its slot, so a renamed slot must be
 * renamed here as well.
 */
#include "templates/pages/RuMedicalInsurancePolicyPageViewController.h"

#include "model/documents/DRuMedicalInsurancePolicyOld.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuMedicalInsurancePolicyPages.h"

namespace templates {

using namespace page_values;

void RuMedicalInsurancePolicyPageViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_medical_insurance_policy::kOldPhone);
}

void RuMedicalInsurancePolicyPageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_medical_insurance_policy::kOldPad);
}

void RuMedicalInsurancePolicyPageViewController::fill(const model::DDocument& document,
                                                      const pages::PageTable& table) {
    const auto& policy = describe::as<model::DRuMedicalInsurancePolicyOld>(document);
    const PageTableFill page(*this, table);
    const auto& person = orEmpty(describe::holder(policy));
    const auto& contract = orEmpty(policy.contract());
    // The period hangs on the contract, so a policy without a contract has an empty period too,
    // and the rows below need no null checks.
    const auto& period = orEmpty(contract.period());
    // Names and the insurer as stored; only serial and number in capitals.
    page.text("company.name", orEmpty(policy.company()).name());
    page.text("serial", upper(policy.serial()));
    page.text("number", upper(policy.number()));
    page.text("person.lastName", person.lastName());
    page.text("person.firstAndMiddleNameRu", person.firstAndMiddleNameRu());
    // The birth date is one string in one slot; the contract and period dates are split over three
    // slots each, with the month as a name.
    page.text("person.birthDate", gmtDefaultDate(person.birthDate()));
    page.text("person.livePlace", person.livePlace());
    page.splitDate("contract.date", splitDateWithMonthName(contract.date()));
    page.text("contract.number", contract.number());
    page.splitDate("period.begin", splitDateWithMonthName(period.begin()));
    page.splitDate("period.end", splitDateWithMonthName(period.end()));
}

} // namespace templates
