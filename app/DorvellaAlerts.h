#pragma once

#include "platform/ui/AlertView.h"

#include <functional>
#include <memory>
#include <string>

namespace core {
struct Error;
}

class DorvellaViewController;

// The alerts of the backup and restore flows. Each is made, given its buttons and shown at once;
// a button's block runs when that button is tapped. Each answers the alert it showed.
namespace alerts {

// No title, the "iCloud not available" text and a close button; the block, when given, hears
// (alert, tapped index) just before the alert closes.
std::shared_ptr<ui::AlertView>
showICloudUnavailableAlertView(std::function<void(ui::AlertView&, int)> willDismiss = {});
// "Sync error" over the message; cancel (its block when given) and repeat.
std::shared_ptr<ui::AlertView> showSyncErrorAlertView(const std::string& message,
                                                      std::function<void()> repeatAction,
                                                      std::function<void()> cancelAction = {});
// The restore's "not found" for a cloud service ("iCloud" or "Dropbox"), named twice in the text.
std::shared_ptr<ui::AlertView> showBackupNoFoundAlertView(const std::string& cloudServiceName);
// Asks to make a backup now; yes opens the sync settings over the initiator.
std::shared_ptr<ui::AlertView> showBackupReminderAlertView(std::weak_ptr<DorvellaViewController> initiator);

// A password not checked because the account's store cannot be read: the unreadable-store message
// with one more line naming `place`, where the account's folder would be set aside whole; cancel
// stays, the other button runs `setAside`.
std::shared_ptr<ui::AlertView> showUnreadableAccountAlertView(const std::string& place,
                                                              std::function<void()> setAside);

// A restore the backup itself refuses (a repeat would meet the same refusal): "Sync error" over the
// message and a close button, whose block, when given, runs as it closes.
std::shared_ptr<ui::AlertView> showSyncRefusalAlertView(const std::string& message,
                                                        std::function<void()> closeAction = {});
// A backup that lost scans: `message` (which documents lose which scans, and the question) with
// cancel (its block, `no`) and a button that restores without them (`yes`).
std::shared_ptr<ui::AlertView> showRestoreWithoutPicturesAlertView(const std::string& message,
                                                                   std::function<void()> yes,
                                                                   std::function<void()> no);
// Pictures a step that went through left as they were (the userInfo count of the account's
// kPicturesLeftAsTheyWere, kPicturesLeftOutOfBackup or kPicturesLeftOutBeforeRestore): `text` (a
// looked-up string) with how many scans in its "%@", and an OK button.
std::shared_ptr<ui::AlertView> showPicturesLeftAlertView(const std::string& text, const core::Error& error);

// A failure the user should know of: no title, the message and an OK button.
std::shared_ptr<ui::AlertView> showErrorAlertView(const std::string& message);
// The same with a repeat button running the block; OK only closes it.
std::shared_ptr<ui::AlertView> showErrorAlertViewWithRepeat(const std::string& message,
                                                            std::function<void()> repeatAction);

} // namespace alerts
