#include "templates/pages/RuInnPageViewController.h"

#include "foundation/ui/LabelFontFitting.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DRuInnSertificate.h"
#include "platform/ui/Label.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuInnCertificatePages.h"
#include "templates/pages/TextParam.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace templates {

using namespace page_values;

namespace {

// How many lines the text takes in the font, wrapped at the width as the page's label wraps it.
int lineCount(const std::string& text, const gfx::Font& font, double width) {
    const auto label = ui::Label::create();
    labels::setAttributedText(*label, text, 0, gfx::TextAlignment::Center);
    label->setFont(font);
    label->setNumberOfLines(0);
    return static_cast<int>(std::lround(label->sizeThatFits({width, 0}).height / font.lineHeight()));
}

// The text as far as its last whole word that, followed by kEllipsis, still takes no more than
// `lines` lines; the whole text when it fits. A first word too long even for that is left whole,
// for the label's own tail cut.
std::string cutToLines(const std::string& text, const gfx::Font& font, double width, int lines) {
    if (text.empty() || lineCount(text, font, width) <= lines)
        return text;
    // The ends of the words, in the text itself, so that its line breaks stay as they are.
    std::vector<std::size_t> ends;
    const auto space = [&text](std::size_t i) {
        return std::isspace(static_cast<unsigned char>(text[i])) != 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!space(i) && (i + 1 == text.size() || space(i + 1)))
            ends.push_back(i + 1);
    const auto cutAfter = [&](std::size_t words) {
        std::string cut = text.substr(0, ends[words - 1]);
        return cut.ends_with(labels::kEllipsis) ? cut : cut + std::string(labels::kEllipsis);
    };
    if (ends.size() < 2 || lineCount(cutAfter(1), font, width) > lines)
        return text;
    std::size_t fitting = 1, over = ends.size();
    while (over - fitting > 1) {
        const std::size_t middle = (fitting + over) / 2;
        (lineCount(cutAfter(middle), font, width) <= lines ? fitting : over) = middle;
    }
    return cutAfter(fitting);
}

} // namespace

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
    const TextParam param = TextParamFromSlot(slot, width, height);
    m_deliveredByBaseline = slot.baseline.resolve(height);
    // The authority grows upward from its last baseline as far as the bottom of the INN's digits
    // at their largest; a longer one ends cut, with an ellipsis.
    const TextParam inn = TextParamFromSlot(table.slotsOf("innWithMask").front(), width, height);
    const gfx::Font font = param.font();
    const double room = m_deliveredByBaseline - font.descender() - (inn.baseLine - inn.font().descender());
    const int lines = std::max(1, static_cast<int>(std::floor(room / font.lineHeight())));
    const auto& deliveredBy = certificate.deliveredBy();
    m_deliveredByLabel = setAttributedText(
        deliveredBy
            ? std::optional(cutToLines(labels::textForSlot(*deliveredBy, font, param.endX - param.x, lines),
                                       font, param.endX - param.x, lines))
            : std::nullopt,
        0, gfx::TextAlignment::Center, param, pageView());
    if (m_deliveredByLabel)
        m_deliveredByLabel->setNumberOfLines(lines);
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
