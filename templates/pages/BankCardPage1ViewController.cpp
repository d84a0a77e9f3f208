/*
 * Builds a bank card page from picture parts and lays the document's values over them. Loading the
 * view creates the two sides and the parts on the front, and layoutCard stacks and positions them.
 * A fill hides the valid-thru mark, lets the base clear the old values and call the idiom's table
 * fill, and then sets the front picture and badge. The page's single text drawer is pointed at the
 * front and then at the back, so the order of its view, font and colour settings matters.
 */
#include "templates/pages/BankCardPage1ViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DBankCard.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "templates/core/BankCardTemplate.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/core/PageValues.h"

namespace templates {

namespace {

// Null when the manager's template for the bank card type is not a BankCardTemplate, so callers
// test it and go on with null pictures.
std::shared_ptr<BankCardTemplate> cardTemplate() {
    return std::dynamic_pointer_cast<BankCardTemplate>(
        DocumentTemplateManager::templateForDocumentType(model::DDocumentType::bankCardType()));
}

// Half the picture's size: the part files carry twice the pixels of the drawn card.
gfx::Size halfSize(const std::shared_ptr<const gfx::Image>& image) {
    // A 568 by 360 pixel picture gives 284 by 180 points. A missing picture gives a zero size, so
    // its view takes up no room.
    return image ? gfx::Size{image->width() / 2, image->height() / 2} : gfx::Size{0, 0};
}

const pages::bank_card::Parts& parts() {
    return IsIpad() ? pages::bank_card::kPartsPad : pages::bank_card::kPartsPhone;
}

} // namespace

// The back, overlay, chip and mark are the same for every document and are loaded once here. The
// front plate and the badge depend on the document, so their views start empty and
// fillWithDocument gives them pictures.
void BankCardPage1ViewController::loadPageView() {
    auto page = ui::View::create();
    page->setAutoresizingMask(ui::AutoresizingNone);
    const auto card = cardTemplate();
    const auto back = card ? card->pageBackSideImage() : nullptr;
    m_backSide = ui::ImageView::create(back);
    m_frontSide = ui::ImageView::create();
    page->addSubview(m_frontSide);
    page->addSubview(m_backSide);
    const auto overlay = card ? card->pageFrontOverlayImage() : nullptr;
    const auto chip = card ? card->pageChipImage() : nullptr;
    const auto validThru = card ? card->pageValidThruImage() : nullptr;
    m_frontOverlay = ui::ImageView::create(overlay);
    m_chip = ui::ImageView::create(chip);
    m_validThru = ui::ImageView::create(validThru);
    m_paymentSystem = ui::ImageView::create();
    // The parts are children of the front, so their coordinates count from its top left corner.
    // The overlay goes in first, under the other three.
    for (const auto& part : {m_frontOverlay, m_chip, m_validThru, m_paymentSystem})
        m_frontSide->addSubview(part);
    m_validThru->setHidden(true);

    // The back picture sets the size of both sides, since the front has no picture yet at this
    // point.
    const gfx::Rect face(gfx::Point{0, 0}, halfSize(back));
    m_backSide->setFrame(face);
    m_frontSide->setFrame(face);
    m_frontOverlay->setFrame(face);
    views::setSize(*m_chip, halfSize(chip));
    views::setSize(*m_validThru, halfSize(validThru));
    // The height stays 0 only until layoutCard derives it from the two stacked sides.
    page->setFrame(gfx::Rect(0, 0, face.size.width, 0));
    // layoutCard reads the page through pageView() and returns early without one, so the page is
    // set first.
    setPageView(page);
    layoutCard();
}

// Works downwards, each step using the one before: the front's end gives the back's top, and the
// back's end gives the page height. On the phone, sides 180 points high with a gap of 5 put the
// back at 185 and make the page 365 high. The mark gets only its y here, because its x depends on
// the width of the drawn expiry text.
void BankCardPage1ViewController::layoutCard() {
    const auto& page = pageView();
    if (!page || !m_frontSide)
        return;
    const auto& at = parts();
    views::setY(*m_frontSide, 0);
    views::setY(*m_backSide, views::endY(*m_frontSide) + at.backGap);
    views::setHeight(*page, views::endY(*m_backSide));
    views::setX(*m_chip, at.chipX);
    views::setY(*m_chip, at.chipY);
    views::setY(*m_validThru, at.validThruY);
    views::setX(*m_paymentSystem, at.badgeX);
    views::setY(*m_paymentSystem, at.badgeY);
}

// The card is laid out before the base runs, because the base centres the page by its height,
// which layoutCard sets.
void BankCardPage1ViewController::viewWillLayoutSubviews() {
    layoutCard();
    DocumentPageViewController::viewWillLayoutSubviews();
}

// The view is loaded first so that the part views exist. The mark must be hidden before the base
// fill, which may show it again while drawing the expiry; hiding it afterwards would undo that.
void BankCardPage1ViewController::fillWithDocument(const std::shared_ptr<model::DDocument>& document) {
    view();
    if (m_validThru)
        m_validThru->setHidden(true);
    DocumentPageViewController::fillWithDocument(document);
    if (!document || !m_frontSide)
        return;
    const auto card = cardTemplate();
    m_frontSide->setImage(card ? card->pageFrontSideImage(*document) : nullptr);
    const auto badge = card ? card->pagePaymentSystemImage(*document) : nullptr;
    m_paymentSystem->setImage(badge);
    // Badges differ in size, so the view is resized for each document while its top left corner
    // stays where layoutCard put it.
    views::setSize(*m_paymentSystem, halfSize(badge));
}

// Reached from the base fill after the old values are gone. Tables and parts of one idiom go
// together, as the mark's gap belongs to that idiom's slot coordinates.
void BankCardPage1ViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::bank_card::kFrontPhone, pages::bank_card::kBackPhone,
         pages::bank_card::kPartsPhone);
}

