/*
 * Turns a list of picker values into a strip of suggestion buttons for a text field. setOptions
 * stores the values, reload makes one button per value in the same order, and layoutSubviews
 * spreads them over two rows. That shared order carries the data back: a tap finds the button's
 * position in m_views and takes the value at the same position in m_options. The field and the
 * delegate are held weakly, so a tap still hides the strip when either is gone.
 */
#include "editing/EditAutoFillOptionsView.h"

#include "foundation/core/DateExtensions.h"
#include "foundation/core/ImageHelpers.h"
#include "foundation/core/ZTEnumObject.h"
#include "foundation/ui/EditTextField.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

void EditAutoFillOptionsView::init() {
    ui::View::init();
    m_scrollView = ui::ScrollView::create();
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAlwaysBounceHorizontal(true);
    m_scrollView->setContentInset({0, kScrollInset, 0, kScrollInset});
    addSubview(m_scrollView);
}

// The options are kept, so those set for the previous field show over the new one until setOptions
// replaces them.
void EditAutoFillOptionsView::setEditControl(const std::shared_ptr<EditTextField>& control) {
    m_editControl = control;
    if (!m_options.empty())
        show();
}

void EditAutoFillOptionsView::setOptions(std::vector<PickerValue> options) {
    m_options = std::move(options);
    // The buttons have to match m_options before the strip shows, since a tap is resolved by
    // position.
    reload();
    if (!m_options.empty())
        show();
    else
        hide();
}

void EditAutoFillOptionsView::show() {
    const auto control = editControl();
    if (!control)
        return;
    // A strip that already has a superview stays in it; only a loose one joins the control's.
    if (!superview())
        if (const auto holder = control->superview())
            holder->addSubview(shared_from_this());
    // The control's y is in its superview's coordinates, so the strip has to share that superview
    // to land right above the field.
    views::setEndY(*this, views::y(*control));
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(kFadeDuration, 0, ui::AnimationOption::CurveEaseOut, [weak] {
        if (const auto self = weak.lock())
            self->setAlpha(1);
    });
}

void EditAutoFillOptionsView::hide() {
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(kFadeDuration, 0, ui::AnimationOption::CurveEaseOut, [weak] {
        if (const auto self = weak.lock())
            self->setAlpha(0);
    });
}

void EditAutoFillOptionsView::reload() {
    setUserInteractionEnabled(false);
    for (const auto& button : m_views)
        button->removeFromSuperview();
    m_views.clear();
    // Cached buttons already placed in this pass. For the titles A, B, A the first A and the B
    // come from the cache, while the second A gets a fresh button that never enters the map.
    std::unordered_set<const ui::Button*> used;
    for (const auto& option : m_options) {
        const std::string title = titleForOption(option);
        auto& kept = m_buttonsByTitle[title];
        if (!kept)
            kept = makeButton(title);
        // Two options of one title (a date and a text) each get a button.
        auto button = used.insert(kept.get()).second ? kept : makeButton(title);
        m_scrollView->addSubview(button);
        m_views.push_back(std::move(button));
    }
    // Past the limit, every button not shown now is dropped at once: 33 cached titles with 5 on
    // screen shrink to 5. Shown buttons stay even when they alone exceed the limit.
    if (m_buttonsByTitle.size() > kKeptButtons)
        std::erase_if(m_buttonsByTitle, [&](const auto& entry) { return !used.count(entry.second.get()); });
    setNeedsLayout();
    setUserInteractionEnabled(true);
}

