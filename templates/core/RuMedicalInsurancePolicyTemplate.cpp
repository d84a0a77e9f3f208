/*
 * Describes a medical insurance policy as one untitled group that covers the insurer, the holder
 * and the contract with its period. The values come straight from DDocument's own getters. The
 * contract is nested, with an optional period inside an optional contract, and each level is
 * checked before it is read.
 */
#include "templates/core/RuMedicalInsurancePolicyTemplate.h"

#include "model/documents/DRuMedicalInsurancePolicyOld.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

// The secure flag is ignored, so the holder's place of living and the contract number are listed
// in either case.
DocumentTemplate::Groups
RuMedicalInsurancePolicyTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                 bool) const {
    const Titles title(documentLanguageStrings());
    const auto* person = holder(document);
    const auto& contract = document.contract();
    // With std::nullopt as the other branch, the conditional yields a temporary optional, and
    // binding it to a const reference keeps it alive until the method ends. A missing contract
    // thus looks the same as a contract without a period.
    const auto& period = contract ? contract->period() : std::nullopt;
    const auto& company = document.company();
    // A contract without a period still shows its number and date, while begin and end are passed
    // to defaultDate as std::nullopt. Without a contract all four are std::nullopt.
    return {DocumentAttributeGroupMake(
        std::nullopt, {DocumentAttributeItem1Make(title("document.attribute.name"), document.name()),
                       SerialAndNumberAttributeItem(document.serial(), document.number(), title.strings()),
                       DocumentAttributeItem1Make(title("document.attribute.company.name.1"),
                                                  company ? company->name() : std::nullopt),
                       PersonNameAttributeItem(person, title.strings()),
                       DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                                  defaultDate(person ? person->birthDate() : std::nullopt)),
                       DocumentAttributeItem1Make(title("document.attribute.person.live.place.3"),
                                                  person ? person->livePlace() : std::nullopt),
                       DocumentAttributeItem1Make(title("document.attribute.contract.number"),
                                                  contract ? contract->number() : std::nullopt),
                       DocumentAttributeItem1Make(title("document.attribute.contract.date"),
                                                  defaultDate(contract ? contract->date() : std::nullopt)),
                       DocumentAttributeItem1Make(title("document.attribute.contract.period.begin.1"),
                                                  defaultDate(period ? period->begin() : std::nullopt)),
                       DocumentAttributeItem1Make(title("document.attribute.contract.period.end.1"),
                                                  defaultDate(period ? period->end() : std::nullopt))})};
}

} // namespace templates
