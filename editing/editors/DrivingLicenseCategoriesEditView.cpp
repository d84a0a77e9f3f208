/*
 * Shows five toggle buttons in a centred row and converts their states to and from a category
 * value. The buttons themselves hold the state, with no copy beside them, so a tap is seen by the
 * next category() call. init() has to run before the state is read or set, because the accessors
 * use the buttons without a null check.
 */
#include "editing/editors/DrivingLicenseCategoriesEditView.h"

#include "foundation/ui/PressInButton.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/Label.h"

namespace {
// Must have as many letters as m_buttons has places, since init() indexes both with one counter.
// The order matters too: the accessors tie A to index 0 and so on up to E at 4.
constexpr const char* kTitles[] = {"A", "B", "C", "D", "E"};
} // namespace

void DrivingLicenseCategoriesEditView::init() {
    ui::View::init();
    setBackgroundColor(gfx::Color::clear());
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto button = PressInButton::create();
        button->setTitle(std::string(kTitles[i]));
        setUpButton(*button);
        // Added before the move below, which leaves `button` empty.
        addSubview(button);
        m_buttons[i] = std::move(button);
    }
}

void DrivingLicenseCategoriesEditView::setUpButton(PressInButton& button) {
    button.setTitleFont(Theme::fontWithSize(kTitleFontSize));
    button.setTitleEdgeInsets({0, 1, 0, 0});
    button.setOffTitleColor(Theme::blueTintColor());
    button.setOnTitleColor(gfx::Color::white());
    // A missing picture leaves the button without a background: the letter still shows its state.
    const auto on = gfx::imageNamed("editRuDrivingLicenseCategoryOnNormal");
    button.setOnNormalImage(on);
    button.setOnHighlightedImage(on);
    button.setOffNormalImage(gfx::imageNamed("editRuDrivingLicenseCategoryOffNormal"));
    button.setOffHighlightedImage(gfx::imageNamed("editRuDrivingLicenseCategoryOffHighlighted"));
    button.setPressedIn(false);
}

bool DrivingLicenseCategoriesEditView::isSelected(std::size_t index) const {
    return m_buttons[index]->isPressedIn();
}

void DrivingLicenseCategoriesEditView::setSelected(std::size_t index, bool selected) {
    m_buttons[index]->setPressedIn(selected);
}

model::DRuDLCategory DrivingLicenseCategoriesEditView::category() const {
    model::DRuDLCategory category;
    category.setA(categoryASelected());
    category.setB(categoryBSelected());
    category.setC(categoryCSelected());
    category.setD(categoryDSelected());
    category.setE(categoryESelected());
    return category;
}

void DrivingLicenseCategoriesEditView::setCategory(const model::DRuDLCategory& category) {
    setCategoryASelected(category.A());
    setCategoryBSelected(category.B());
    setCategoryCSelected(category.C());
    setCategoryDSelected(category.D());
    setCategoryESelected(category.E());
}

void DrivingLicenseCategoriesEditView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto area = bounds();
    const double count = static_cast<double>(m_buttons.size());
    // The gaps lie only between buttons: 5 * 36 + 4 * 15 = 240. In a row 320 wide the first button
    // starts at (320 - 240) / 2 = 40, the second at 40 + 36 + 15 = 91. A row narrower than 240
    // gives a negative start, so the buttons stick out equally on both sides.
    const double rowWidth = count * kButtonSize + (count - 1) * kButtonGap;
    double x = (area.width() - rowWidth) / 2;
    const double y = (area.height() - kButtonSize) / 2;
    for (const auto& button : m_buttons) {
        button->setFrame({x, y, kButtonSize, kButtonSize});
        x += kButtonSize + kButtonGap;
    }
}

// Draws over the full bounds and ignores the passed rectangle, so the look is laid out for the
// whole row even when just a part is redrawn.
void DrivingLicenseCategoriesEditView::drawRect(gfx::Context& context, const gfx::Rect&) {
    Theme::drawDorvellaControl(*this, context, bounds());
}
