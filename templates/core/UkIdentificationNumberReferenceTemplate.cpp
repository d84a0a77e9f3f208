/*
 * Prepares an identification number reference as two attribute groups and as the texts of its
 * printed page. The description takes its titles from the document's language strings, while the
 * static page method returns bare values keyed by slot name. Both read the same model object and
 * allow for a missing holder or missing dates. They differ in form: the page upper-cases the
 * issuing body and the names and uses its own date pattern, while the description passes the
 * values unchanged and uses defaultDate.
 */
#include "templates/core/UkIdentificationNumberReferenceTemplate.h"

#include "model/documents/DUkIdentificationNumberReference.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"

namespace templates {

using namespace describe;

DocumentTemplate::Groups
UkIdentificationNumberReferenceTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                        bool) const {
    const auto& reference = as<model::DUkIdentificationNumberReference>(document);
    const Titles title(documentLanguageStrings());
    const auto& dates = reference.dates();
    return {
        DocumentAttributeGroupMake(
            std::nullopt,
            {DocumentAttributeItem1Make(title("document.attribute.name"), reference.name()),
             DocumentAttributeItem1Make(title("document.attribute.deliveredBy.1"), reference.deliveredBy()),
             PersonNameAttributeItem(holder(reference), title.strings()),
             DocumentAttributeItem1Make(title("inn.attribute.number"), reference.number()),
             DocumentAttributeItem1Make(title("document.attribute.dates.entry"),
                                        defaultDate(dates ? dates->entry() : std::nullopt)),
             DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                        defaultDate(dates ? dates->delivery() : std::nullopt))}),
        DocumentAttributeGroupMake(title("inn.attribute.service"),
                                   {DocumentAttributeItem1Make(title("inn.attribute.service.number1.2"),
                                                               reference.numberNWithMask()),
                                    DocumentAttributeItem1Make(title("inn.attribute.service.number2.2"),
                                                               reference.numberGWithMask())}),
    };
}

// The names fill two slots: the last name alone, and the first and middle names as one text. For a
// null holder both get none. OptionalString gives the two branches of that conditional a common
// type. With the pattern dd/MM/yyyy, 5 March 2001 reads 05/03/2001. The main number is passed on
// as stored; only the two service numbers go through a mask.
UkPageTexts::Values UkIdentificationNumberReferenceTemplate::pageValues(const model::DDocument& document) {
    const auto& reference = as<model::DUkIdentificationNumberReference>(document);
    const auto* person = holder(reference);
    const auto& issue = reference.dates();
    return {
        {"deliveredBy", page_values::upper(reference.deliveredBy())},
        {"person.lastName", page_values::upper(person ? person->lastName() : std::nullopt)},
        {"person.firstAndMiddleNameRu",
         page_values::upper(person ? OptionalString(person->firstAndMiddleNameRu()) : std::nullopt)},
        {"number", reference.number()},
        {"dates.entry", page_values::gmtDate(issue ? issue->entry() : std::nullopt, "dd/MM/yyyy")},
        {"dates.delivery", page_values::gmtDate(issue ? issue->delivery() : std::nullopt, "dd/MM/yyyy")},
        {"numberNWithMask", reference.numberNWithMask()},
        {"numberGWithMask", reference.numberGWithMask()},
    };
}

} // namespace templates
