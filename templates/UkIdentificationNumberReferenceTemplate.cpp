/*
 * Presents an identification number reference in two ways: as titled attribute groups for its
 * description, and as a drawn page whose slots are filled by name. The page combines a phone and a
 * pad layout table, the function that computes the slot texts and a background image. The
 * description keeps the stored spelling, while the page upper-cases the names and the issuing
 * body.
 */
#include "templates/UkIdentificationNumberReferenceTemplate.h"

#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DUkIdentificationNumberReference.h"
#include "templates/DescriptionValues.h"
#include "templates/DocumentPageViewController.h"
#include "templates/PageValues.h"
#include "templates/pages/UkIdentificationNumberReferencePages.h"

namespace templates {

using namespace describe;

DocumentTemplate::Groups
UkIdentificationNumberReferenceTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                        bool) const {
    const auto& reference = as<model::DUkIdentificationNumberReference>(document);
    const Titles title(documentLanguageStrings());
    const auto& dates = reference.dates();
    // Both groups are returned whatever the document holds: a missing date or holder leaves its
    // item in place without a value, so the order of items never shifts.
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

namespace {

// An issuing body of two lines lifts its first line to the given baseline, so the two stand apart.
ZTTextLineDraw::TextCompletion liftFirstLineOfTwo(double firstBaseline) {
    // The baseline is captured by value because the completion runs after this function has
    // returned.
    return [firstBaseline](ui::Label& label, std::size_t index, std::size_t count) {
        // Only an exact pair is adjusted: of two lines, index 0 moves and index 1 stays where the
        // layout put it. A single line, or three, keeps the positions it had.
        if (index == 0 && count == 2)
            labels::setTopBaseLineY(label, firstBaseline);
    };
}

} // namespace

DocumentTemplate::PagePointer UkIdentificationNumberReferenceTemplate::page1ViewController() const {
    namespace table = pages::uk_identification_number_reference;
    // No document is at hand here, so the page gets the function pageValues and not finished
    // texts. The name "deliveredBy" has to match the key used there, or the completion would not
    // belong to that text. The phone variant comes before the pad one in both the tables and the
    // completions.
    return UkPageDrawing(table::kPhone, table::kPad)
        .withValues(&pageValues)
        .withCompletion("deliveredBy", liftFirstLineOfTwo(table::kTwoLineFirstBaselinePhone),
                        liftFirstLineOfTwo(table::kTwoLineFirstBaselinePad))
        .makePage(page1BackgroundImage());
}

// The keys are the slot names of the page tables, so renaming one here without the table would
// leave its slot without a text.
UkPageDrawing::Values UkIdentificationNumberReferenceTemplate::pageValues(const model::DDocument& document) {
    const auto& reference = as<model::DUkIdentificationNumberReference>(document);
    const auto* person = holder(reference);
    const auto& issue = reference.dates();
    // The number and the two masked numbers go through unchanged. The first and middle name is
    // wrapped in OptionalString so that both arms of its conditional have one type. Dates are
    // written in GMT with slashes, so 5 March 2012 becomes 05/03/2012; the pattern has no month
    // name, so the default language makes no difference.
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
