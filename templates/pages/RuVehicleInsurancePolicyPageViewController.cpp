/*
 * Writes a vehicle insurance policy onto its page, with the phone and tablet entry points choosing
 * the slot table for one shared routine. Most values go straight to a slot of the same name, while
 * the two period dates are spread over six slots each by a helper that builds the slot names.
 */
#include "templates/pages/RuVehicleInsurancePolicyPageViewController.h"

#include "model/documents/DRuVehicleInsurancePolicy.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuVehicleInsurancePolicyPages.h"

#include <array>
#include <string>

namespace templates {

using namespace page_values;

namespace {

// The six boxes of one period date, in the order of their slots.
void drawDigitBoxes(const PageTableFill& page, const std::string& value, const OptionalDate& date) {
    // These suffixes have to match the ends of the slot names in both tables, and their order has
    // to match that of the digits.
    static constexpr std::array<const char*, 6> kBoxes = {".day.1",   ".day.2",  ".month.1",
                                                          ".month.2", ".year.3", ".year.4"};
    // For 25.12.2014 under "period.begin", .day.1 and .day.2 take 2 and 5, .month.1 and .month.2
    // take 1 and 2, and .year.3 and .year.4 take 1 and 4.
    const auto digits = dateDigitBoxes(date);
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        page.text(value + kBoxes[i], digits[i]);
}

} // namespace

void RuVehicleInsurancePolicyPageViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_vehicle_insurance_policy::kPhone);
}

void RuVehicleInsurancePolicyPageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_vehicle_insurance_policy::kPad);
}

void RuVehicleInsurancePolicyPageViewController::fill(const model::DDocument& document,
                                                      const pages::PageTable& table) {
    const auto& policy = describe::as<model::DRuVehicleInsurancePolicy>(document);
    const PageTableFill page(*this, table);
    const auto& contract = orEmpty(policy.contract());
    // The period is reached through the contract, so each of the two steps needs its own orEmpty
    // before the dates can be read.
    const auto& period = orEmpty(contract.period());
    const auto& company = orEmpty(policy.company());
    page.text("serial", upper(policy.serial()));
    page.text("number", policy.number());
    drawDigitBoxes(page, "period.begin", period.begin());
    drawDigitBoxes(page, "period.end", period.end());
    page.text("contract.cost", contract.cost());
    page.text("company.name", company.name());
    page.text("company.address", company.address());
    page.text("company.phone", company.phone());
    page.text("company.agent", company.agent());
}

} // namespace templates
