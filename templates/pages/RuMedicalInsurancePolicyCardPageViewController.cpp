/*
 * Builds a page from two pictures, the front and back of a card, and draws each value onto the
 * side it belongs to. Loading creates both side views and stacks them; every layout pass stacks
 * them again before the base class places the page. Filling needs the side views, so it draws
 * nothing until the page view has been loaded.
 */
#include "templates/pages/RuMedicalInsurancePolicyCardPageViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DRuMedicalInsurancePolicyCard.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/RuMedicalInsurancePolicyPages.h"

#include <stdexcept>
#include <string>

namespace templates {

using namespace page_values;

namespace {

// An image view of the side at half the picture's size; 0 by 0 without a picture.
std::shared_ptr<ui::ImageView> sideView(const DocumentPageViewController::ImagePointer& image) {
    auto view = ui::ImageView::create(image);
    view->setAutoresizingMask(ui::AutoresizingNone);
    const gfx::Size size = image ? image->size() : gfx::Size{};
    // A picture of 540 by 350 gives a view of 270 by 175, the size the phone tables are measured
    // for.
    view->setFrame({0, 0, size.width / 2, size.height / 2});
    return view;
}

} // namespace

void RuMedicalInsurancePolicyCardPageViewController::loadPageView() {
    auto page = ui::View::create();
    page->setAutoresizingMask(ui::AutoresizingNone);
    m_frontSideView = sideView(m_frontSideImage);
    m_backSideView = sideView(m_backSideImage);
    page->addSubview(m_frontSideView);
    page->addSubview(m_backSideView);
    // The height stays 0 here because layoutSides sets it once both sides are in place.
    page->setFrame({0, 0, views::width(*m_frontSideView), 0});
    // This has to come before layoutSides, which returns at once while there is no page view.
    setPageView(std::move(page));
    layoutSides(IsIpad() ? kBackGapIpad : kBackGapIphone);
}

void RuMedicalInsurancePolicyCardPageViewController::layoutSides(double gap) {
    // Both side views are made together in loadPageView, so testing the front one covers the back
    // as well.
    if (!m_frontSideView || !pageView())
        return;
    views::setY(*m_frontSideView, 0);
    // With sides 175 high and a gap of 5, the back starts at 180 and the page becomes 355 tall.
    views::setY(*m_backSideView, views::endY(*m_frontSideView) + gap);
    views::setHeight(*pageView(), views::endY(*m_backSideView));
}

void RuMedicalInsurancePolicyCardPageViewController::viewWillLayoutSubviews() {
    // The sides go first so that the base placement works with the page's final height.
    layoutSides(IsIpad() ? kBackGapIpad : kBackGapIphone);
    DocumentPageViewController::viewWillLayoutSubviews();
}

void RuMedicalInsurancePolicyCardPageViewController::fillWithDocumentIphone(
    const model::DDocument& document) {
    fill(document, pages::ru_medical_insurance_policy::kCardFrontPhone,
         pages::ru_medical_insurance_policy::kCardBackPhone);
}

void RuMedicalInsurancePolicyCardPageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_medical_insurance_policy::kCardFrontPad,
         pages::ru_medical_insurance_policy::kCardBackPad);
}

void RuMedicalInsurancePolicyCardPageViewController::fill(const model::DDocument& document,
                                                          const pages::PageTable& front,
                                                          const pages::PageTable& back) {
    if (!m_frontSideView || !m_backSideView)
        return;
    const auto& policy = describe::as<model::DRuMedicalInsurancePolicyCard>(document);
    const auto& person = orEmpty(describe::holder(policy));
    // Each side's slots are in its own points; F, the end of a front slot, is the front's width.
    const auto onSide = [this](const pages::PageTable& table, const std::shared_ptr<ui::ImageView>& side,
                               std::string_view value, const std::optional<std::string>& text) {
        // Only the first slot of a name is used, so a value on the card can't run over several
        // rows.
        const auto slots = table.slotsOf(value);
        // The lookup comes before the text is used, so a misspelt name throws even when the
        // document has no such value.
        if (slots.empty())
            throw std::logic_error("card side has no slot " + std::string(value));
        // Measured on the side and not on the page, so kEnd and baselines resolve within that one
        // picture.
        const gfx::Size size = side->bounds().size;
        setText(text, TextParamFromSlot(slots.front(), size.width, size.height), side);
    };
    onSide(front, m_frontSideView, "numberWithMask", policy.numberWithMask());
    onSide(front, m_frontSideView, "pin", policy.pin());
    onSide(front, m_frontSideView, "puk", policy.puk());
    onSide(back, m_backSideView, "company.phone", orEmpty(policy.company()).phone());
    onSide(back, m_backSideView, "person.lastName", upper(person.lastName()));
    onSide(back, m_backSideView, "person.firstName", upper(person.firstName()));
    onSide(back, m_backSideView, "person.middleName", upper(person.middleName()));
    onSide(back, m_backSideView, "person.birthDate", gmtDefaultDate(person.birthDate()));
    onSide(back, m_backSideView, "expirationShort", policy.expirationShort());
    onSide(back, m_backSideView, "letterHeadNumberWithMask", policy.letterHeadNumberWithMask());
    // The frame is in the back side's own points; a table without one simply leaves the photo out.
    if (const pages::Frame* photo = back.frame("person.photo"))
        setImage(person.photo(), {photo->x, photo->y, photo->width, photo->height}, m_backSideView, 0);
}

} // namespace templates
