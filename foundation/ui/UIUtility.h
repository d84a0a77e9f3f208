#pragma once

#include "platform/gfx/AttributedString.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class AlertView;
}
namespace services {
class MailComposeViewController;
}

// The small decisions several screens share around outside services: what to tell the user when
// mail, messages or the network are not there, the footer of every outgoing mail, the install
// popup's text with its highlighted progress, and the centring of a row of cells.
class UIUtility final {
public:
    UIUtility() = delete;

    // Not shown: no title, the device's model in the message, one "option.ok" cancel button.
    static std::shared_ptr<ui::AlertView> alertViewForSmsServiceNotAvailable();
    static std::shared_ptr<ui::AlertView> alertViewForEmailServiceNotAvailable();
    // A popup saying the network is not there; its close button hides this popup only.
    static void showNetworkNotAvailablePopupWithTitle(const std::optional<std::string>& title);
    // Runs the action at once when the network is reachable; otherwise shows the network popup.
    static void tryNetworkAction(const std::function<void()>& action);
    // When mail can be sent, hands a new composer to the action (which fills and presents it);
    // otherwise shows a popup saying so, closed by its "option.ok" button.
    static void trySendMail(
        const std::function<void(const std::shared_ptr<services::MailComposeViewController>&)>& action);
    // A popup without title: the message and an "option.ok" button that hides it.
    static void showMessagePopup(const std::string& message);
    // What to tell the user when the composer finished Saved: the mail was not sent, and where it
    // is kept.
    static std::string savedMailMessage(const services::MailComposeViewController& composer);
    // The HTML footer appended to every outgoing mail body.
    static std::string sendMessageFooter();
    // The install popup's text for the installed and total megabytes, its progress part
    // highlighted. The percent is cut down to a whole number and kept within 0..100.
    static gfx::AttributedString installPopupMessage(double installationSizeInMB, double installedSizeInMB);
    // Deletes the first marker and gives the rest of the text the blue title look; a text without
    // the marker is left as it is.
    static gfx::AttributedString& highlightPopupMessage(gfx::AttributedString& message,
                                                        const std::string& marker);
    // The left and right inset that centres the widest row of cells of the width that fits
    // (always at least one cell).
    static double horizontalInsets(double collectionWidth, double cellWidth, double interitemSpacing);

    // The device's model as the messages name it: "iPhone" or "iPad".
    static std::string deviceModel();
};
