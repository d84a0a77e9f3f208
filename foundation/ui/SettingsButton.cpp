/*
 * Builds a row from optional parts. Each part's pointer doubles as the sign that the part exists,
 * and layout reads those pointers to decide where the title starts, whether it is centred and what
 * sits at the right. Setters store a value, push it to the parts that exist and ask for layout,
 * drawing or both; detail parts made later pick up the stored font and colour. Theme paints the
 * background and lines from the row's own flags. Switch turns and taps for the wheel come back
 * through control actions that hold the row weakly.
 */
#include "foundation/ui/SettingsButton.h"

#include "foundation/ui/EnumPicker.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/PickerTextField.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

#include <algorithm>

gfx::Font SettingsButton::defaultTitleFont() {
    return Theme::lightFontWithSize(14);
}

void SettingsButton::init() {
    Control::init();
    m_titleColor = Theme::grayTextColor();
    m_titleAlwaysLeft = false;
    m_titleLabel = ui::Label::create();
    m_titleLabel->setFont(defaultTitleFont());
    m_titleLabel->setTextColor(m_titleColor);
    m_titleLabel->setBackgroundColor(gfx::Color::clear());
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);
    // m_arrowVisible starts false, so this call passes the no-change test and builds the arrow
    // view. The title label has to exist before setSecondaryStyled, which recolours it through
    // updateTitleAlpha.
    setDisclosureIndicatorVisible(true);
    setSecondaryStyled(false);
    m_padding = m_iconPadding = m_iconTitlePadding = Theme::dorvellaControlPadding();
}

// -- content --------------------------------------------------------------------------------------

std::shared_ptr<const gfx::Image> SettingsButton::icon() const {
    return m_iconView ? m_iconView->image() : nullptr;
}

// The view is reused when only the picture changes. Null drops the view itself, which matters to
// layout: without m_iconView the title starts at the padding again and may be centred.
void SettingsButton::setIcon(std::shared_ptr<const gfx::Image> image) {
    if (!image) {
        if (m_iconView)
            m_iconView->removeFromSuperview();
        m_iconView.reset();
    } else {
        if (!m_iconView) {
            m_iconView = ui::ImageView::create();
            m_iconView->setUserInteractionEnabled(false);
            addSubview(m_iconView);
        }
        m_iconView->setImage(std::move(image));
    }
    setNeedsLayout();
}

std::string SettingsButton::title() const {
    return m_titleLabel->text();
}

void SettingsButton::setTitle(const std::string& title) {
    m_attributedTitle = false;
    m_titleLabel->setText(title);
    setNeedsLayout();
}

void SettingsButton::setAttributedTitle(const gfx::AttributedString& title) {
    m_attributedTitle = true;
    m_titleLabel->setAttributedText(title);
    setNeedsLayout();
}

std::string SettingsButton::detail() const {
    return m_detailLabel ? m_detailLabel->text() : std::string();
}

// Once made, the label stays even with an empty text, and layoutSubviews still counts it: a title
// that was centred before the first detail stays at the left afterwards.
void SettingsButton::setDetail(const std::string& detail) {
    if (!m_detailLabel && !detail.empty()) {
        m_detailLabel = ui::Label::create();
        m_detailLabel->setFont(m_detailFont.value_or(Theme::fontWithSize(14)));
        m_detailLabel->setTextColor(m_detailColor.value_or(Theme::blueTintColor()));
        m_detailLabel->setUserInteractionEnabled(false);
        addSubview(m_detailLabel);
    }
    if (m_detailLabel)
        m_detailLabel->setText(detail);
    setNeedsLayout();
}

