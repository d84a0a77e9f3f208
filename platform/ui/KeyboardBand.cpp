#include "platform/ui/KeyboardBand.h"

#include "platform/core/Locale.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/KeyboardPictureView.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace ui {

namespace {

bool g_instant = false;

} // namespace

KeyboardBand::KeyboardBand(Window& window) : m_window(window) {}

KeyboardBand::~KeyboardBand() = default;

double KeyboardBand::keyboardHeight(gfx::Idiom idiom, bool landscape) {
    if (idiom == gfx::Idiom::Pad)
        return landscape ? 352 : 264;
    return landscape ? 162 : 216;
}

void KeyboardBand::setInstant(bool instant) {
    g_instant = instant;
}

bool KeyboardBand::isInstant() {
    return g_instant;
}

gfx::Rect KeyboardBand::interfaceFrame(double height, bool shown) const {
    const gfx::Rect interface = m_window.interfaceBounds();
    return {0, shown ? interface.height() - height : interface.height(), interface.width(), height};
}

gfx::Rect KeyboardBand::windowRect(const gfx::Rect& r) const {
    // The rectangle's centre, relative to the interface's centre, turned about the window's
    // centre; a quarter turn swaps its sides.
    const InterfaceOrientation orientation = m_window.interfaceOrientation();
    const gfx::Rect interface = m_window.interfaceBounds();
    const gfx::Rect window = m_window.bounds();
    const gfx::Point offset =
        gfx::AffineTransform::rotation(rotationAngle(orientation))
            .apply(gfx::Point{r.midX() - interface.midX(), r.midY() - interface.midY()});
    const gfx::Size size = isLandscape(orientation) ? gfx::Size{r.height(), r.width()} : r.size;
    const double cx = window.midX() + offset.x;
    const double cy = window.midY() + offset.y;
    // Whole points: the turn's sine and cosine leave traces in the last digits.
    return {std::round((cx - size.width / 2) * 1e6) / 1e6, std::round((cy - size.height / 2) * 1e6) / 1e6,
            size.width, size.height};
}

void KeyboardBand::slideTo(const gfx::Rect& interfaceRect) {
    const auto place = [this, interfaceRect] { m_window.placeInInterface(*m_view, interfaceRect); };
    if (g_instant)
        View::performWithoutAnimation(place);
    else
        View::animate(kDuration, 0, static_cast<unsigned>(kCurve) << 16, place);
}

double KeyboardBand::fillBand(Responder& responder) {
    if (!m_view) {
        m_view = View::create();
        m_view->setBackgroundColor(gfx::Color::hex(0xD1D4D9));
    }
    const gfx::Rect bounds = m_window.interfaceBounds();
    const bool landscape = bounds.width() > bounds.height();
    auto input = responder.inputView();
    if (!input) {
        if (!m_picture) {
            m_picture = KeyboardPictureView::create();
            // It starts in the interface's language; one chosen with its globe key stays.
            m_picture->setLanguage(core::locale::applicationLanguage());
        }
        m_picture->setTraits(responder.textInputTraits());
        m_picture->reset(); // focus moved (or the field changed): a fresh start
        m_picture->setFrame({0, 0, bounds.width(), keyboardHeight(gfx::Screen::main().idiom(), landscape)});
        input = m_picture;
    } else {
        input->setFrame({0, 0, bounds.width(), input->frame().height()});
    }
    auto accessory = responder.inputAccessoryView();
    const double accessoryHeight = accessory ? accessory->frame().height() : 0;
    if (m_accessoryView && m_accessoryView != accessory)
        m_accessoryView->removeFromSuperview();
    if (m_inputView && m_inputView != input)
        m_inputView->removeFromSuperview();
    m_accessoryView = accessory;
    m_inputView = input;
    // The band takes its size first, so the parts placed below are not stretched again by their
    // autoresizing when the band is placed.
    const double height = accessoryHeight + input->frame().height();
    m_view->setBounds({m_view->bounds().origin, {bounds.width(), height}});
    if (accessory) {
        accessory->setFrame({0, 0, bounds.width(), accessoryHeight});
        if (accessory->superview() != m_view)
            m_view->addSubview(accessory);
    }
    input->setFrame({0, accessoryHeight, bounds.width(), input->frame().height()});
    if (input->superview() != m_view)
        m_view->addSubview(input);
    return height;
}

void KeyboardBand::post(const char* name, const gfx::Rect& begin, const gfx::Rect& end, double duration) {
    keyboard::KeyboardInfo info{begin, end, duration, kCurve, m_window.interfaceOrientation()};
    core::NotificationCenter::defaultCenter().post({name, &m_window, info.toUserInfo()});
}

void KeyboardBand::finishSlide() {
    if (!m_pending.didName)
        return;
    const Pending pending = std::exchange(m_pending, {});
    ++m_slide;
    if (pending.didName == keyboard::kDidShowNotification && m_view)
        m_view->setUserInteractionEnabled(true); // in place: the keys are where they are drawn
    if (pending.didName == keyboard::kDidHideNotification && m_view)
        m_view->removeFromSuperview();
    post(pending.didName, pending.begin, pending.end, kDuration);
}

void KeyboardBand::scheduleFinish(const char* didName, const gfx::Rect& begin, const gfx::Rect& end) {
    m_pending = {didName, begin, end};
    if (g_instant) {
        finishSlide();
        return;
    }
    const std::uint64_t slide = ++m_slide;
    // The band belongs to the window: the block finds it through the window, if that still lives.
    std::weak_ptr<View> window = m_window.weak_from_this();
    core::RunLoop::main().postAfter(kDuration, [window, slide] {
        auto alive = std::static_pointer_cast<Window>(window.lock());
        if (alive && alive->keyboardBand().m_slide == slide)
            alive->keyboardBand().finishSlide();
    });
}

void KeyboardBand::update() {
    auto first = m_window.firstResponder();
    const bool wanted = first && first->showsInputBand();
    if (wanted) {
        finishSlide();
        const double height = fillBand(*first);
        const gfx::Rect end = windowRect(interfaceFrame(height, true));
        if (m_visible && end == m_frame)
            return; // the same place: nothing to tell
        const gfx::Rect begin = m_visible ? m_frame : windowRect(interfaceFrame(height, false));
        if (m_view->superview().get() != &m_window) {
            // In from below the interface's bottom edge.
            View::performWithoutAnimation(
                [&] { m_window.placeInInterface(*m_view, interfaceFrame(height, false)); });
            m_window.addSubviewAtLevel(m_view, WindowLevel::KeyboardBand);
        } else {
            m_window.bringSubviewToFront(*m_view);
        }
        m_visible = true;
        m_frame = end;
        m_height = height;
        // While it slides, its keys are not where a finger would find them: touches are not taken
        // (a second tap that opened the screen lands on no key).
        m_view->setUserInteractionEnabled(false);
        post(keyboard::kWillShowNotification, begin, end, kDuration);
        slideTo(interfaceFrame(height, true));
        scheduleFinish(keyboard::kDidShowNotification, begin, end);
    } else if (m_visible) {
        finishSlide();
        const gfx::Rect begin = m_frame;
        const gfx::Rect end = windowRect(interfaceFrame(m_height, false));
        m_visible = false;
        post(keyboard::kWillHideNotification, begin, end, kDuration);
        slideTo(interfaceFrame(m_height, false));
        scheduleFinish(keyboard::kDidHideNotification, begin, end);
    }
}

void KeyboardBand::windowDidResize() {
    if (m_visible)
        update();
}

} // namespace ui
