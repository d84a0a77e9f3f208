#pragma once

#include "platform/host/XEventBudget.h"

#include <array>
#include <memory>

struct _XDisplay;
union _XEvent;
struct SDL_Window;

namespace host {

// Puts an XEventBudget between the X server and one display connection's event queue: every core
// event is judged as Xlib reads it off the wire, before it takes a place in the queue, so that a
// dropped or held back event costs no memory and no handling. One gate a process at a time; it
// must go before its display closes. Used on the display's own thread only.
class X11EventGate final {
public:
    // Gates the events of `window` (and the display's others) on `display`; null when a gate is
    // already installed.
    static std::unique_ptr<X11EventGate> install(_XDisplay* display, unsigned long window);
    // Gates an SDL window's connection; null when the window is not an X window.
    static std::unique_ptr<X11EventGate> install(SDL_Window* window);
    ~X11EventGate();
    X11EventGate(const X11EventGate&) = delete;
    X11EventGate& operator=(const X11EventGate&) = delete;

    // A new turn of the window's loop: the budgets fill again, and the latest event of each kind
    // held back in the turn before goes back into the queue, in the order they came.
    void nextTurn();

    // Events dropped and held back so far (a held back one may have been superseded).
    long dropped() const { return m_dropped; }
    long heldBack() const { return m_heldBack; }

    // Judges one event just read off the wire (Xlib's hook, with the display locked): false keeps
    // it out of the queue.
    bool takes(_XEvent& event);

private:
    struct Held;
    X11EventGate(_XDisplay* display, unsigned long window);

    _XDisplay* m_display;
    XEventBudget m_budget;
    std::uint64_t m_arrivals{0};
    long m_dropped{0};
    long m_heldBack{0};
    std::unique_ptr<Held> m_held;
};

} // namespace host
