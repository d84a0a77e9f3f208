#pragma once

#include "platform/host/XEventBudget.h"

#include <cstddef>

namespace host {

// Bounds the events waiting in the clipboard's connection queue. Anyone on the display may ask for
// the clipboard (or change a property of its window) far faster than the answers go out: a
// request costs its sender a few bytes, its answer may cost us a whole copied picture, and while
// an answer waits to be written Xlib reads every event that came into its queue, so a flood
// swelled the program by some 220 bytes a request, for good. Below kMostQueued every event takes
// its place. Past it only the server's events that keep what the connection holds and reads true
// do (the server's time for taking the clipboard, the clipboard lost or changing hands) and a
// holder's answer to our read, up to twice as many; the rest (more requests, other property
// changes, whatever another program sends) are dropped unanswered, as by a server that cannot
// keep up.
class XQueueBound final {
public:
    static constexpr std::size_t kMostQueued = 65536;

    // `window` is the connection's own, where `stamp` brings back the server's time.
    XQueueBound(unsigned long window, unsigned long stamp) : m_window(window), m_stamp(stamp) {}

    // The window a read of another holder's text goes into (0: none under way).
    void setReadWindow(unsigned long window) { m_readWindow = window; }

    // Whether `event` takes a place in a queue already holding `queued` events.
    bool admits(const XEventSummary& event, std::size_t queued) const;

private:
    unsigned long m_window;
    unsigned long m_stamp;
    unsigned long m_readWindow{0};
};

} // namespace host
