/*
 * Fills page 1 of the military ID by matching document values to named slots. Both device entry
 * points run the same fill with a different table, so a field added here belongs in both tables.
 */
#include "templates/pages/RuMilitaryIDPage1ViewController.h"

#include "model/documents/DRuMilitaryID.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuMilitaryIdPages.h"

namespace templates {

using namespace page_values;

void RuMilitaryIDPage1ViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_military_id::kPage1Phone);
}

void RuMilitaryIDPage1ViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_military_id::kPage1Pad);
}

void RuMilitaryIDPage1ViewController::fill(const model::DDocument& document, const pages::PageTable& table) {
    const auto& id = describe::as<model::DRuMilitaryID>(document);
    const PageTableFill page(*this, table);
    const auto& person = orEmpty(describe::holder(id));
    page.text("serialAndNumber", upper(id.serialAndNumber()));
    // Names as the holder wrote them.
    page.text("person.lastName", person.lastName());
    page.text("person.firstName", person.firstName());
    page.text("person.middleName", person.middleName());
    page.text("person.birthDate", gmtDefaultDate(person.birthDate()));
    page.text("deliveredBy", id.deliveredBy());
    // One name covers three slots: the tables hold "dates.delivery" with .day, .month and .year
    // added, each with its own edges.
    page.splitDate("dates.delivery", splitDateWithMonthName(orEmpty(id.dates()).delivery()));
    // The photo's place comes from the table's frames, not from its slots.
    page.photo("person.photo", person.photo());
}

} // namespace templates
