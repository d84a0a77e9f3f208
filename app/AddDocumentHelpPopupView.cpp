/*
 * Shows a tappable help bubble in a window and keeps its arrow on a point stored in portrait
 * coordinates. Showing adds the view first and then orients it, because the landscape placement
 * needs the superview's size and coordinate system. Each orientation sets the transform before
 * moving the centre, so the move is measured on the view as already turned. A tap fades the bubble
 * out, and the end of the fade removes it unless it has been shown again.
 */
#include "app/AddDocumentHelpPopupView.h"

#include "foundation/core/ImageHelpers.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WeakSelf.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr gfx::Size kPhoneSize{182, 99};
constexpr gfx::Size kPadSize{231, 132};
constexpr double kLabelSideMargin = 12;
} // namespace

gfx::Font AddDocumentHelpPopupView::labelFont() {
    return Theme::fontWithSize(IsIpad() ? 18 : 12);
}

gfx::Size AddDocumentHelpPopupView::popupSize() {
    return IsIpad() ? kPadSize : kPhoneSize;
}

void AddDocumentHelpPopupView::init() {
    View::init();
    const auto size = popupSize();
    setBounds({0, 0, size.width, size.height});
    // An anchor point is a fraction of the size: 37/231 by 4/132, about 0.16 by 0.03. The quarter
    // turns thus pivot on the arrow's tip.
    if (IsIpad())
        setAnchorPoint({kIpadArrowTip.x / kPadSize.width, kIpadArrowTip.y / kPadSize.height});
    setAlpha(0);
    m_imageView = ui::ImageView::create(images::stretchableImageNamed("entrancePopup"));
    addSubview(m_imageView);
    m_label = ui::Label::create();
    m_label->setNumberOfLines(0);
    m_label->setFont(labelFont());
    m_label->setTextColor(Theme::blueTintColor());
    labels::setAttributedText(*m_label, LocalizedStringForKey("screens.documentlist.firstrun.popup.message"),
                              5, gfx::TextAlignment::Center);
    addSubview(m_label);
    const auto weak = ui::weakSelf(this);
    addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::GestureRecognizer::State::Ended)
            return;
        if (const auto self = weak.lock())
            self->hide();
    }));
}

void AddDocumentHelpPopupView::layoutSubviews() {
    View::layoutSubviews();
    const auto area = bounds();
    m_imageView->setFrame(area);
    // On the phone 182 - 2 * 12 leaves 158 for the text. The lower bound of 0 keeps a very narrow
    // view from giving a negative width.
    const double maxWidth = std::max(0.0, area.size.width - 2 * kLabelSideMargin);
    const auto fitting = m_label->sizeThatFits({maxWidth, 0});
    const gfx::Size size{std::min(maxWidth, fitting.width), fitting.height};
    // Centres the text in the part below the arrow band: at the phone's height of 99 this is (99 -
    // 14) / 2 + 14 = 56.5.
    const double centreY = (area.size.height - kArrowBand) / 2 + kArrowBand;
    m_label->setFrame({std::round((area.size.width - size.width) / 2), std::round(centreY - size.height / 2),
                       size.width, size.height});
}

void AddDocumentHelpPopupView::showInWindow(ui::Window& window,
                                            gfx::Point pointInPortraitInterfaceOrientation,
                                            ui::InterfaceOrientation interfaceOrientation) {
    // Among the screens' views, not above them: a sheet presented over the documents screen (the
    // settings, the Dropbox link page) covers and dims the bubble as it does the screen.
    window.addSubviewOverInterface(std::static_pointer_cast<ui::View>(shared_from_this()));
    // The point must be stored before the orientation is set, since the placement reads it from
    // m_point.
    m_point = pointInPortraitInterfaceOrientation;
    setInterfaceOrientation(interfaceOrientation);
    ui::View::animate(kFadeDuration, 0, ui::AnimationOption::CurveEaseIn, [this] { setAlpha(1); });
}

void AddDocumentHelpPopupView::hide() {
    // The completion may run after the view has gone, so it holds the view weakly and checks
    // before use.
    const std::weak_ptr<View> weak = shared_from_this();
    ui::View::animate(
        kFadeDuration, 0, ui::AnimationOption::CurveEaseOut, [this] { setAlpha(0); },
        [weak](bool) {
            // Shown again while fading out: stay.
            if (const auto self = weak.lock(); self && self->alpha() == 0)
                self->removeFromSuperview();
        });
}

void AddDocumentHelpPopupView::setInterfaceOrientation(ui::InterfaceOrientation orientation) {
    m_interfaceOrientation = orientation;
    const auto superview = this->superview();
    const gfx::Size s = superview ? superview->frame().size : gfx::Size{};
    const auto p = m_point;
    switch (orientation) {
    case ui::InterfaceOrientation::Portrait:
        setTransform(gfx::AffineTransform::identity());
        setXY(p.x, p.y);
        break;
    // In landscape the arrow's tip goes where the interface's point lies on the portrait screen:
    // the interface's top on the screen's right (3) or left (4).
    case ui::InterfaceOrientation::LandscapeRight:
        setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
        // With a 768 wide superview, the portrait point (700, 40) becomes (728, 700).
        placeTip({s.width - p.y, p.x});
        break;
    case ui::InterfaceOrientation::LandscapeLeft:
        setTransform(gfx::AffineTransform::rotation(-std::numbers::pi / 2));
        // With a 1024 high superview, the portrait point (700, 40) becomes (40, 324).
        placeTip({p.y, s.height - p.x});
        break;
    default:
        break;
    }
}

void AddDocumentHelpPopupView::placeTip(gfx::Point target) {
    const auto superview = this->superview();
    if (!superview)
        return;
    const gfx::Point tip = IsIpad() ? kIpadArrowTip : gfx::Point{0, 0};
    // Asks where the tip lies now, with the turn included; moving the centre by the remaining
    // distance then works for any transform. If the tip is at (50, 60) and the target is (80, 40),
    // the centre moves by (30, -20).
    const auto now = convertPointToView(tip, superview.get());
    const auto centre = center();
    setCenter({centre.x + target.x - now.x, centre.y + target.y - now.y});
}

void AddDocumentHelpPopupView::setXY(double x, double y) {
    if (IsIpad()) {
        // For the point (100, 50) the frame's origin goes to (63, 46), which puts the tip back on
        // (100, 50).
        x -= kIpadArrowTip.x;
        y -= kIpadArrowTip.y;
    }
    // The frame of a turned view is its bounding box: move the centre by the change of its origin.
    const auto frame = this->frame();
    const auto centre = center();
    setCenter({centre.x + x - frame.origin.x, centre.y + y - frame.origin.y});
}
