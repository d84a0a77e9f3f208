/*
 * Shows a popup as a column: an optional title band, a spinner, a message, and up to two buttons
 * side by side. Setters change the parts and ask for layout; sizeThatFits adds up the same heights
 * and margins that layoutSubviews places, so a change to one needs the same change in the other.
 * New message text also resizes a popup that already has a superview. Return and Escape send the
 * buttons the same event as a tap, so an action has a single path.
 */
#include "foundation/ui/ZDPopupView.h"

#include "foundation/core/Environment.h"
#include "foundation/core/ImageHelpers.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"

#include <cmath>

namespace {

constexpr double kMargin = 20;
constexpr double kPopupInset = 15;
constexpr double kButtonHeight = 44;
constexpr double kTwoButtonsWidth = 0.42;
constexpr double kOneButtonWidth = 0.7;

} // namespace

gfx::Font ZDPopupView::titleFont() {
    return Theme::fontWithSize(Environment::isPhoneIdiom() ? 18 : 20);
}

gfx::Font ZDPopupView::messageFont() {
    return Theme::lightFontWithSize(Environment::isPhoneIdiom() ? 16 : 18);
}

gfx::Font ZDPopupView::titleFontFitting(const std::string& title) {
    // The band holds one line: a title too wide for it (an upper-case Ukrainian one on the phone)
    // is set smaller until it fits whole, rather than losing its end to an ellipsis.
    constexpr double kSmallestTitleSize = 12;
    // On the phone this is 263 - 2 * 15 = 233, the same width layoutSubviews gives the title label
    // when the popup is popupWidth() wide.
    const double room = popupWidth() - 2 * kPopupInset;
    gfx::Font font = titleFont();
    auto& measurer = gfx::TextMeasurer::shared();
    // Goes down in half points, from 18 on the phone to 12 at the least; a title still too wide at
    // 12 keeps that size.
    while (font.pointSize() > kSmallestTitleSize && measurer.singleLineWidth(title, font) > room)
        font = Theme::fontWithSize(font.pointSize() - 0.5);
    return font;
}

double ZDPopupView::titleHeight() {
    return Environment::isPhoneIdiom() ? 37 : 47;
}

double ZDPopupView::popupWidth() {
    return Environment::isPhoneIdiom() ? 263 : 344;
}

void ZDPopupView::init() {
    View::init();
    setBackgroundColor(gfx::Color::white());
    m_titleLabel = ui::Label::create();
    m_titleLabel->setNumberOfLines(1);
    m_titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    m_titleLabel->setTextColor(Theme::blueTintColor());
    m_titleLabel->setFont(titleFont());
    addSubview(m_titleLabel);
    m_messageLabel = ui::Label::create();
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setTextAlignment(gfx::TextAlignment::Center);
    m_messageLabel->setTextColor(Theme::grayTextColor());
    m_messageLabel->setFont(messageFont());
    addSubview(m_messageLabel);
}

// The title also chooses the background: an image behind a titled popup, plain white for an
// untitled one. The font is worked out anew for each title, so a short title after a long one gets
// its full size back.
void ZDPopupView::setTitle(const std::string& title) {
    m_titleLabel->setText(title);
    m_titleLabel->setFont(titleFontFitting(title));
    if (!title.empty()) {
        if (!m_backgroundImage) {
            // Created once and reused when the title changes; index 0 puts it behind the labels
            // and buttons added earlier.
            m_backgroundImage = ui::ImageView::create(images::stretchableImageNamed("zdPopup"));
            insertSubview(m_backgroundImage, 0);
        }
        // The view's own white would otherwise show wherever the image is transparent.
        setBackgroundColor(gfx::Color::clear());
    } else {
        if (m_backgroundImage)
            m_backgroundImage->removeFromSuperview();
        m_backgroundImage.reset();
        setBackgroundColor(gfx::Color::white());
    }
    setNeedsLayout();
}

void ZDPopupView::contentChanged() {
    // A shown popup (a progress message) takes its new height and is centred again.
    if (const auto parent = superview()) {
        // Remembered because resizing may shift the centre. Putting it back makes the popup grow
        // evenly: 40 points more height adds 20 above and 20 below.
        const gfx::Point centre = center();
        sizeToFit();
        setCenter(centre);
        parent->setNeedsLayout();
    }
    setNeedsLayout();
}

void ZDPopupView::setMessage(const std::string& message) {
    m_messageLabel->setText(message);
    contentChanged();
}

void ZDPopupView::setAttributedMessage(const gfx::AttributedString& message) {
    m_messageLabel->setAttributedText(message);
    contentChanged();
}

void ZDPopupView::setAttributedMessage(const std::string& text, double lineSpacing,
                                       gfx::TextAlignment alignment) {
    gfx::TextAttributes attributes;
    // The attributes carry font and colour themselves, repeating what init gives the label, so
    // this text looks like a plain message apart from spacing and alignment.
    attributes.font = messageFont();
    attributes.color = Theme::grayTextColor();
    gfx::ParagraphStyle paragraph;
    paragraph.lineSpacing = lineSpacing;
    paragraph.alignment = alignment;
    attributes.paragraphStyle = paragraph;
    setAttributedMessage(gfx::AttributedString(text, attributes));
}

