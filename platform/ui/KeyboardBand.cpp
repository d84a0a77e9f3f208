#include "platform/ui/KeyboardBand.h"

#include "platform/core/Locale.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/KeyboardPictureView.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

bool g_instant = false;

} // namespace

KeyboardBand::KeyboardBand(Window& window) : m_window(window) {}

KeyboardBand::~KeyboardBand() = default;

double KeyboardBand::keyboardHeight(Idiom idiom, bool landscape) {
    if (idiom == Idiom::Pad)
        return landscape ? 352 : 264;
    return landscape ? 162 : 216;
}

void KeyboardBand::setInstant(bool instant) {
    g_instant = instant;
}

bool KeyboardBand::isInstant() {
    return g_instant;
}

gfx::Rect KeyboardBand::frameFor(double height) const {
    const gfx::Rect bounds = m_window.bounds();
    return {0, bounds.height() - height, bounds.width(), height};
}

gfx::Rect KeyboardBand::hiddenFrame(double height) const {
    const gfx::Rect bounds = m_window.bounds();
    return {0, bounds.height(), bounds.width(), height};
}

double KeyboardBand::fillBand(Responder& responder) {
    if (!m_view) {
        m_view = View::create();
        m_view->setBackgroundColor(gfx::Color::hex(0xD1D4D9));
    }
    const gfx::Rect bounds = m_window.bounds();
    const bool landscape = bounds.width() > bounds.height();
    auto input = responder.inputView();
    if (!input) {
        if (!m_picture)
            m_picture = KeyboardPictureView::create();
        m_picture->setTraits(responder.textInputTraits());
        m_picture->setLanguage(core::locale::applicationLanguage());
        m_picture->setFrame({0, 0, bounds.width(), keyboardHeight(Screen::main().idiom(), landscape)});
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
    if (accessory) {
        accessory->setFrame({0, 0, bounds.width(), accessoryHeight});
        if (accessory->superview() != m_view)
            m_view->addSubview(accessory);
    }
    input->setFrame({0, accessoryHeight, bounds.width(), input->frame().height()});
    if (input->superview() != m_view)
        m_view->addSubview(input);
    return accessoryHeight + input->frame().height();
}

void KeyboardBand::post(const char* name, const gfx::Rect& begin, const gfx::Rect& end, double duration) {
    keyboard::KeyboardInfo info{begin, end, duration, kCurve};
    core::NotificationCenter::defaultCenter().post({name, &m_window, info.toUserInfo()});
}

void KeyboardBand::finishSlide() {
    if (!m_pending.didName)
        return;
    const Pending pending = std::exchange(m_pending, {});
    ++m_slide;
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
        const gfx::Rect end = frameFor(height);
        if (m_visible && end == m_frame)
            return; // the same place: nothing to tell
        const gfx::Rect begin = m_visible ? m_frame : hiddenFrame(height);
        m_visible = true;
        m_frame = end;
        post(keyboard::kWillShowNotification, begin, end, kDuration);
        m_view->setFrame(end);
        if (m_view->superview().get() != &m_window)
            m_window.addSubviewAtLevel(m_view, WindowLevel::KeyboardBand);
        else
            m_window.bringSubviewToFront(*m_view);
        scheduleFinish(keyboard::kDidShowNotification, begin, end);
    } else if (m_visible) {
        finishSlide();
        const gfx::Rect begin = m_frame;
        const gfx::Rect end = hiddenFrame(m_frame.height());
        m_visible = false;
        post(keyboard::kWillHideNotification, begin, end, kDuration);
        m_view->setFrame(end);
        scheduleFinish(keyboard::kDidHideNotification, begin, end);
    }
}

void KeyboardBand::windowDidResize() {
    if (m_visible)
        update();
}

} // namespace ui
