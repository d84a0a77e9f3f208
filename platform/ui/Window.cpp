#include "platform/ui/Window.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"

#include <cmath>

namespace ui {

Window::Window(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::white());
}

Window::~Window() {
    if (m_observer)
        core::RunLoop::main().removeTurnObserver(m_observer);
}

void Window::init() {
    View::init();
    m_observer = core::RunLoop::main().addTurnObserver([this] { endOfTurn(); });
}

void Window::scheduleUpdate() {
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    // An empty block makes the loop run a turn, whose end runs the passes.
    core::RunLoop::main().post([] {});
}

void Window::setNeedsRedraw() {
    m_needsRedraw = true;
    scheduleUpdate();
}

void Window::runLayoutPass() {
    // A layout may ask for more layout (a parent resizing its children); a few rounds settle it.
    for (int round = 0; round < 8 && needsLayoutInSubtree(); ++round)
        layoutIfNeeded();
}

void Window::endOfTurn() {
    m_updateScheduled = false;
    runLayoutPass();
    if (m_needsRedraw && onNeedsRedraw)
        onNeedsRedraw();
}

void Window::sendTouch(TouchPhase phase, gfx::Point location, double timestamp) {
    Touch touch;
    touch.phase = phase;
    touch.windowLocation = location;
    touch.previousWindowLocation = phase == TouchPhase::Began ? location : m_lastLocation;
    touch.timestamp = timestamp;
    m_lastLocation = location;

    if (phase == TouchPhase::Began) {
        const bool again = m_lastTapTime >= 0 && timestamp - m_lastTapTime <= kMultiTapInterval &&
                           std::hypot(location.x - m_lastTapLocation.x, location.y - m_lastTapLocation.y) <=
                               kMultiTapDistance;
        m_tapCount = again ? m_tapCount + 1 : 1;
        m_touchView = hitTest(convertPointFromView(location, nullptr));
        m_touchRecognizers.clear();
        for (View* v = m_touchView.get(); v; v = v->superview().get())
            for (const auto& recognizer : v->gestureRecognizers())
                if (recognizer->isEnabled() &&
                    (!recognizer->shouldReceiveTouch || recognizer->shouldReceiveTouch(*recognizer, touch)))
                    m_touchRecognizers.push_back(recognizer);
    }
    touch.tapCount = m_tapCount;
    if (!m_touchView)
        return;

    const auto view = m_touchView;
    const auto recognizers = m_touchRecognizers;
    bool cancelView = false;
    for (const auto& recognizer : recognizers) {
        recognizer->handleTouch(touch);
        const auto state = recognizer->state();
        if (recognizer->cancelsTouchesInView() &&
            (state == GestureRecognizer::State::Began || state == GestureRecognizer::State::Ended))
            cancelView = true;
    }

    if (phase == TouchPhase::Began)
        m_touchCancelled = false;
    if (!m_touchCancelled && (cancelView || phase == TouchPhase::Cancelled)) {
        m_touchCancelled = true;
        view->touchesCancelled(touch);
    } else if (!m_touchCancelled) {
        if (phase == TouchPhase::Began)
            view->touchesBegan(touch);
        else if (phase == TouchPhase::Moved)
            view->touchesMoved(touch);
        else
            view->touchesEnded(touch);
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        m_lastTapTime = timestamp;
        m_lastTapLocation = location;
        for (const auto& recognizer : recognizers)
            recognizer->resetIfFinished();
        m_touchView.reset();
        m_touchRecognizers.clear();
    }
}

void Window::sendScroll(gfx::Point location, double dx, double dy) {
    auto view = hitTest(convertPointFromView(location, nullptr));
    if (view)
        view->scrollWheel({location, dx, dy});
}

} // namespace ui