std::shared_ptr<ui::Button> ZDPopupView::makeButton(const std::string& title, int type, Action action) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    Theme::setUpButton(*button, title, type);
    if (action) {
        // The popup owns the button and the button owns this handler, so a strong pointer here
        // would be a cycle that keeps the popup alive.
        std::weak_ptr<ui::View> weak = weak_from_this();
        button->addAction(
            [weak, action](ui::Control&) {
                // The locked pointer holds the popup until the action returns, even if the action
                // hides it and drops the last other reference.
                if (const auto self = std::static_pointer_cast<ZDPopupView>(weak.lock()))
                    action(self);
            },
            ui::ControlEvent::TouchUpInside);
    }
    addSubview(button);
    return button;
}

void ZDPopupView::setCancelButtonWithTitle(const std::string& title, Action action) {
    // makeButton adds a new subview each time, so the earlier button has to leave first or both
    // would be on screen.
    if (m_cancelButton)
        m_cancelButton->removeFromSuperview();
    m_cancelButton = makeButton(title, 2, std::move(action));
    setNeedsLayout();
}

void ZDPopupView::addButtonWithTitle(const std::string& title, int type, Action action) {
    if (m_otherButton)
        m_otherButton->removeFromSuperview();
    m_otherButton = makeButton(title, type, std::move(action));
    // Kept for keyDown, which decides by the type whether Return presses this button.
    m_otherButtonType = type;
    setNeedsLayout();
}

bool ZDPopupView::keyDown(const ui::KeyPress& press) {
    if (press.key != ui::Key::Return && press.key != ui::Key::Escape)
        return true;
    // Return goes to the other button unless its type is 0; in that case, or when there is no
    // other button, it goes to the cancel button as Escape does.
    const bool otherAnswersReturn = m_otherButton && m_otherButtonType != 0;
    const auto& button = press.key == ui::Key::Return && otherAnswersReturn ? m_otherButton : m_cancelButton;
    // A hidden or disabled button must not answer the keyboard either. The key is reported as true
    // even when nothing was pressed.
    if (button && !button->isHidden() && button->isEnabled())
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    return true;
}

double ZDPopupView::messageHeight(double width) const {
    // Zero tells sizeThatFits to leave out the message's margin as well, just as layoutSubviews
    // skips an empty message.
    if (m_messageLabel->text().empty())
        return 0;
    // The height of 9999 stands for no limit, so the label wraps to the width and reports its full
    // height.
    return m_messageLabel->sizeThatFits({width, 9999}).height;
}

void ZDPopupView::layoutSubviews() {
    const double width = bounds().width();
    if (m_backgroundImage)
        m_backgroundImage->setFrame(bounds());
    // Runs down the popup as the top of the next part; each part that is present moves it on by
    // its height and one margin.
    double y = kMargin;
    if (!m_titleLabel->text().empty()) {
        const double height = m_titleLabel->sizeThatFits({width - 2 * kPopupInset, 9999}).height;
        // Centred in the title band: on the phone a label 21 high in the band of 37 starts at 8.
        m_titleLabel->setFrame(
            gfx::Rect(kPopupInset, titleHeight() / 2 - height / 2, width - 2 * kPopupInset, height));
        y = titleHeight() + kMargin;
    }
    m_titleLabel->setHidden(m_titleLabel->text().empty());
    if (m_activityIndicator) {
        m_activityIndicator->sizeToFit();
        const gfx::Size size = m_activityIndicator->bounds().size;
        m_activityIndicator->setFrame(gfx::Rect(width / 2 - size.width / 2, y, size.width, size.height));
        y += size.height + kMargin;
    }
    if (!m_messageLabel->text().empty()) {
        const double height = messageHeight(width - 2 * kPopupInset);
        m_messageLabel->setFrame(gfx::Rect(kPopupInset, y, width - 2 * kPopupInset, height));
        y += height + kMargin;
    }
    const bool both = m_cancelButton && m_otherButton;
    const double buttonWidth = width * (both ? kTwoButtonsWidth : kOneButtonWidth);
    // Two buttons leave three equal gaps: at width 263 each is 110.46 wide with gaps of about
    // 14.03. One button is 184.1 wide with 39.45 on either side, and both frame formulas below
    // then give the same x, so either button alone is centred.
    const double gap = both ? (width - 2 * buttonWidth) / 3 : (width - buttonWidth) / 2;
    if (m_cancelButton)
        m_cancelButton->setFrame(gfx::Rect(gap, y, buttonWidth, kButtonHeight));
    if (m_otherButton)
        m_otherButton->setFrame(gfx::Rect(width - gap - buttonWidth, y, buttonWidth, kButtonHeight));
}

void ZDPopupView::setActivityIndicator(bool shown) {
    // The old spinner goes first, so showing it twice replaces it instead of stacking two.
    if (m_activityIndicator)
        m_activityIndicator->removeFromSuperview();
    m_activityIndicator = shown ? Theme::blueActivityIndicatorView() : nullptr;
    if (m_activityIndicator)
        addSubview(m_activityIndicator);
    setNeedsLayout();
}

gfx::Size ZDPopupView::sizeThatFits(gfx::Size) const {
    const double width = popupWidth();
    const double title = m_titleLabel->text().empty() ? 0 : titleHeight();
    const double message = messageHeight(width - 2 * kPopupInset);
    const double buttons = m_cancelButton || m_otherButton ? kButtonHeight : 0;
    const double spinner = m_activityIndicator ? m_activityIndicator->sizeThatFits({}).height : 0;
    // One margin at the top, or below the title band, plus one after each part present. A message
    // 60 high with a button and no title gives 60 + 44 + 3 * 20 = 164.
    const int gaps = 1 + (spinner > 0) + (message > 0) + (buttons > 0);
    return {width, title + spinner + message + buttons + kMargin * gaps};
}
