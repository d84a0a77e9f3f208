/*
 * Shows one view at a time, centred over a clear backdrop in the key window, and fades it in and
 * out. While the window's modal hold holds back, show keeps the content instead, until showHeldIn
 * is called for that window. Windows are referred to weakly, and once one is gone its content
 * counts as not shown. The generation number moves on with each popup put up or removed, so the
 * end of an old fade can tell that its popup is no longer the current one.
 */
#include "platform/ui/PopupPresenter.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/TransitionQueue.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Clear, and takes every touch so nothing under the popup reacts.
class Backdrop : public View {
public:
    void touchesBegan(const Touch&) override {}
    void touchesMoved(const Touch&) override {}
    void touchesEnded(const Touch&) override {}
    void touchesCancelled(const Touch&) override {}
    void scrollWheel(const ScrollEvent&) override {}
    // A key goes to the popup (its Escape and Return), never to the screens under it. A content
    // that does not take it passes it up its chain, back here, where it stops.
    bool keyDown(const KeyPress& press) override {
        // Without the flag a key the content passes up would be sent down to it again, endlessly.
        if (m_passingDown || subviews().empty())
            return true;
        const auto content = subviews().front();
        m_passingDown = true;
        content->keyDown(press);
        m_passingDown = false;
        return true;
    }

protected:
    using View::View;

private:
    bool m_passingDown{false};
};

} // namespace

PopupPresenter& PopupPresenter::shared() {
    static PopupPresenter presenter;
    return presenter;
}

std::shared_ptr<View> PopupPresenter::shownContent() const {
    if (m_window.expired())
        return nullptr;
    return m_content;
}

std::shared_ptr<View> PopupPresenter::heldContent() const {
    if (m_heldWindow.expired())
        return nullptr;
    return m_held;
}

void PopupPresenter::show(std::shared_ptr<View> content) {
    const auto window = Window::keyWindow();
    if (!content || !window)
        return;
    if (window->modalHold().holdsBack()) {
        // A later show replaces content already waiting.
        m_held = std::move(content);
        m_heldWindow = window;
        return;
    }
    // One popup at a time. This also moves the generation on, so a fade-out still running for the
    // old one finds itself outdated.
    removeNow();
    ++m_generation;
    m_window = window;
    m_content = std::move(content);
    m_backdrop = make<Backdrop>(window->bounds());
    window->addModalSubviewAtLevel(m_backdrop, WindowLevel::Popup);
    m_backdrop->addSubview(m_content);
    m_lastSize = {};
    recentre();
    m_content->setAlpha(0);
    runTransition(true, kFadeDuration, [&] { m_content->setAlpha(1); }, {});

    // Re-centre after any turn in which the content changed its size.
    m_observer = core::RunLoop::main().addTurnObserver([this] {
        // recentre stores the size it used, so one change of size leads to one call.
        if (m_content && m_content->bounds().size != m_lastSize)
            recentre();
    });
    m_turns = core::ScopedObservation(
        m_center, m_center.addObserver(this, Window::kInterfaceOrientationDidChangeNotification, nullptr,
                                       [this](const core::Notification&) { recentre(); }));
}

void PopupPresenter::recentre() {
    const auto window = m_window.lock();
    if (!window || !m_backdrop || !m_content)
        return;
    // Only the tablet's popup turns with the interface; the phone's stays portrait.
    if (gfx::Screen::main().idiom() == gfx::Idiom::Pad)
        window->placeInInterface(*m_backdrop, window->interfaceBounds());
    else
        m_backdrop->setFrame(window->bounds());
    // The content is placed in the backdrop's own coordinates, so its bounds are used and not its
    // frame.
    const gfx::Rect b = m_backdrop->bounds();
    m_lastSize = m_content->bounds().size;
    m_content->setCenter({b.midX(), b.midY()});
}

void PopupPresenter::hide(bool animated, std::function<void()> completion) {
    // Content still waiting is dropped as well, even when nothing is on show.
    forgetHeld();
    if (!shownContent()) {
        // Posted, so it runs after hide has returned.
        if (completion)
            core::RunLoop::main().post(std::move(completion));
        return;
    }
    const unsigned generation = m_generation;
    const auto content = m_content;
    runTransition(
        animated, kFadeDuration,
        [&] {
            if (animated)
                content->setAlpha(0);
        },
        [this, generation, completion = std::move(completion)] {
            // A newer popup replaced this one: its own hide is not run.
            if (generation != m_generation)
                return;
            removeNow();
            if (completion)
                completion();
        });
}

void PopupPresenter::removeNow() {
    if (m_observer)
        core::RunLoop::main().removeTurnObserver(m_observer);
    m_observer = 0;
    m_turns.reset();
    if (m_content) {
        m_content->removeFromSuperview();
        // A fade-out leaves the content clear; it is made visible again for a later show.
        m_content->setAlpha(1);
    }
    if (m_backdrop)
        m_backdrop->removeFromSuperview();
    m_content.reset();
    m_backdrop.reset();
    ++m_generation;
}

void PopupPresenter::hideAtOnceIn(const Window& window) {
    if (shownContent() && m_window.lock().get() == &window)
        removeNow();
}

void PopupPresenter::showHeldIn(const Window& window) {
    // A window that has gone gives null here and matches nothing.
    if (m_heldWindow.lock().get() != &window)
        return;
    // Emptied before show, which fills both again if the window still holds back.
    auto held = std::exchange(m_held, {});
    m_heldWindow.reset();
    show(std::move(held));
}

void PopupPresenter::forgetHeld() {
    m_held.reset();
    m_heldWindow.reset();
}

} // namespace ui