void BankCardPage1ViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::bank_card::kFrontPad, pages::bank_card::kBackPad, pages::bank_card::kPartsPad);
}

// Draws in three passes: the bank name on the front, the other front values in the card number's
// face, then the back. The drawer keeps its settings between passes, so the second changes only
// the font and still draws in white on the front.
void BankCardPage1ViewController::fill(const model::DDocument& document, const pages::PageTable& front,
                                       const pages::PageTable& back, const pages::bank_card::Parts& parts) {
    const auto& draw = textDraw();
    if (!draw || !m_frontSide)
        return;
    const auto& card = describe::as<model::DBankCard>(document);
    const model::DPerson* person = describe::holder(document);
    // A slot's text through the drawer, at the slot's size range, on the view drawn on.
    const auto drawSlot = [](ZTTextDraw& drawer, const std::optional<std::string>& text,
                             const pages::Slot& slot, double width, double height,
                             const ZTTextLineDraw::TextCompletion& completion = {}) {
        drawer.setFontRange(slot.font);
        drawer.drawText(text, {TextLineFromSlot(slot, width, height)}, completion);
    };
    // Takes the first slot listed under the name. The name must be present in the table, since
    // front() of an empty list is undefined.
    const auto frontSlot = [&front](std::string_view value) -> const pages::Slot& {
        return front.slotsOf(value).front();
    };
    const auto backSlot = [&back](std::string_view value) -> const pages::Slot& {
        return back.slotsOf(value).front();
    };

    // The font is given at size 1 just to choose the face; drawSlot sets the size range from each
    // slot before drawing.
    draw->setView(m_frontSide).setFont(Theme::boldFontWithSize(1)).setColor(gfx::Color::white());
    draw->draw([&](ZTTextDraw& drawer, double width, double height) {
        drawSlot(drawer, card.bank() ? card.bank()->name() : std::nullopt, frontSlot("bank.name"), width,
                 height);
    });

    draw->setFont(gfx::Font(std::string(pages::faceName(pages::Face::OcrA)), 1));
    draw->draw([&](ZTTextDraw& drawer, double width, double height) {
        drawSlot(drawer, card.numberWithMask(), frontSlot("numberWithMask"), width, height);
        drawSlot(drawer, page_values::upper(person ? std::optional(person->fullNameEn()) : std::nullopt),
                 frontSlot("person.fullNameEn"), width, height);
        const std::string expiry = card.validThru() ? card.validThru()->toString() : "";
        // Without an expiry the completion is never handed over, so the mark stays hidden as
        // fillWithDocument left it.
        if (expiry.empty())
            return;
        const auto& slot = frontSlot("validThru");
        // The label is shrunk to its text and pushed back to the slot's right end, and the mark is
        // then set against its left edge. On the phone the end is 188, so a label 40 wide starts
        // at 148 and the mark ends at 147. The end is captured by value because it is a local of
        // this block, while parts refers to a constant that outlives the call.
        const double endX = slot.endX.resolve(width);
        drawSlot(drawer, expiry, slot, width, height,
                 [this, endX, &parts](ui::Label& label, std::size_t, std::size_t) {
                     m_validThru->setHidden(false);
                     views::widthToFit(label);
                     views::setEndX(label, endX);
                     views::setEndX(*m_validThru, views::x(label) - parts.validThruGap);
                 });
    });

    // The small print follows the language given to the page at creation. Only the first of its
    // three texts is put in upper case.
    const auto strings = ZTLocalizedStrings::localizedStringsForLanguage(std::string_view(m_language));
    draw->setView(m_backSide).setFont(Theme::fontWithSize(1)).setColor(gfx::Color::black());
    draw->draw([&](ZTTextDraw& drawer, double width, double height) {
        drawSlot(drawer, card.pinWithLabel(), backSlot("pinWithLabel"), width, height);
        drawSlot(drawer, card.cvc(), backSlot("cvc"), width, height);
        drawSlot(
            drawer,
            page_values::upper(strings->stringWithKey("screens.document.pages.bankcard.backside.text.1")),
            backSlot("backside.text.1"), width, height);
        drawSlot(drawer, strings->stringWithKey("screens.document.pages.bankcard.backside.text.2"),
                 backSlot("backside.text.2"), width, height);
        drawSlot(drawer, strings->stringWithKey("screens.document.pages.bankcard.backside.text.3"),
                 backSlot("backside.text.3"), width, height);
    });
}

} // namespace templates
