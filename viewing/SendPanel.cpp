/*
 * Slides a band between two resting places at the foot of its superview. The frame stays 88 high
 * and only its y changes, so when collapsed the lower 50 lie beyond the superview's bottom edge.
 * Taps go through toggle and drags through panGesture; both finish with the same two animations,
 * which move the frame, turn the arrow and tell the delegate. Those animations do not touch
 * m_opened, so code that calls them directly has to set it as well.
 */
#include "viewing/SendPanel.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The buttons begin where the strip ends, so tying it to the collapsed height keeps them just out
// of sight when the panel is closed.
constexpr double kStripHeight = SendPanel::kCollapsedHeight;

std::weak_ptr<SendPanel> weakOf(SendPanel& panel) {
    return std::static_pointer_cast<SendPanel>(panel.shared_from_this());
}

std::shared_ptr<ui::Button> makeSendButton(const std::string& title) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    // A copy, so lowering the alpha leaves the theme's colour unchanged.
    auto tint = Theme::blueTintColor();
    tint.alpha = 0.9;
    button->setBackgroundColor(tint);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::white());
    button->setTitleColor(gfx::Color::white(1, 0.5), ui::ControlState::Highlighted);
    button->setTitleFont(Theme::fontWithSize(17));
    return button;
}

} // namespace

void SendPanel::init() {
    View::init();
    setBackgroundColor(gfx::Color::clear());
    m_arrowImageView = ui::ImageView::create(gfx::imageNamed("sendPanelArrow"));
    addSubview(m_arrowImageView);
    m_smsButton = makeSendButton(LocalizedStringForKey("option.to.send.sms"));
    m_emailButton = makeSendButton(LocalizedStringForKey("option.to.send.email.2"));
    addSubview(m_smsButton);
    addSubview(m_emailButton);
    m_separatorView = ui::View::create();
    m_separatorView->setBackgroundColor(gfx::Color::white(1, 0.5));
    // Added after the buttons so that it lies over the edge they share.
    addSubview(m_separatorView);
    // The panel's own controls and recognizers keep these handlers; a strong reference in them
    // would stop the panel from ever being freed.
    const auto weak = weakOf(*this);
    m_smsButton->addAction(
        [weak](ui::Control&) {
            if (const auto self = weak.lock())
                self->onSendBySmsTap();
        },
        ui::ControlEvent::TouchUpInside);
    m_emailButton->addAction(
        [weak](ui::Control&) {
            if (const auto self = weak.lock())
                self->onSendByEmailTap();
        },
        ui::ControlEvent::TouchUpInside);
    addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock())
            self->tapGesture(recognizer);
    }));
    addGestureRecognizer(ui::PanGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock())
            self->panGesture(recognizer);
    }));
    setBounds({0, 0, 320, kExpandedHeight});
}

// Without a superview the height is 0 and the resting places turn negative: -88 opened, -38
// closed.
double SendPanel::superviewHeight() const {
    const auto parent = superview();
    return parent ? parent->bounds().size.height : 0;
}

// In a superview 600 high the panel sits at y 562 when closed and 512 when opened, with a height
// of 88 in both cases.
gfx::Rect SendPanel::frameInSuperviewOfSize(gfx::Size size) const {
    return {0, size.height - (m_opened ? kExpandedHeight : kCollapsedHeight), size.width, kExpandedHeight};
}

double SendPanel::yForOpenedState() const {
    return superviewHeight() - kExpandedHeight;
}

double SendPanel::yForClosedState() const {
    return superviewHeight() - kCollapsedHeight;
}

void SendPanel::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().size.width;
    // The arrow's frame would follow its turn: it is placed by its centre.
    m_arrowImageView->setBounds(
        {{0, 0}, m_arrowImageView->image() ? m_arrowImageView->image()->size() : gfx::Size{}});
    m_arrowImageView->setCenter({width / 2, kStripHeight / 2});
    // Rounded down so the buttons meet on a whole point, with the e-mail button taking the rest: a
    // width of 375 gives 187 and 188.
    const double half = std::floor(width / 2);
    const double buttonsHeight = kExpandedHeight - kStripHeight;
    m_smsButton->setFrame({0, kStripHeight, half, buttonsHeight});
    m_emailButton->setFrame({half, kStripHeight, width - half, buttonsHeight});
    m_separatorView->setFrame({width / 2 - 0.5, kStripHeight, 1, buttonsHeight});
}

