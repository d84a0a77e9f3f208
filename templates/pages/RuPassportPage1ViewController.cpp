/*
 * Fills the passport's personal-data page and manages the photo and its stripe as two separate
 * views. Text is set at once from the table of the current device, while the picture is requested
 * and placed in a callback. A new document first clears the old views, and the callback clears
 * them again before adding its own, so the page holds one photo at a time.
 */
#include "templates/pages/RuPassportPage1ViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "model/documents/DRuPassport.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/core/PageValues.h"
#include "templates/core/RuPassportTemplate.h"

namespace templates {

using page_values::upper;

// Takes both views off the page before dropping the references, since after the reset nothing here
// could reach them to remove them. With neither view set it does nothing.
void RuPassportPage1ViewController::removePhoto() {
    if (m_photoView)
        m_photoView->removeFromSuperview();
    if (m_stripeView)
        m_stripeView->removeFromSuperview();
    m_photoView.reset();
    m_stripeView.reset();
}

void RuPassportPage1ViewController::fillWithDocument(const std::shared_ptr<model::DDocument>& document) {
    // The old photo goes before the new fill starts. Otherwise it would stay beside the new
    // holder's text until another picture arrived, or for good if none did.
    removePhoto();
    DocumentPageViewController::fillWithDocument(document);
}

void RuPassportPage1ViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_passport::kPage1Phone);
}

void RuPassportPage1ViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_passport::kPage1Pad);
}

void RuPassportPage1ViewController::fill(const model::DDocument& document, const pages::PageTable& table) {
    const auto& passport = describe::as<model::DRuPassport>(document);
    // The holder and the dates may be missing. Each text field is still set in that case, with
    // nullopt as its value, rather than being skipped.
    const model::DPerson* person = describe::holder(document);
    const auto dates = document.dates();
    setText(upper(passport.serialPart1()), table.slotsOf("serialPart1"));
    setText(upper(passport.serialPart2()), table.slotsOf("serialPart2"));
    setText(upper(passport.number()), table.slotsOf("number"));
    setText(passport.deliveredBy(), table.slotsOf("deliveredBy"));
    setText(page_values::gmtDefaultDate(dates ? dates->delivery() : std::nullopt),
            table.slotsOf("dates.delivery"));
    setText(upper(passport.codeWithMask()), table.slotsOf("codeWithMask"));
    setText(upper(person ? person->lastName() : std::nullopt), table.slotsOf("person.lastName"));
    setText(upper(person ? person->firstName() : std::nullopt), table.slotsOf("person.firstName"));
    setText(upper(person ? person->middleName() : std::nullopt), table.slotsOf("person.middleName"));
    setText(page_values::gmtDefaultDate(person ? person->birthDate() : std::nullopt),
            table.slotsOf("person.birthDate"));
    setText(upper(person ? person->birthPlace() : std::nullopt), table.slotsOf("person.birthPlace"));
    // Without a frame or a holder no picture is requested, and the spot stays empty because
    // fillWithDocument has already removed the old photo.
    if (const auto* frame = table.frame("person.photo"); frame && person)
        setImage(person->photo(), gfx::Rect(frame->x, frame->y, frame->width, frame->height));
}

void RuPassportPage1ViewController::setImage(const std::shared_ptr<const model::DImage>& image,
                                             const gfx::Rect& frame) {
    if (!pageView())
        return;
    // The callback holds the page weakly, so a waiting request does not keep the view alive, and a
    // picture that comes after the view is gone is dropped.
    std::weak_ptr<ui::View> weakPage = pageView();
    requestPicture(image, [this, weakPage, frame](Picture picture) {
        const auto page = weakPage.lock();
        if (!page)
            return;
        // Two fills in quick succession can each deliver a picture. Clearing here makes the later
        // one replace the earlier instead of lying on top of it.
        removePhoto();
        m_photoView = ui::ImageView::create(std::move(picture));
        page->addSubview(m_photoView);
        m_photoView->setFrame(frame);

        const auto passportTemplate = std::dynamic_pointer_cast<RuPassportTemplate>(
            DocumentTemplateManager::templateForDocumentType(model::DDocumentType::ruPassportType()));
        // With no passport template, or no stripe picture in it, the photo is shown alone.
        const auto stripe = passportTemplate ? passportTemplate->photoStripeImage() : nullptr;
        if (!stripe)
            return;
        const auto& offset = IsIpad() ? pages::ru_passport::kStripePad : pages::ru_passport::kStripePhone;
        m_stripeView = ui::ImageView::create(stripe);
        // Added after the photo so that it lies over it.
        page->addSubview(m_stripeView);
        // The offset is counted from the photo's corner: on the phone a photo at 11.5, 206 with an
        // offset of -6, -6 puts the stripe at 5.5, 200. Its size is half the picture's, so 72
        // pixels take up 36 units.
        m_stripeView->setFrame(gfx::Rect(frame.origin.x + offset.dx, frame.origin.y + offset.dy,
                                         stripe->width() / 2, stripe->height() / 2));
    });
}

} // namespace templates
