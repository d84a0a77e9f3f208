/*
 * Sorts each event summary into admit, drop or hold back. Extension events, input and exposures
 * sent by clients are settled by type alone; what remains is mapped to a kind, and the kind's
 * count for the turn decides between admitting and holding back. The counts are the only state
 * that changes, and they grow until nextTurn clears them.
 */
#include "platform/host/XEventBudget.h"

#include <algorithm>

namespace host {

namespace {

bool isPersonInput(int type) {
    switch (type) {
    case xcodes::kKeyPress:
    case xcodes::kKeyRelease:
    case xcodes::kButtonPress:
    case xcodes::kButtonRelease:
    case xcodes::kMotionNotify:
        return true;
    default:
        return false;
    }
}

bool isExposure(int type) {
    return type == xcodes::kExpose || type == xcodes::kGraphicsExpose || type == xcodes::kNoExpose;
}

} // namespace

// Zero is ruled out first because atoms left unset are zero too and would match it.
bool XEventBudget::isDragAndDrop(unsigned long messageType) const {
    return messageType != 0 && std::ranges::find(m_atoms.xdnd, messageType) != m_atoms.xdnd.end();
}

// A core event's kind is its own code, below 36; the finer kinds take 36 to 41, so a kind can
// index the counts directly. Apart from the property and selection tests, the window plays no
// part: events of one type for different windows share a budget.
int XEventBudget::kindOf(const XEventSummary& event) const {
    // The kinds past the core event types.
    constexpr int kDeleteWindow = xcodes::kLastEvent;
    constexpr int kPing = kDeleteWindow + 1;
    constexpr int kOtherProtocol = kDeleteWindow + 2;
    constexpr int kWindowState = kDeleteWindow + 3;
    constexpr int kFrameExtents = kDeleteWindow + 4;
    constexpr int kKeyboardLayout = kDeleteWindow + 5;
    static_assert(kKeyboardLayout + 1 == kKinds);

    if (event.type == xcodes::kClientMessage) {
        if (isDragAndDrop(event.atom))
            return -1;
        if (event.atom != m_atoms.wmProtocols)
            return xcodes::kClientMessage;
        if (event.protocol == m_atoms.wmDeleteWindow)
            return kDeleteWindow;
        // Protocols other than these two share one budget, so a flood of them cannot use up that
        // of a close request.
        return event.protocol == m_atoms.netWmPing ? kPing : kOtherProtocol;
    }
    // Property changes on other windows skip this block and share the plain PropertyNotify budget.
    if (event.type == xcodes::kPropertyNotify && isOurs(event)) {
        if (event.atom == m_atoms.netWmState)
            return kWindowState;
        if (event.atom == m_atoms.netFrameExtents)
            return kFrameExtents;
        if (event.atom == m_atoms.xklavierState)
            return kKeyboardLayout;
        return -1; // nothing of the window reads it
    }
    // Only a drop asks for a selection into our window.
    if (event.type == xcodes::kSelectionNotify && isOurs(event))
        return -1;
    // Keeps the returned kind within the bounds of the counts.
    if (event.type <= 0 || event.type >= xcodes::kLastEvent)
        return -1;
    return event.type;
}

XEventBudget::Judgement XEventBudget::judge(const XEventSummary& event) {
    if (event.type >= xcodes::kLastEvent)
        return {}; // an extension's event: its library reads it
    // Settled before any count is touched, so real input is never held back however much of it
    // comes.
    if (isPersonInput(event.type))
        return {event.synthetic ? Verdict::Drop : Verdict::Admit, -1};
    if (event.synthetic && isExposure(event.type))
        return {Verdict::Drop, -1};
    const int kind = kindOf(event);
    if (kind < 0)
        return {Verdict::Drop, -1};
    // The count stops at kPerKindPerTurn: of 20 ConfigureNotify events in a turn, 8 are admitted
    // and 12 held back, and the caller keeps the last.
    auto& spent = m_spent[static_cast<std::size_t>(kind)];
    if (spent < kPerKindPerTurn) {
        ++spent;
        return {Verdict::Admit, -1};
    }
    return {Verdict::HoldBack, kind};
}

} // namespace host
