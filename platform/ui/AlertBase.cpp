/*
 * Keeps one program-wide queue of cards and puts them on screen one at a time. A shown card joins
 * the queue together with the key window of that moment, and presentWaiting() picks the first card
 * that may appear. A press or a dismissal of the card on screen ends in finish(), whose last step
 * calls presentWaiting() again, and that keeps the queue moving. The flags m_queued, m_visible and
 * m_dismissing say where a card stands, and the entry points test them to ignore calls that come
 * at the wrong time.
 */
#include "platform/ui/AlertBase.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/TransitionQueue.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <deque>

namespace ui {

namespace {

// The cards waiting, one shown at a time; each remembers the window it was meant for.
struct Queued {
    std::shared_ptr<AlertBase> alert;
    std::weak_ptr<Window> window;
};

// The queue owns its cards, so a card outlives a caller that drops its pointer after show().
// Windows are held weakly, so a waiting card keeps no window alive.
struct Queue {
    std::deque<Queued> waiting;
    std::shared_ptr<AlertBase> shown;
    std::weak_ptr<Window> shownWindow;
};

Queue& queue() {
    static Queue q;
    return q;
}

} // namespace

AlertBase::~AlertBase() = default;

std::string AlertBase::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons())
        return {};
    return m_buttons[static_cast<std::size_t>(index)];
}

int AlertBase::indexOfButtonWithTitle(const std::string& title) const {
    const auto it = std::find(m_buttons.begin(), m_buttons.end(), title);
    return it == m_buttons.end() ? -1 : static_cast<int>(it - m_buttons.begin());
}

std::shared_ptr<AlertBase> AlertBase::visibleAlert() {
    auto& q = queue();
    // If the window went away with its card still up, the entry is dropped here; left in place it
    // would hold back the waiting cards.
    if (q.shown && q.shownWindow.expired())
        q.shown.reset();
    return q.shown;
}

void AlertBase::show() {
    // A card that waits or is on screen is not queued twice. Without a key window the call leaves
    // no trace, so the card can be shown again later.
    if (m_visible || m_queued)
        return;
    const auto window = Window::keyWindow();
    if (!window)
        return;
    m_queued = true;
    // Read now, because the card may be presented much later, when the exemption is no longer in
    // force.
    m_showsOverHold = ModalHold::Exemption::inForce();
    queue().waiting.push_back({shared_from_this(), window});
    presentWaiting();
}

void AlertBase::presentWaiting() {
    auto& q = queue();
    if (visibleAlert())
        return;
    for (auto it = q.waiting.begin(); it != q.waiting.end();) {
        const auto window = it->window.lock();
        if (!window) {
            // Meant for a window that is gone: it never shows.
            it->alert->m_queued = false;
            it = q.waiting.erase(it);
            continue;
        }
        if (window->modalHold().isOn() && !it->alert->m_showsOverHold) {
            // A held card is stepped over and keeps its place, so a later card that is exempt or
            // meant for another window can overtake it.
            ++it;
            continue;
        }
        const auto next = std::move(it->alert);
        q.waiting.erase(it);
        next->present(*window);
        return;
    }
}

void AlertBase::cancelCardsIn(const Window& window) {
    auto& q = queue();
    // Cancelling edits the queue and runs listeners, so the cards are gathered first; walking the
    // queue itself would leave the iterators invalid.
    std::vector<std::shared_ptr<AlertBase>> cards;
    // The waiting ones first, so that none of them shows as the shown one leaves.
    for (const auto& e : q.waiting)
        if (e.window.lock().get() == &window)
            cards.push_back(e.alert);
    if (const auto shown = visibleAlert(); shown && q.shownWindow.lock().get() == &window)
        cards.push_back(shown);
    for (const auto& card : cards)
        card->cancel();
}

void AlertBase::cancelHeldCardsIn(const Window& window) {
    std::vector<std::shared_ptr<AlertBase>> held;
    for (const auto& e : queue().waiting)
        if (!e.alert->m_showsOverHold && e.window.lock().get() == &window)
            held.push_back(e.alert);
    for (const auto& card : held)
        card->cancel();
}

void AlertBase::cancel() {
    // Without a cancel button the listeners receive -1.
    dismissWithClickedButtonIndex(m_cancelIndex, false);
}

void AlertBase::present(Window& window) {
    auto& q = queue();
    m_queued = false;
    m_visible = true;
    q.shown = shared_from_this();
    q.shownWindow = std::static_pointer_cast<Window>(window.shared_from_this());
    m_view = makeView(window);
    window.addModalSubviewOverInterface(m_view, WindowLevel::Alert);
    m_view->setAlpha(0);
    runTransition(true, kFadeDuration, [&] { m_view->setAlpha(1); }, {});
}

void AlertBase::pressButton(int index) {
    if (!m_visible || m_dismissing || index < 0 || index >= numberOfButtons())
        return;
    auto self = shared_from_this();
    if (const auto delegate = m_delegate.lock())
        delegate->clickedButtonAtIndex(index);
    if (onClicked)
        onClicked(index);
    finish(index, true);
}

void AlertBase::dismissWithClickedButtonIndex(int index, bool animated) {
    auto self = shared_from_this();
    // Both hooks run back to back here, as there is no view to fade. The flag is cleared before
    // them, so a listener that dismisses again finds nothing to do.
    if (m_queued) {
        // Never shown: it leaves the queue, still telling its listeners.
        auto& waiting = queue().waiting;
        waiting.erase(
            std::remove_if(waiting.begin(), waiting.end(), [&](const Queued& e) { return e.alert == self; }),
            waiting.end());
        m_queued = false;
        if (const auto delegate = m_delegate.lock())
            delegate->willDismissWithButtonIndex(index);
        if (onWillDismiss)
            onWillDismiss(index);
        if (const auto delegate = m_delegate.lock())
            delegate->didDismissWithButtonIndex(index);
        if (onDidDismiss)
            onDidDismiss(index);
        return;
    }
    if (!m_visible || m_dismissing)
        return;
    finish(index, animated);
}

void AlertBase::finish(int index, bool animated) {
    auto self = shared_from_this();
    // Set before the listeners run, so a press or dismissal they make returns at once.
    m_dismissing = true;
    if (const auto delegate = m_delegate.lock())
        delegate->willDismissWithButtonIndex(index);
    if (onWillDismiss)
        onWillDismiss(index);
    runTransition(
        animated, kFadeDuration,
        [&] {
            if (animated && m_view)
                m_view->setAlpha(0);
        },
        [self, index] {
            // The captured self keeps the card alive until the transition has ended.
            if (self->m_view)
                self->m_view->removeFromSuperview();
            self->m_view.reset();
            // The state is cleared before did-dismiss, so that a listener may show this same card
            // again.
            self->m_visible = false;
            self->m_dismissing = false;
            auto& q = queue();
            if (q.shown == self)
                q.shown.reset();
            if (const auto delegate = self->m_delegate.lock())
                delegate->didDismissWithButtonIndex(index);
            if (self->onDidDismiss)
                self->onDidDismiss(index);
            presentWaiting();
        });
}

} // namespace ui
