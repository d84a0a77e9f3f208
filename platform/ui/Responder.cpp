/*
 * Focus lives in the window, not here: a responder is first only while its window names it, so
 * nothing can go stale in the responder itself. Input that is not overridden climbs nextResponder
 * one step per call until something takes it or the chain ends, which answers no. Edit actions
 * search that same chain for a target before performing.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Window.h"

namespace ui {

bool Responder::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    Window* window = responderWindow();
    // Short-circuiting matters: shouldBecomeFirstResponder is asked only once there is a window
    // and canBecomeFirstResponder said yes.
    if (!window || !canBecomeFirstResponder() || !shouldBecomeFirstResponder())
        return false;
    return window->makeFirstResponder(*this);
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    // The window is not null here, since isFirstResponder answers no without one.
    return responderWindow()->resignFirstResponder(false);
}

bool Responder::isFirstResponder() const {
    const Window* window = responderWindow();
    return window && window->firstResponder().get() == this;
}

bool Responder::keyDown(const KeyPress& press) {
    Responder* next = nextResponder();
    return next && next->keyDown(press);
}

bool Responder::insertText(const std::string& text) {
    Responder* next = nextResponder();
    return next && next->insertText(text);
}

bool Responder::setMarkedText(const std::string& text, std::size_t cursor) {
    Responder* next = nextResponder();
    return next && next->setMarkedText(text, cursor);
}

bool Responder::canPerformAction(EditAction /*action*/) const {
    return false;
}

void Responder::performAction(EditAction /*action*/) {}

Responder* Responder::targetForAction(EditAction action) {
    // Starts at this responder, so the nearest one able wins; a chain that loops back would never
    // end.
    for (Responder* r = this; r; r = r->nextResponder())
        if (r->canPerformAction(action))
            return r;
    return nullptr;
}

bool Responder::sendAction(EditAction action) {
    Responder* target = targetForAction(action);
    if (!target)
        return false;
    // performAction reports nothing, so the yes below means only that a target was found.
    target->performAction(action);
    return true;
}

void Responder::reloadInputViews() {
    if (isFirstResponder())
        responderWindow()->reloadInputViews();
}

} // namespace ui
