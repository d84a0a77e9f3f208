#pragma once

#include <array>
#include <cstdint>

namespace host {

// X's event codes, as the X protocol numbers them (X11/X.h; X11EventGate.cpp checks they agree),
// so that the budget reads without Xlib's macros.
namespace xcodes {
inline constexpr int kKeyPress = 2;
inline constexpr int kKeyRelease = 3;
inline constexpr int kButtonPress = 4;
inline constexpr int kButtonRelease = 5;
inline constexpr int kMotionNotify = 6;
inline constexpr int kEnterNotify = 7;
inline constexpr int kLeaveNotify = 8;
inline constexpr int kFocusIn = 9;
inline constexpr int kFocusOut = 10;
inline constexpr int kKeymapNotify = 11;
inline constexpr int kExpose = 12;
inline constexpr int kGraphicsExpose = 13;
inline constexpr int kNoExpose = 14;
inline constexpr int kConfigureNotify = 22;
inline constexpr int kPropertyNotify = 28;
inline constexpr int kSelectionClear = 29;
inline constexpr int kSelectionRequest = 30;
inline constexpr int kSelectionNotify = 31;
inline constexpr int kClientMessage = 33;
// One past the last core event; extension events come after.
inline constexpr int kLastEvent = 36;
} // namespace xcodes

// One X event as the budget sees it.
struct XEventSummary {
    int type{0};
    // Sent by another client (XSendEvent) rather than made by the X server.
    bool synthetic{false};
    unsigned long window{0};
    // A ClientMessage's message type, a PropertyNotify's property.
    unsigned long atom{0};
    // A WM_PROTOCOLS message's protocol (its first word).
    unsigned long protocol{0};
    // Counts up as events arrive, so that events held back go back in their order.
    std::uint64_t order{0};
};

// The atoms of the watched display the budget tells apart.
struct XBudgetAtoms {
    unsigned long wmProtocols{0};
    unsigned long wmDeleteWindow{0};
    unsigned long netWmPing{0};
    unsigned long netWmState{0};
    unsigned long netFrameExtents{0};
    unsigned long xklavierState{0};
    // XdndEnter, XdndPosition, XdndStatus, XdndLeave, XdndDrop, XdndFinished.
    std::array<unsigned long, 6> xdnd{};
};

// Decides, as each X event reaches our connection, whether it goes on to the window. Any client on
// the display can send our window any event (XSendEvent) and change its properties as fast as the
// server takes them; events the window system queued faster than a turn handles them stalled the
// window and swelled the connection's queue by hundreds of megabytes. So:
// - keys, buttons, pointer motion and exposures another client sent are dropped: what is typed
//   into the window comes from the keyboard and the pointer (XTEST's too), never from a program
//   writing events into it, as terminals keep passwords from other clients;
// - drag-and-drop messages and the selection answers only a drop asks for are dropped: the window
//   takes no drops;
// - a change of one of our window's properties reaches the window only for the properties it reads;
// - every other event (window-manager messages, configure and map events, focus...) has a budget
//   of kPerKindPerTurn a turn for its kind; past it the kind's latest event waits for the next turn
//   (nextTurn), so the last state the window system announced always arrives, in arrival order.
// Real keys, buttons and motion pass unbudgeted: they are the person's.
class XEventBudget final {
public:
    static constexpr int kPerKindPerTurn = 8;

    enum class Verdict { Admit, Drop, HoldBack };
    struct Judgement {
        Verdict verdict{Verdict::Admit};
        // For HoldBack: the kind's place among kKinds, where the caller keeps the event.
        int kind{-1};
    };

    // Kinds of events with a budget: each core event type, WM_PROTOCOLS by protocol and other
    // client messages, and the window's properties it reads.
    static constexpr int kKinds = xcodes::kLastEvent + 6;

    XEventBudget(unsigned long window, const XBudgetAtoms& atoms) : m_window(window), m_atoms(atoms) {}

    Judgement judge(const XEventSummary& event);
    // A new turn: every kind has its budget again.
    void nextTurn() { m_spent.fill(0); }

private:
    bool isOurs(const XEventSummary& event) const { return event.window == m_window; }
    bool isDragAndDrop(unsigned long messageType) const;
    // The kind of a budgeted event; -1 for one that is dropped outright.
    int kindOf(const XEventSummary& event) const;

    unsigned long m_window;
    XBudgetAtoms m_atoms;
    std::array<int, kKinds> m_spent{};
};

} // namespace host
