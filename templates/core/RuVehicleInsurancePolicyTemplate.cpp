/*
 * Describes an insurance policy as one untitled group covering the policy, its contract and the
 * insurer. It reads everything through the DDocument interface, with no cast to a policy type,
 * unlike the templates that go through as<>. The contract, its period and the company are
 * optional, and a missing one leaves its items in place without a value.
 */
#include "templates/core/RuVehicleInsurancePolicyTemplate.h"

#include "model/documents/DRuVehicleInsurancePolicy.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

DocumentTemplate::Groups
RuVehicleInsurancePolicyTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                 bool) const {
    const Titles title(documentLanguageStrings());
    const auto& contract = document.contract();
    // The period lives inside the contract, so a missing contract leaves both dates none. A
    // contract without a period still gives its cost.
    const auto& period = contract ? contract->period() : std::nullopt;
    const auto& company = document.company();
    // Reads one DCompany value through a getter pointer, or none when the document has no company,
    // so the four company items need no tests of their own.
    const auto insurer = [&](auto member) { return company ? (*company.*member)() : std::nullopt; };
    using model::DCompany;
    return {DocumentAttributeGroupMake(
        std::nullopt,
        {DocumentAttributeItem1Make(title("document.attribute.name"), document.name()),
         SerialAndNumberAttributeItem(document.serial(), document.number(), title.strings()),
         DocumentAttributeItem1Make(title("document.attribute.contract.period.begin.2"),
                                    defaultDate(period ? period->begin() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.contract.period.end.2"),
                                    defaultDate(period ? period->end() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.contract.cost"),
                                    contract ? contract->cost() : std::nullopt),
         DocumentAttributeItem1Make(title("document.attribute.company.name.2"), insurer(&DCompany::name)),
         DocumentAttributeItem1Make(title("document.attribute.company.address"), insurer(&DCompany::address)),
         DocumentAttributeItem1Make(title("document.attribute.company.phone.2"), insurer(&DCompany::phone)),
         DocumentAttributeItem1Make(title("document.attribute.company.agent"), insurer(&DCompany::agent))})};
}

} // namespace templates
