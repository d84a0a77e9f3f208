#pragma once

#include "platform/ui/system/MailComposeViewController.h"

#include <string>

// Closes the mail composer when it has finished and, once it is gone, tells the user in a popup
// that the mail was sent or could not be sent (the screen's own texts), or that it was only saved
// and where; cancelling shows nothing. The screen that opens the composer keeps this object as long as the
// composer may report (the composer holds it weakly).
class UtilityMFMailComposeViewControllerDelegate final : public services::MailComposeDelegate {
public:
    const std::string& successMessage() const { return m_successMessage; }
    void setSuccessMessage(std::string message) { m_successMessage = std::move(message); }
    const std::string& failureMessage() const { return m_failureMessage; }
    void setFailureMessage(std::string message) { m_failureMessage = std::move(message); }

    // The error is not read: the failure text is the screen's.
    void mailComposeControllerDidFinish(services::MailComposeViewController& controller,
                                        services::MailComposeResult result,
                                        const std::optional<core::Error>& error) override;

private:
    std::string m_successMessage;
    std::string m_failureMessage;
};