void SettingsButton::addTarget(std::function<void()> action) {
    addAction([action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvent::TouchUpInside);
}

void SettingsButton::addSwitch(SwitchAction action, bool initialOn) {
    if (m_switch)
        return;
    // The arrow has to go before m_switch is set, because setDisclosureIndicatorVisible returns at
    // once when the row has a switch.
    setDisclosureIndicatorVisible(false);
    m_switchAction = std::move(action);
    m_switch = ui::Switch::create();
    m_switch->setOn(initialOn);
    // The row owns the switch and the switch keeps this action, so a strong pointer here would be
    // a cycle that keeps both alive. weak_from_this needs a row held by a shared_ptr, as create
    // gives.
    std::weak_ptr<View> weak = weak_from_this();
    m_switch->addAction(
        [weak](ui::Control&) {
            if (auto self = std::static_pointer_cast<SettingsButton>(weak.lock()))
                self->switchChanged();
        },
        ui::ControlEvent::ValueChanged);
    addSubview(m_switch);
    setNeedsLayout();
}

void SettingsButton::setSwitchOn(bool on) {
    m_switchOn = on;
    if (m_switch)
        m_switch->setOn(on);
    applySwitchTitleColor();
}

// State and title colour are updated before the owner's action runs, so isSwitchOn already gives
// the new value inside it.
void SettingsButton::switchChanged() {
    m_switchOn = m_switch->isOn();
    applySwitchTitleColor();
    if (m_switchAction)
        m_switchAction(*m_switch);
}

// On restores m_titleColor, which survives the off colour because setSwitchOffTitleColor recolours
// the label without touching it. Off without an off colour changes nothing.
void SettingsButton::applySwitchTitleColor() {
    if (m_switchOn)
        setTitleColor(m_titleColor);
    else if (m_switchOffTitleColor)
        setSwitchOffTitleColor(m_switchOffTitleColor);
}

// The wheel belongs to a text field without a caret: making the field first responder brings up
// the wheel and its bar, and resigning takes them away. The field words the value with labelTitle
// and the wheel its entries with pickerTitles, so the two texts can differ.
void SettingsButton::addDetailPicker(std::vector<PickerValue> objects, Transform labelTitle,
                                     Transform pickerTitles, DidPick didPick) {
    auto field = PickerTextField::create();
    field->setFont(m_detailFont.value_or(Theme::settingsControlsDetailFont()));
    field->setTextColor(m_detailColor.value_or(Theme::blueTintColor()));
    field->setBackgroundColor(gfx::Color::clear());
    field->setPickerBackgroundColor(gfx::Color::white());
    field->setTransparent(true);
    field->setCaretVisible(false);
    field->setTopSeparatorHidden(true);
    field->setBottomSeparatorHidden(true);
    field->setInvalidateSuperviewLayoutOnChange(true);
    field->setTransformTextFieldText(std::move(labelTitle));
    field->setDidPickObject(std::move(didPick));
    // The row takes the taps; the field only shows the value and holds the wheel.
    field->setUserInteractionEnabled(false);
    auto picker = std::make_shared<EnumPicker>(std::move(objects));
    picker->setTransformTitles(std::move(pickerTitles));
    field->setPicker(std::move(picker));
    // The field holds both the bar and its own return action, so their closures keep the field
    // weakly; strong pointers would make it own itself.
    std::weak_ptr<ui::View> weakField = field;
    auto bar = KeyboardAccessoryInputView::createWithDone([weakField] {
        if (auto f = weakField.lock())
            f->resignFirstResponder();
    });
    bar->setTranslucent(false);
    field->setInputAccessoryView(std::move(bar));
    // Return is the Done bar's button from the keyboard (each turn of the wheel is already a pick).
    field->addAction(
        [weakField](ui::Control&) {
            if (auto f = weakField.lock())
                f->resignFirstResponder();
        },
        ui::ControlEvent::EditingDidEndOnExit);
    m_detailPicker = std::move(field);
    addSubview(m_detailPicker);
    // Added after m_detailPicker is set, which is why detailTapped can use the picker unchecked.
    std::weak_ptr<View> weak = weak_from_this();
    addAction(
        [weak](ui::Control&) {
            if (auto self = std::static_pointer_cast<SettingsButton>(weak.lock()))
                self->detailTapped();
        },
        ui::ControlEvent::TouchUpInside);
    setNeedsLayout();
}

void SettingsButton::detailTapped() {
    if (m_detailPicker->isFirstResponder())
        m_detailPicker->resignFirstResponder();
    else
        m_detailPicker->becomeFirstResponder();
}

// Escape is taken only while the wheel is up, and the answer is then the one resignFirstResponder
// gives; at other times it goes to Control like the other keys.
bool SettingsButton::keyDown(const ui::KeyPress& press) {
    // Escape puts the wheel away as Return and the Done bar do: what it picked stays picked.
    if (press.key == ui::Key::Escape && m_detailPicker && m_detailPicker->isFirstResponder())
        return m_detailPicker->resignFirstResponder();
    return Control::keyDown(press);
}

PickerValue SettingsButton::detailObject() const {
    return m_detailPicker ? m_detailPicker->object() : PickerValue();
}

void SettingsButton::setDetailObject(const PickerValue& value) {
    if (m_detailPicker)
        m_detailPicker->setObject(value);
}

// -- look -----------------------------------------------------------------------------------------

void SettingsButton::setTitleFont(std::optional<gfx::Font> font) {
    if (m_attributedTitle)
        return;
    m_titleFont = font ? std::move(font) : std::optional<gfx::Font>(defaultTitleFont());
    m_titleLabel->setFont(*m_titleFont);
    setNeedsLayout();
}

// None only clears the stored font: parts already on the row keep theirs, and a part made later
// takes its own fallback, 14 points for the label and settingsControlsDetailFont for the picker.
void SettingsButton::setDetailFont(std::optional<gfx::Font> font) {
    m_detailFont = std::move(font);
    if (m_detailFont) {
        if (m_detailPicker)
            m_detailPicker->setFont(*m_detailFont);
        if (m_detailLabel)
            m_detailLabel->setFont(*m_detailFont);
    }
    setNeedsLayout();
}

void SettingsButton::setTitleColor(const gfx::Color& color) {
    if (m_attributedTitle)
        return;
    m_titleColor = color;
    m_titleLabel->setTextColor(color);
    setNeedsDisplay();
}

void SettingsButton::setDetailColor(std::optional<gfx::Color> color) {
    m_detailColor = std::move(color);
    if (m_detailColor) {
        if (m_detailPicker)
            m_detailPicker->setTextColor(*m_detailColor);
        if (m_detailLabel)
            m_detailLabel->setTextColor(*m_detailColor);
    }
    setNeedsDisplay();
}

void SettingsButton::setSwitchOffTitleColor(std::optional<gfx::Color> color) {
    m_switchOffTitleColor = std::move(color);
    if (m_switchOffTitleColor && !m_attributedTitle)
        m_titleLabel->setTextColor(*m_switchOffTitleColor);
    setNeedsDisplay();
}

double SettingsButton::minimumTitleFontSize() const {
    return m_titleLabel->minimumFontSize();
}

void SettingsButton::setMinimumTitleFontSize(double size) {
    if (size == minimumTitleFontSize())
        return;
    m_titleLabel->setMinimumFontSize(size);
    setNeedsLayout();
}

void SettingsButton::setTitlePositionAlwaysLeft(bool left) {
    m_titleAlwaysLeft = left;
    setNeedsLayout();
}

void SettingsButton::setPadding(double padding) {
    m_padding = padding;
    setNeedsLayout();
}

// Needs both passes: layoutSubviews counts the line when it finds the centre line, and drawRect
// paints it. The shadows further down affect drawing alone.
void SettingsButton::setTopSeparatorHidden(bool hidden) {
    if (hidden == m_topSeparatorHidden)
        return;
    m_topSeparatorHidden = hidden;
    setNeedsLayout();
    setNeedsDisplay();
}

void SettingsButton::setBottomSeparatorHidden(bool hidden) {
    if (hidden == m_bottomSeparatorHidden)
        return;
    m_bottomSeparatorHidden = hidden;
    setNeedsLayout();
    setNeedsDisplay();
}

void SettingsButton::setTopShadowVisible(bool visible) {
    if (visible == m_topShadowVisible)
        return;
    m_topShadowVisible = visible;
    setNeedsDisplay();
}

void SettingsButton::setBottomShadowVisible(bool visible) {
    if (visible == m_bottomShadowVisible)
        return;
    m_bottomShadowVisible = visible;
    setNeedsDisplay();
}

void SettingsButton::setDisclosureIndicatorVisible(bool visible) {
    // With a switch the request is dropped before m_arrowVisible changes, so the flag and the view
    // stay in step.
    if (m_switch || visible == m_arrowVisible)
        return;
    m_arrowVisible = visible;
    if (!visible) {
        if (m_arrowView)
            m_arrowView->removeFromSuperview();
        m_arrowView.reset();
    } else {
        m_arrowView = ui::ImageView::create(gfx::imageNamed("disclosureIndicatorRight"));
        m_arrowView->setUserInteractionEnabled(false);
        addSubview(m_arrowView);
    }
    setNeedsLayout();
}

void SettingsButton::setSecondaryStyled(bool styled) {
    m_secondaryStyled = styled;
    updateTitleAlpha();
}

void SettingsButton::updateTitleAlpha() {
    // Being disabled outranks the secondary style: a disabled secondary row gets 0.45, not 0.8.
    // The label's present colour is the base, so a switch-off colour stays while the alpha
    // changes.
    const double alpha = !isEnabled() ? 0.45 : (m_secondaryStyled ? 0.8 : 1.0);
    m_titleLabel->setTextColor(m_titleLabel->textColor().withAlpha(alpha));
    setNeedsDisplay();
}

void SettingsButton::stateDidChange() {
    Control::stateDidChange();
    updateTitleAlpha(); // enabling changes the title's alpha
    if (!m_highlightColorDisabled && m_detailPicker) {
        m_detailPicker->setHighlighted(isHighlighted());
        m_detailPicker->setNeedsDisplay();
    }
    setNeedsDisplay();
}

// -- layout and drawing ---------------------------------------------------------------------------

double SettingsButton::contentEndX() const {
    if (m_arrowView)
        return m_arrowView->frame().x() - kContentEndGap;
    return bounds().width() - m_padding;
}

void SettingsButton::layoutSubviews() {
    Control::layoutSubviews();
    const double width = bounds().width();
    double height = bounds().height();
    double dy = 0;
    // Each visible separator takes a point from the height, and the top one moves the centre line
    // down by half a point: a 44-point row gives 22 with no lines and 42 * 0.5 + 0.5 = 21.5 with
    // both.
    if (!m_topSeparatorHidden) {
        height -= 1;
        dy = 0.5;
    }
    if (!m_bottomSeparatorHidden)
        height -= 1;
    const double centreY = height * 0.5 + dy;
    // Moves a view without resizing it, so sizeToFit has to come first.
    const auto place = [centreY](ui::View& view, double x) {
        const gfx::Size size = view.frame().size;
        view.setFrame({x, centreY - size.height / 2, size.width, size.height});
    };

    if (m_iconView) {
        m_iconView->sizeToFit();
        place(*m_iconView, m_iconPadding);
    }
    if (m_arrowView) {
        m_arrowView->sizeToFit();
        place(*m_arrowView, width - m_padding - m_arrowView->frame().width());
    }
    const double end = contentEndX();

    // A title starts after the icon or at the padding, or is centred; a centred one has the room
    // that stays symmetric between the content's end and the same inset at the left.
    const bool centred =
        !m_iconView && !m_detailLabel && !m_detailPicker && !m_switch && !m_arrowView && !m_titleAlwaysLeft;
    const double start =
        m_iconView ? m_iconView->frame().x() + m_iconView->frame().width() + m_iconTitlePadding : m_padding;
    // A centred title has no arrow beside it, so end is width - padding: 320 wide with padding 10
    // gives 2 * 310 - 320 = 300, and a title 120 wide starts at 100. A row narrower than its
    // paddings gets room 0 instead of a negative one.
    const double room = std::max(0.0, centred ? 2 * end - width : end - start);
    gfx::Size title = m_titleLabel->sizeShrunkToWidth(room);
    title.width = std::min(title.width, room);
    const double titleX = centred ? (width - title.width) / 2 : start;
    m_titleLabel->setFrame({titleX, centreY - title.height / 2, title.width, title.height});

    for (ui::View* detail :
         {static_cast<ui::View*>(m_detailPicker.get()), static_cast<ui::View*>(m_detailLabel.get())}) {
        if (!detail)
            continue;
        detail->sizeToFit();
        place(*detail, end - detail->frame().width());
    }
    if (m_switch) {
        m_switch->sizeToFit();
        // A row with a switch has no arrow, so the switch itself goes to the right padding.
        place(*m_switch, width - m_padding - m_switch->frame().width());
    }
}

void SettingsButton::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    Control::drawRect(context, rect);
    // The whole bounds are passed, not the rectangle to redraw, because the lines are placed from
    // the size of what is given.
    Theme::drawDorvellaControl(*this, context, bounds());
}
