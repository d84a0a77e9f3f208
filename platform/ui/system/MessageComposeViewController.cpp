/*
 * Reports the composer's end once: the first result goes to the delegate if it still lives, and
 * later calls do nothing.
 */
#include "platform/ui/system/MessageComposeViewController.h"

namespace services {

bool& MessageComposeViewController::availability() {
    static bool available = false;
    return available;
}

void MessageComposeViewController::finish(MessageComposeResult result) {
    if (m_finished)
        return;
    m_finished = true;
    if (const auto delegate = m_delegate.lock())
        delegate->messageComposeViewControllerDidFinish(*this, result);
}

} // namespace services
