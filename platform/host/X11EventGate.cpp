/*
 * Swaps Xlib's wire-to-event converters for the core event types with a hook that first lets the
 * saved converter fill in the XEvent, then has the budget judge it. The hook's answer decides
 * whether Xlib queues the event. An event held back is copied into a slot for its kind, and
 * nextTurn later puts it at the head of the queue. The hook finds its gate through a process-wide
 * pointer, so that pointer is set before the hooks go in and cleared after they come out.
 */
#include "platform/host/X11EventGate.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>
// Last: Xlib's macros (Status, None, Bool...) would clash with the names of the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace host {

static_assert(xcodes::kKeyPress == KeyPress && xcodes::kKeyRelease == KeyRelease &&
              xcodes::kButtonPress == ButtonPress && xcodes::kButtonRelease == ButtonRelease &&
              xcodes::kMotionNotify == MotionNotify && xcodes::kEnterNotify == EnterNotify &&
              xcodes::kLeaveNotify == LeaveNotify && xcodes::kFocusIn == FocusIn &&
              xcodes::kFocusOut == FocusOut && xcodes::kKeymapNotify == KeymapNotify &&
              xcodes::kExpose == Expose && xcodes::kGraphicsExpose == GraphicsExpose &&
              xcodes::kNoExpose == NoExpose && xcodes::kConfigureNotify == ConfigureNotify &&
              xcodes::kPropertyNotify == PropertyNotify && xcodes::kSelectionClear == SelectionClear &&
              xcodes::kSelectionRequest == SelectionRequest && xcodes::kSelectionNotify == SelectionNotify &&
              xcodes::kClientMessage == ClientMessage && xcodes::kLastEvent == LASTEvent);

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// Xlib's hooks carry no object: the one gate installed, and the converters it wraps.
std::atomic<X11EventGate*> g_gate{nullptr};
std::array<WireToEvent, LASTEvent> g_converters{};

// Returning False tells Xlib not to queue the event. That is also the answer when the saved
// converter refuses it, and such an event is never judged or counted.
Bool gatedFromWire(Display* display, XEvent* event, xEvent* wire) {
    // The top bit of the wire type marks an event sent by a client: a sent ClientMessage arrives
    // as 161, and 161 & 0x7f gives 33, its slot here.
    const WireToEvent convert = g_converters[static_cast<std::size_t>(wire->u.u.type & 0x7f)];
    if (!convert || !convert(display, event, wire))
        return False;
    X11EventGate* const gate = g_gate.load();
    return !gate || gate->takes(*event) ? True : False;
}

XBudgetAtoms atomsOf(Display* display) {
    const auto atom = [display](const char* name) -> unsigned long {
        // False has the server create a name it does not know yet instead of answering None.
        return XInternAtom(display, name, False);
    };
    XBudgetAtoms atoms;
    atoms.wmProtocols = atom("WM_PROTOCOLS");
    atoms.wmDeleteWindow = atom("WM_DELETE_WINDOW");
    atoms.netWmPing = atom("_NET_WM_PING");
    atoms.netWmState = atom("_NET_WM_STATE");
    atoms.netFrameExtents = atom("_NET_FRAME_EXTENTS");
    atoms.xklavierState = atom("XKLAVIER_STATE");
    atoms.xdnd = {atom("XdndEnter"), atom("XdndPosition"), atom("XdndStatus"),
                  atom("XdndLeave"), atom("XdndDrop"),     atom("XdndFinished")};
    return atoms;
}

} // namespace

// A newer event of a kind overwrites the older one, so a flood takes no more than kKinds slots.
struct X11EventGate::Held {
    // The latest event of each kind held back this turn, with its place in arrival order.
    std::array<std::optional<std::pair<std::uint64_t, XEvent>>, XEventBudget::kKinds> latest;
};

std::unique_ptr<X11EventGate> X11EventGate::install(Display* display, unsigned long window) {
    if (g_gate.load())
        return nullptr;
    std::unique_ptr<X11EventGate> gate(new X11EventGate(display, window));
    g_gate.store(gate.get());
    // Starts at KeyPress because codes 0 and 1 are errors and replies on the wire, not events.
    // Each call returns the converter it replaces, which the hook calls and the destructor puts
    // back.
    for (int type = KeyPress; type < LASTEvent; ++type)
        g_converters[static_cast<std::size_t>(type)] = XESetWireToEvent(display, type, gatedFromWire);
    return gate;
}

std::unique_ptr<X11EventGate> X11EventGate::install(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the struct the caller was built with, so it
    // must be filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return install(info.info.x11.display, info.info.x11.window);
}

X11EventGate::X11EventGate(Display* display, unsigned long window)
    : m_display(display), m_budget(window, atomsOf(display)), m_held(std::make_unique<Held>()) {}

// The display must still be open, as its converters are restored here. Events still held back are
// discarded with the gate.
X11EventGate::~X11EventGate() {
    for (int type = KeyPress; type < LASTEvent; ++type)
        XESetWireToEvent(m_display, type, g_converters[static_cast<std::size_t>(type)]);
    g_gate.store(nullptr);
}

bool X11EventGate::takes(XEvent& event) {
    XEventSummary summary;
    summary.type = event.type;
    summary.synthetic = event.xany.send_event != 0;
    // For a SelectionNotify this is the requestor's window, which the budget compares with its
    // own.
    summary.window = event.xany.window;
    // Dropped events take a number too; only the order of the numbers matters, not gaps between
    // them.
    summary.order = ++m_arrivals;
    if (event.type == ClientMessage) {
        summary.atom = event.xclient.message_type;
        // Only format 32 carries its data as longs; with any other format the protocol stays 0.
        if (event.xclient.format == 32)
            summary.protocol = static_cast<unsigned long>(event.xclient.data.l[0]);
    } else if (event.type == PropertyNotify) {
        summary.atom = event.xproperty.atom;
    }
    const auto judgement = m_budget.judge(summary);
    switch (judgement.verdict) {
    case XEventBudget::Verdict::Admit:
        return true;
    case XEventBudget::Verdict::Drop:
        ++m_dropped;
        return false;
    case XEventBudget::Verdict::HoldBack:
        ++m_heldBack;
        m_held->latest[static_cast<std::size_t>(judgement.kind)] = std::pair{summary.order, event};
        return false;
    }
    return true;
}

// Events put back do not pass through the converters again, so they are neither judged twice nor
// charged to the new turn's budget.
void X11EventGate::nextTurn() {
    m_budget.nextTurn();
    std::vector<std::pair<std::uint64_t, XEvent>> back;
    // Emptying each slot as it is read keeps an event from going back again on a later turn.
    for (auto& held : m_held->latest)
        if (held)
            back.push_back(*std::exchange(held, std::nullopt));
    // Each goes to the queue's head: the last to come goes first, so they are read in their order.
    std::ranges::sort(back, std::greater{}, &std::pair<std::uint64_t, XEvent>::first);
    // With 7, 9 and 12 held, 12 is put back first and 7 last, so the queue is read as 7, 9, 12.
    for (auto& [order, event] : back)
        XPutBackEvent(m_display, &event);
}

} // namespace host
