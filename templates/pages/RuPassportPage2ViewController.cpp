/*
 * Draws the registration form once when the view loads and writes the values over it on each fill.
 * Both steps pick a phone or pad table, and the two must belong together, since the text slots are
 * placed to sit just above the drawn rules.
 */
#include "templates/pages/RuPassportPage2ViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "model/documents/DRuPassport.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"

namespace templates {

void RuPassportPage2ViewController::viewDidLoad() {
    // The base class finishes its own loading first, because the form is then drawn into
    // pageView().
    DocumentPageViewController::viewDidLoad();
    drawForm(IsIpad() ? pages::ru_passport::kPage2Pad : pages::ru_passport::kPage2Phone);
}

void RuPassportPage2ViewController::drawForm(const pages::PageTable& table) {
    // Titles and rules come from the table alone and need no document, so the blank form is there
    // even before the first fill.
    for (const auto& title : table.titles)
        drawFormTitle(std::string(title.text), title, pageView());
    drawFormRules(table.rules, pageView());
}

void RuPassportPage2ViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_passport::kPage2Phone);
}

void RuPassportPage2ViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_passport::kPage2Pad);
}

void RuPassportPage2ViewController::fill(const model::DDocument& document, const pages::PageTable& table) {
    const auto& registration = describe::as<model::DRuPassport>(document).registration();
    // A passport without registration gives no residence either, so one check covers both levels.
    const auto residence = registration ? registration->residence() : std::nullopt;
    // Takes the getter as a member pointer, so the test for a missing residence is written once
    // for all seven address fields.
    const auto field = [&residence](const std::optional<std::string>& (model::DRuPResidence::*get)() const) {
        return residence ? ((*residence).*get)() : std::nullopt;
    };
    // The day has two digits and the month is spelled out in Russian, so the fifth of March begins
    // "05 марта", followed by the year and "г.".
    setText(page_values::gmtDate(registration ? registration->date() : std::nullopt, "dd MMMM yyyy г.", "ru"),
            table.slotsOf("registration.date"));
    setText(field(&model::DRuPResidence::region), table.slotsOf("registration.residence.region"));
    setText(field(&model::DRuPResidence::district), table.slotsOf("registration.residence.district"));
    setText(field(&model::DRuPResidence::point), table.slotsOf("registration.residence.point"));
    setText(field(&model::DRuPResidence::street), table.slotsOf("registration.residence.street"));
    setText(field(&model::DRuPResidence::building), table.slotsOf("registration.residence.building"));
    setText(field(&model::DRuPResidence::corpus), table.slotsOf("registration.residence.corpus"));
    setText(field(&model::DRuPResidence::apartment), table.slotsOf("registration.residence.apartment"));
    // Both tables give this value five lines: one beside its title and four on the untitled rules
    // below.
    setText(registration ? registration->department() : std::nullopt,
            table.slotsOf("registration.department"));
}

} // namespace templates
