#include "platform/host/XQueueBound.h"

namespace host {

bool XQueueBound::admits(const XEventSummary& event, std::size_t queued) const {
    if (queued < kMostQueued)
        return true;
    if (queued >= 2 * kMostQueued)
        return false;
    // A holder answers with an event it sends: the only one taken from another program.
    if (event.type == xcodes::kSelectionNotify)
        return m_readWindow != 0 && event.window == m_readWindow;
    if (event.synthetic)
        return false;
    switch (event.type) {
    case xcodes::kSelectionClear:
        return true;
    case xcodes::kPropertyNotify:
        return event.window == m_window && event.atom == m_stamp;
    default:
        // An extension's events: the clipboard changing hands.
        return event.type >= xcodes::kLastEvent;
    }
}

} // namespace host
