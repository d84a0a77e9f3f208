/*
 * Puts the values of a passport for travel abroad on its data page. The device hook chooses a
 * table of positions, and one fill shared by both devices sends each value to the slot of the same
 * name. Text is put in capitals here, before it reaches the page, while the number and the dates
 * take their own paths.
 */
#include "templates/pages/RuForeignPassportPageViewController.h"

#include "model/documents/DRuForeignPassport.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuForeignPassportPages.h"

namespace templates {

using namespace page_values;

void RuForeignPassportPageViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_foreign_passport::kPhone);
}

void RuForeignPassportPageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_foreign_passport::kPad);
}

void RuForeignPassportPageViewController::fill(const model::DDocument& document,
                                               const pages::PageTable& table) {
    const auto& passport = describe::as<model::DRuForeignPassport>(document);
    const PageTableFill page(*this, table);
    // A passport may lack a holder or dates; after orEmpty the fields can be read without further
    // checks.
    const auto& person = orEmpty(describe::holder(passport));
    const auto& dates = orEmpty(passport.dates());
    page.text("person.lastName", upper(person.lastName()));
    page.text("person.lastNameEn", upper(person.lastNameEn()));
    // The Cyrillic line carries first and middle names together, whereas the Latin line below
    // takes the first name alone.
    page.text("person.firstAndMiddleNameRu", upper(person.firstAndMiddleNameRu()));
    page.text("person.firstNameEn", upper(person.firstNameEn()));
    // The number is passed on just as the document gives it, with no change of case.
    page.text("numberWithMask", passport.numberWithMask());
    // Citizenship is not plain text like its neighbours, so its name is taken first and then put
    // in capitals.
    page.text("person.citizenship", upper(describe::nameOf(person.citizenship())));
    page.text("person.birthDate", gmtDefaultDate(person.birthDate()));
    page.text("person.birthPlace", upper(person.birthPlace()));
    page.text("dates.delivery", gmtDefaultDate(dates.delivery()));
    page.text("dates.expiration", gmtDefaultDate(dates.expiration()));
    page.text("deliveredBy", upper(passport.deliveredBy()));
    // The photograph goes through a call of its own, since it fills a frame and not a line of
    // text.
    page.photo("person.photo", person.photo());
}

} // namespace templates
