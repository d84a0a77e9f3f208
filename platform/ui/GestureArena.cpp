#include "platform/ui/GestureArena.h"

#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

namespace ui {

using State = GestureRecognizer::State;

GestureArena::GestureArena(std::function<void()> cancelTouchedView)
    : m_cancelTouchedView(std::move(cancelTouchedView)) {}

void GestureArena::begin(std::shared_ptr<View> touchedView,
                         std::vector<std::shared_ptr<GestureRecognizer>> recognizers) {
    m_touchedView = touchedView;
    m_touchDown = true;
    // Recognizers still armed from the last sequence that this touch does not reach cannot finish.
    const auto previous = m_recognizers;
    for (const auto& old : previous)
        if (!old->isWaitingToRecognize() &&
            std::find(recognizers.begin(), recognizers.end(), old) == recognizers.end())
            old->forceFail();
    for (const auto& old : m_recognizers)
        if (old->isFinished())
            old->reset();
    // One left finished outside any sequence (disabled while idle) starts afresh.
    for (const auto& r : recognizers)
        if (r->isFinished() && !r->isWaitingToRecognize())
            r->reset();
    m_receivers.assign(recognizers.begin(), recognizers.end());
    // Those still waiting stay in the arena to be settled.
    for (const auto& old : previous)
        if (old->isWaitingToRecognize() &&
            std::find(recognizers.begin(), recognizers.end(), old) == recognizers.end())
            recognizers.push_back(old);
    m_recognizers = std::move(recognizers);
}

void GestureArena::end() {
    m_touchDown = false;
    settle();
}

bool GestureArena::involves(const GestureRecognizer& recognizer) const {
    return std::any_of(m_recognizers.begin(), m_recognizers.end(),
                       [&](const auto& r) { return r.get() == &recognizer; });
}

bool GestureArena::simultaneous(GestureRecognizer& a, GestureRecognizer& b) const {
    return (a.shouldRecognizeSimultaneously && a.shouldRecognizeSimultaneously(a, b)) ||
           (b.shouldRecognizeSimultaneously && b.shouldRecognizeSimultaneously(b, a));
}

bool GestureArena::mayBegin(GestureRecognizer& recognizer) {
    if (recognizer.shouldBegin && !recognizer.shouldBegin(recognizer))
        return false;
    // A control under the finger keeps its own tap from the recognizers of its ancestors.
    const auto owner = recognizer.view();
    for (auto v = m_touchedView.lock(); v && v != owner; v = v->superview())
        if (v->keepsTouchFromAncestorGesture(recognizer))
            return false;
    // One gesture at a time.
    for (const auto& other : m_recognizers) {
        if (other.get() == &recognizer)
            continue;
        const State s = other->state();
        if ((s == State::Began || s == State::Changed) && !simultaneous(recognizer, *other))
            return false;
    }
    return true;
}

bool GestureArena::mustWait(const GestureRecognizer& recognizer) const {
    return std::any_of(m_recognizers.begin(), m_recognizers.end(), [&](const auto& other) {
        return other.get() != &recognizer && recognizer.requiresToFail(*other) &&
               other->state() == State::Possible;
    });
}

void GestureArena::didRecognize(GestureRecognizer& recognizer) {
    auto keep = recognizer.shared_from_this();
    const auto others = m_recognizers;
    for (const auto& other : others) {
        if (other.get() == &recognizer || other->state() != State::Possible)
            continue;
        if (other->requiresToFail(recognizer) || !simultaneous(recognizer, *other))
            other->forceFail();
    }
    // Only a recognizer of the touch under way takes that touch from its view.
    const bool ofThisTouch =
        m_touchDown && std::any_of(m_receivers.begin(), m_receivers.end(),
                                   [&](const auto& r) { return r.lock().get() == &recognizer; });
    if (ofThisTouch && recognizer.cancelsTouchesInView() && m_cancelTouchedView)
        m_cancelTouchedView();
    settle();
}

void GestureArena::didFail(GestureRecognizer&) {
    settle();
}

void GestureArena::settle() {
    // Recognizers that waited for others to fail go on once nothing they require can recognize.
    const auto waiting = m_recognizers;
    for (const auto& r : waiting)
        if (r->isWaitingToRecognize() && !mustWait(*r))
            r->resolvePending(true);
    if (m_touchDown)
        return;
    // Between sequences only the recognizers that still need time stay.
    const auto all = m_recognizers;
    for (const auto& r : all) {
        if (r->state() == State::Began || r->state() == State::Changed)
            r->forceFail(); // a gesture left open by its subclass ends with the touch
        if (r->isFinished())
            r->reset();
    }
    std::erase_if(m_recognizers, [](const auto& r) { return !r->isArmed() && !r->isWaitingToRecognize(); });
}

} // namespace ui