std::shared_ptr<ui::Button> EditAutoFillOptionsView::makeButton(const std::string& title) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setTitle(title);
    button->setBackgroundImage(images::stretchableImageNamed("autoFillOptionBackgroundNormal"));
    button->setBackgroundImage(images::stretchableImageNamed("autoFillOptionBackgroundHighlighted"),
                               ui::ControlState::Highlighted);
    button->setTitleColor(gfx::Color::white());
    button->titleLabel()->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    button->setContentEdgeInsets({0, kButtonInset, 0, kButtonInset});
    // The strip owns its buttons, so a strong capture in their actions would keep both alive for
    // good.
    std::weak_ptr<EditAutoFillOptionsView> weak =
        std::static_pointer_cast<EditAutoFillOptionsView>(shared_from_this());
    // The action passes the button and not a value, so a cached button can stand for another
    // option, at another position, after the next reload.
    button->addAction(
        [weak](ui::Control& sender) {
            if (const auto self = weak.lock())
                self->optionTap(static_cast<const ui::Button&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    return button;
}

// The title is also the cache key in reload. A changed language shows only after the next reload,
// when a date that now reads differently gets another button. A value of none of these kinds gives
// an empty title.
std::string EditAutoFillOptionsView::titleForOption(const PickerValue& option) const {
    if (const auto* date = option.date())
        return dates::stringWithFormat(*date, "dd MMMM yyyy", std::string(core::kGmtZoneName), m_language);
    if (const auto* text = option.string())
        return *text;
    if (const auto* number = option.number())
        return std::to_string(*number);
    if (const auto object = option.enumObject())
        return object->name();
    return {};
}

void EditAutoFillOptionsView::optionTap(const ui::Button& button) {
    const auto found =
        std::find_if(m_views.begin(), m_views.end(), [&](const auto& b) { return b.get() == &button; });
    // A button that is cached but no longer shown has no option, so its tap is ignored.
    if (found == m_views.end())
        return;
    const auto index = static_cast<std::size_t>(found - m_views.begin());
    if (index >= m_options.size())
        return;
    // A copy, because m_options may be replaced if setting the control or telling the delegate
    // leads to setOptions.
    const PickerValue option = m_options[index];
    if (const auto control = editControl())
        control->setObject(option);
    hide();
    if (const auto delegate = m_delegate.lock())
        delegate->editAutoFillOptionsViewDidAutoFillOption(*this, option);
}

// With two rows, column 0 gives index 1 above and 0 below, column 1 gives 2 above and 3 below,
// column 2 gives 4 and 5. Later columns read downwards.
EditAutoFillOptionsView::LayoutFunction EditAutoFillOptionsView::layoutFunctionWithRowCount(int rowCount) {
    return [rowCount](int row, std::size_t column) -> std::size_t {
        // The first column stands upside down so the most frequent value is nearest the field.
        if (column == 0)
            return static_cast<std::size_t>(rowCount - 1 - row);
        return static_cast<std::size_t>(rowCount) * column + static_cast<std::size_t>(row);
    };
}

void EditAutoFillOptionsView::layoutSubviews() {
    ui::View::layoutSubviews();
    m_scrollView->setFrame(bounds());
    const double maxWidth = bounds().width() * kMaxButtonWidthRatio;
    // Widths are settled first, as each button's x is the sum of the widths before it. In a strip
    // 320 wide a button gets at most 256.
    for (const auto& button : m_views) {
        button->sizeToFit();
        if (button->frame().width() > maxWidth)
            views::setWidth(*button, maxWidth);
    }
    constexpr int kRows = 2;
    const auto place = layoutFunctionWithRowCount(kRows);
    const std::size_t count = m_views.size();
    // Rounded up, so 5 options take 3 columns.
    const std::size_t columns = (count + kRows - 1) / kRows;
    double contentWidth = 0;
    for (int row = 0; row < kRows; ++row) {
        double x = 0;
        for (std::size_t column = 0; column < columns; ++column) {
            const std::size_t index = place(row, column);
            // A single option leaves the upper place of column 0 empty, because that place asks
            // for index 1.
            if (index >= count)
                continue;
            auto& button = *m_views[index];
            const double width = button.frame().width();
            // Only the frame is floored; x keeps its fraction, so rounding does not add up along
            // the row.
            button.setFrame({std::floor(x), kRowHeight * row, width, kRowHeight});
            x += width;
            contentWidth = std::max(contentWidth, button.frame().maxX());
        }
    }
    m_scrollView->setContentSize({contentWidth, bounds().height()});
}
