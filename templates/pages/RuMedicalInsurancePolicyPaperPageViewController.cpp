/*
 * Writes a paper medical policy onto its page picture. The phone and pad entry points differ only
 * in the slot table they pass to one shared fill, which finds each place by field name. The policy
 * number, the holder and the expiry go through PageTableFill, and the letterhead number is drawn
 * last, by a callback given to the page's drawer.
 */
#include "templates/pages/RuMedicalInsurancePolicyPaperPageViewController.h"

#include "foundation/ui/Theme.h"
#include "model/documents/DRuMedicalInsurancePolicyPaper.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuMedicalInsurancePolicyPages.h"
#include "templates/pages/ZTTextDraw.h"

namespace templates {

using namespace page_values;

void RuMedicalInsurancePolicyPaperPageViewController::fillWithDocumentIphone(
    const model::DDocument& document) {
    fill(document, pages::ru_medical_insurance_policy::kPaperPhone);
}

void RuMedicalInsurancePolicyPaperPageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_medical_insurance_policy::kPaperPad);
}

void RuMedicalInsurancePolicyPaperPageViewController::fill(const model::DDocument& document,
                                                           const pages::PageTable& table) {
    const auto& policy = describe::as<model::DRuMedicalInsurancePolicyPaper>(document);
    const PageTableFill page(*this, table);
    // orEmpty stands in for a missing holder, so the reads of person below need no check of their
    // own.
    const auto& person = orEmpty(describe::holder(policy));
    page.text("number", policy.number());
    page.text("person.lastName", upper(person.lastName()));
    page.text("person.firstName", upper(person.firstName()));
    page.text("person.middleName", upper(person.middleName()));
    page.text("person.birthDate", gmtDefaultDate(person.birthDate()));
    page.text("dates.expiration", gmtDefaultDate(orEmpty(policy.dates()).expiration()));

    // The letterhead number goes through the page's drawer, whose font and colour the fill's
    // clearing left as they were: set both again every time.
    const auto& drawer = textDraw();
    if (!drawer)
        return;
    // front() needs at least one slot of this name in the table. Only the first is used, so the
    // number is a single line.
    const pages::Slot& slot = table.slotsOf("letterHeadNumberWithMask").front();
    drawer->setFont(Theme::mediumFontWithSize(slot.font.largest())).setColor(slot.colour.color());
    // The callback refers to this string and to slot without copying them, so both have to live
    // until it has run.
    const std::string letterHead = policy.letterHeadNumberWithMask();
    drawer->draw([&](ZTTextDraw& draw, double width, double height) {
        // The edges resolve against the width and the baseline against the height that the
        // callback receives.
        draw.drawText(letterHead,
                      {TextLineMakeAligned(slot.x.resolve(width), slot.endX.resolve(width),
                                           slot.baseline.resolve(height), gfx::TextAlignment::Center)});
    });
}

} // namespace templates
