/*
 * Turns the composer's result into an optional text, dismisses the composer, and shows the text
 * from the dismissal's completion.
 */
#include "foundation/ui/UtilityMFMailComposeViewControllerDelegate.h"

#include "foundation/ui/UIUtility.h"

void UtilityMFMailComposeViewControllerDelegate::mailComposeControllerDidFinish(
    services::MailComposeViewController& controller, services::MailComposeResult result,
    const std::optional<core::Error>&) {
    // Stays empty for results not named below, which means no popup. The completion captures it by
    // value, since this local may be gone by then.
    std::optional<std::string> message;
    if (result == services::MailComposeResult::Sent)
        message = m_successMessage;
    else if (result == services::MailComposeResult::Failed)
        message = m_failureMessage;
    else if (result == services::MailComposeResult::Saved)
        message = UIUtility::savedMailMessage(controller);
    // The popup comes only once the composer is gone.
    controller.dismissViewController(true, [message] {
        if (message)
            UIUtility::showMessagePopup(*message);
    });
}
