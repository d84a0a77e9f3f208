/*
 * Fills page 2 of the military ID from the service part of the document. Nested records are
 * resolved first, with empty ones standing in for those missing, and then each value is written
 * under its slot name.
 */
#include "templates/pages/RuMilitaryIDPage2ViewController.h"

#include "model/documents/DRuMilitaryID.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuMilitaryIdPages.h"

namespace templates {

using namespace page_values;

void RuMilitaryIDPage2ViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_military_id::kPage2Phone);
}

void RuMilitaryIDPage2ViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_military_id::kPage2Pad);
}

void RuMilitaryIDPage2ViewController::fill(const model::DDocument& document, const pages::PageTable& table) {
    const auto& id = describe::as<model::DRuMilitaryID>(document);
    const PageTableFill page(*this, table);
    const auto& vus = orEmpty(id.vus());
    const auto& rank = orEmpty(id.rank());
    const auto& order = orEmpty(rank.order());
    const auto& reserve = orEmpty(id.reserve());
    page.text("serialAndNumber", upper(id.serialAndNumber()));
    page.text("vus.number", vus.number());
    page.text("vus.codeWithMask", vus.codeWithMask());
    page.text("rank.rank", rank.rank());
    // The phone table has three lines for this value and the pad table two. The whole text is
    // passed either way.
    page.text("rank.awardedBy", rank.awardedBy());
    page.text("rank.order.number", order.number());
    page.splitDate("rank.order.date", splitDateWithMonthName(order.date()));
    // Category, group and suitability are turned into text by nameOf, while staff is passed on as
    // it is.
    page.text("reserve.category", describe::nameOf(reserve.category()));
    page.text("reserve.group", describe::nameOf(reserve.group()));
    page.text("reserve.staff", reserve.staff());
    page.text("suitability", describe::nameOf(id.suitability()));
    page.text("commissariat", id.commissariat());
}

} // namespace templates