void SendPanel::toggle() {
    if (m_opened)
        animateToClosedWithDuration(kToggleDuration);
    else
        animateToOpenedWithDuration(kToggleDuration);
    // Changed after the animation has been started, so a delegate called from the animation block
    // may still read the old value from opened().
    m_opened = !m_opened;
}

void SendPanel::animateToOpenedWithDuration(double duration) {
    const auto self = std::static_pointer_cast<SendPanel>(shared_from_this());
    // The block holds the panel strongly, so it stays alive until the block has run. The delegate
    // is told inside the block, so views it moves there can animate along with the panel.
    ui::View::animate(duration, 0, ui::AnimationOption::CurveEaseIn, [self] {
        auto frame = self->frame();
        frame.origin.y = self->yForOpenedState();
        self->setFrame(frame);
        self->m_arrowImageView->setTransform(gfx::AffineTransform::rotation(std::numbers::pi));
        if (const auto delegate = self->delegate())
            delegate->sendPanelIsAnimatingToExpandedState(*self);
    });
}

void SendPanel::animateToClosedWithDuration(double duration) {
    const auto self = std::static_pointer_cast<SendPanel>(shared_from_this());
    ui::View::animate(duration, 0, ui::AnimationOption::CurveEaseOut, [self] {
        auto frame = self->frame();
        frame.origin.y = self->yForClosedState();
        self->setFrame(frame);
        self->m_arrowImageView->setTransform(gfx::AffineTransform());
        if (const auto delegate = self->delegate())
            delegate->sendPanelIsAnimatingToCollapsedState(*self);
    });
}

void SendPanel::tapGesture(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureRecognizer::State::Ended)
        toggle();
}

void SendPanel::panGesture(ui::GestureRecognizer& recognizer) {
    const auto parent = superview();
    if (!parent)
        return;
    // Measured in the superview because the panel itself moves under the finger.
    const double touchY = recognizer.locationInView(parent.get()).y;
    const double height = parent->bounds().size.height;
    switch (recognizer.state()) {
    case ui::GestureRecognizer::State::Began:
        // Each later position is worked out from these two starting values, not from the previous
        // step, so clamping at an end does not build up an error.
        m_startPanY = touchY;
        m_startY = frame().origin.y;
        break;
    case ui::GestureRecognizer::State::Changed: {
        const double dy = touchY - m_startPanY;
        // Only the end the finger is heading for needs a check. In a superview 600 high, dragging
        // up 20 from 562 gives 542, and dragging up 80 stops at 512.
        const double y = dy > 0 ? std::min(m_startY + dy, height - kCollapsedHeight)
                                : std::max(m_startY + dy, height - kExpandedHeight);
        const double travel = yForClosedState() - yForOpenedState();
        // The distance from the closed place over the whole travel of 50: at y 542 this is (562 -
        // 542) / 50 = 0.4, which turns the arrow by 72 degrees.
        const double ratio = travel > 0 ? (yForClosedState() - y) / travel : 0;
        const auto self = std::static_pointer_cast<SendPanel>(shared_from_this());
        ui::View::animate(0.1, [self, y, ratio] {
            auto frame = self->frame();
            frame.origin.y = y;
            self->setFrame(frame);
            self->m_arrowImageView->setTransform(gfx::AffineTransform::rotation(ratio * std::numbers::pi));
            if (const auto delegate = self->delegate())
                delegate->sendPanelDidChangeExpandedRatio(*self, ratio);
        });
        break;
    }
    case ui::GestureRecognizer::State::Ended:
        // Compares the panel's top edge with the middle of its travel. With a height of 600 the
        // left side is 600 - 25 = 575, so the panel closes from y 537 downwards and opens above
        // that.
        if (height - halfHeight() * 0.5 <= frame().origin.y + kCollapsedHeight) {
            animateToClosedWithDuration(kToggleDuration);
            m_opened = false;
        } else {
            animateToOpenedWithDuration(kToggleDuration);
            m_opened = true;
        }
        break;
    default:
        break;
    }
}

// Only passes the tap on; the panel neither closes nor changes state, and without a delegate
// nothing happens.
void SendPanel::onSendBySmsTap() {
    if (const auto delegate = this->delegate())
        delegate->sendPanelDidTapSms(*this);
}

void SendPanel::onSendByEmailTap() {
    if (const auto delegate = this->delegate())
        delegate->sendPanelDidTapEmail(*this);
}
