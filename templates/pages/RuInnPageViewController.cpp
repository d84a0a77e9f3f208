#include "templates/pages/RuInnPageViewController.h"

#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DRuInnSertificate.h"
#include "platform/ui/Label.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuInnCertificatePages.h"

namespace templates {

using namespace page_values;

void RuInnPageViewController::fillWithDocument(const std::shared_ptr<model::DDocument>& document) {
    DocumentPageViewController::fillWithDocument(document);
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void RuInnPageViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_inn_certificate::kPhone);
}

void RuInnPageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_inn_certificate::kPad);
}

void RuInnPageViewController::fill(const model::DDocument& document, const pages::PageTable& table) {
    const auto& certificate = describe::as<model::DRuInnSertificate>(document);
    const PageTableFill page(*this, table);
    page.text("person.fullNameRu", orEmpty(describe::holder(certificate)).fullNameRu());
    page.text("innWithMask", certificate.innWithMask());

    const pages::Slot& slot = table.slotsOf("deliveredBy").front();
    const double width = pageView() ? views::width(*pageView()) : 0;
    const double height = pageView() ? views::height(*pageView()) : 0;
    m_deliveredByBaseline = slot.baseline.resolve(height);
    m_deliveredByLabel = setAttributedText(certificate.deliveredBy(), 0, gfx::TextAlignment::Center,
                                           TextParamFromSlot(slot, width, height), pageView());
    // Anchored at once too, so the page reads right before its first layout pass.
    anchorDeliveredByLabel();

    page.splitDate("dates.delivery", splitDateWithMonthNumber(orEmpty(certificate.dates()).delivery()));
    page.text("serial", certificate.serial());
    page.text("number", certificate.number());
}

void RuInnPageViewController::viewWillLayoutSubviews() {
    DocumentPageViewController::viewWillLayoutSubviews();
    anchorDeliveredByLabel();
}

void RuInnPageViewController::anchorDeliveredByLabel() {
    if (!m_deliveredByLabel)
        return;
    // The descender is negative: the label's bottom lies below the last baseline by its depth.
    views::heightToFit(*m_deliveredByLabel);
    const auto font = m_deliveredByLabel->font();
    views::setEndY(*m_deliveredByLabel, m_deliveredByBaseline - (font ? font->descender() : 0));
}

} // namespace templates
