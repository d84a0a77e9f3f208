/*
 * Builds an alert, hangs the caller's blocks on its buttons, shows it and hands it back. Where a
 * tap has consequences, the button indices are read off the new alert and copied into the handler,
 * which compares them with the tapped index and runs the matching block. Handlers are set before
 * the alert is shown, so no tap can come before them. Nothing is kept here between calls: the
 * blocks live inside the alert that was made for them.
 */
#include "app/DorvellaAlerts.h"

#include "app/BackupLossesText.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaViewController.h"
#include "model/account/DAccount.h"
#include "platform/core/Error.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"

#include <cstdlib>

namespace alerts {

// The caller's block wants the alert itself, while the alert reports only an index, so a small
// handler here joins the two. Without a block no handler is set and the close button has nothing
// more to run.
std::shared_ptr<ui::AlertView>
showICloudUnavailableAlertView(std::function<void(ui::AlertView&, int)> willDismiss) {
    auto alert = ui::AlertView::create("", LocalizedStringForKey("iCloud not available"),
                                       LocalizedStringForKey("option.to.close"));
    if (willDismiss) {
        // The handler is stored in the alert, so a shared pointer captured there would make the
        // alert own itself and never be freed. The weak one is locked at the moment of closing,
        // and the block is skipped if the alert is already gone.
        const std::weak_ptr<ui::AlertView> weak = alert;
        alert->onWillDismiss = [weak, willDismiss = std::move(willDismiss)](int index) {
            if (const auto self = weak.lock())
                willDismiss(*self, index);
        };
    }
    alert->show();
    return alert;
}

std::shared_ptr<ui::AlertView> showSyncErrorAlertView(const std::string& message,
                                                      std::function<void()> repeatAction,
                                                      std::function<void()> cancelAction) {
    auto alert = ui::AlertView::create(LocalizedStringForKey("Sync error"), message,
                                       LocalizedStringForKey("option.to.cancel"),
                                       {LocalizedStringForKey("to Repeat")});
    // Both indices are copied into the handler, which therefore needs no pointer back to the
    // alert.
    const int cancelIndex = alert->cancelButtonIndex();
    const int repeatIndex = alert->firstOtherButtonIndex();
    alert->onClicked = [cancelIndex, repeatIndex, repeatAction = std::move(repeatAction),
                        cancelAction = std::move(cancelAction)](int index) {
        // Each block is tested together with its index. With an empty cancelAction a tap on cancel
        // falls through to the second test, fails it on the index and runs nothing.
        if (index == cancelIndex && cancelAction)
            cancelAction();
        else if (index == repeatIndex && repeatAction)
            repeatAction();
    };
    alert->show();
    return alert;
}

std::shared_ptr<ui::AlertView> showSyncRefusalAlertView(const std::string& message,
                                                        std::function<void()> closeAction) {
    auto alert = ui::AlertView::create(LocalizedStringForKey("Sync error"), message,
                                       LocalizedStringForKey("option.to.close"));
    // There is one button only, so the index is not looked at: whatever is reported counts as
    // close.
    alert->onClicked = [closeAction = std::move(closeAction)](int) {
        if (closeAction)
            closeAction();
    };
    alert->show();
    return alert;
}

std::shared_ptr<ui::AlertView> showRestoreWithoutPicturesAlertView(const std::string& message,
                                                                   std::function<void()> yes,
                                                                   std::function<void()> no) {
    auto alert = ui::AlertView::create(LocalizedStringForKey("screens.settings.sync.restore.lost.title"),
                                       message, LocalizedStringForKey("option.to.cancel"),
                                       {LocalizedStringForKey("screens.settings.sync.restore.lost.ok")});
    // Only this index leads to the restore; the handler treats every other one as a refusal.
    const int yesIndex = alert->firstOtherButtonIndex();
    // Restoring without scans cannot be undone: a stray Return keeps everything as it is.
    alert->setPreferredButtonIndex(alert->cancelButtonIndex());
    alert->onClicked = [yesIndex, yes = std::move(yes), no = std::move(no)](int index) {
        // `yes` is called without a test, so the caller must pass a real block: calling an empty
        // std::function throws. `no` may be empty, and then declining does nothing further.
        if (index == yesIndex)
            yes();
        else if (no)
            no();
    };
    alert->show();
    return alert;
}

std::shared_ptr<ui::AlertView> showPicturesLeftAlertView(const std::string& text, const core::Error& error) {
    // The count travels as text in the error's userInfo. A missing key gives 0, and std::atol also
    // gives 0 for text that does not start with a number, so the alert is shown in either case.
    const auto found = error.userInfo.find(model::DAccount::kPicturesLeftCountKey);
    const long count = found == error.userInfo.end() ? 0 : std::atol(found->second.c_str());
    // The number is first worded by scanCountText and then put in place of "%@": a stored "3" puts
    // the wording for 3 there. A text without "%@" is shown unchanged.
    return showErrorAlertView(core::text::replaceAll(text, "%@", scanCountText(count)));
}

std::shared_ptr<ui::AlertView> showBackupNoFoundAlertView(const std::string& cloudServiceName) {
    auto alert =
        ui::AlertView::create(LocalizedFormatForKey("Sync in cloud service named", {cloudServiceName}),
                              LocalizedFormatForKey("Backup not found in cloud service named",
                                                    {cloudServiceName, cloudServiceName}),
                              LocalizedStringForKey("option.to.close"));
    alert->show();
    return alert;
}

std::shared_ptr<ui::AlertView> showBackupReminderAlertView(std::weak_ptr<DorvellaViewController> initiator) {
    // In the interface language: a Ukrainian interface gave this one alert in Russian.
    auto alert =
        ui::AlertView::create(LocalizedStringForKey("screens.documentlist.backup.reminder.title"),
                              LocalizedStringForKey("screens.documentlist.backup.reminder.message"),
                              LocalizedStringForKey("option.no"), {LocalizedStringForKey("option.yes")});
    const int yesIndex = alert->firstOtherButtonIndex();
    // The initiator is held weakly, so a waiting alert does not keep a closed screen alive.
    alert->onClicked = [yesIndex, initiator = std::move(initiator)](int index) {
        if (index != yesIndex)
            return;
        // Locked only when yes is tapped: if the screen has gone by then, the answer is dropped
        // and no settings are opened.
        if (const auto screen = initiator.lock())
            screen->presentSyncSettingsViewController();
    };
    alert->show();
    return alert;
}

std::shared_ptr<ui::AlertView> showUnreadableAccountAlertView(const std::string& place,
                                                              std::function<void()> setAside) {
    // Two looked-up strings are joined by a line break; only the second is a format, and it
    // receives `place`.
    const std::string message = LocalizedStringForKey("screens.password.error.message") + "\n" +
                                LocalizedFormatForKey("screens.password.error.setaside.message", {place});
    auto alert = ui::AlertView::create("", message, LocalizedStringForKey("option.to.cancel"),
                                       {LocalizedStringForKey("screens.password.error.setaside.button")});
    const int setAsideIndex = alert->firstOtherButtonIndex();
    // The preferred button is cancel here too, so the account's folder is set aside only when the
    // other button is chosen on purpose.
    alert->setPreferredButtonIndex(alert->cancelButtonIndex());
    alert->onClicked = [setAsideIndex, setAside = std::move(setAside)](int index) {
        if (index == setAsideIndex && setAside)
            setAside();
    };
    alert->show();
    return alert;
}

// With a single button and no handler the caller learns nothing of the tap through a block; one
// who needs to can use the returned alert. showPicturesLeftAlertView ends here as well.
std::shared_ptr<ui::AlertView> showErrorAlertView(const std::string& message) {
    auto alert = ui::AlertView::create("", message, LocalizedStringForKey("option.ok"));
    alert->show();
    return alert;
}

std::shared_ptr<ui::AlertView> showErrorAlertViewWithRepeat(const std::string& message,
                                                            std::function<void()> repeatAction) {
    auto alert = ui::AlertView::create("", message, LocalizedStringForKey("option.ok"),
                                       {LocalizedStringForKey("to Repeat")});
    const int repeatIndex = alert->firstOtherButtonIndex();
    alert->onClicked = [repeatIndex, repeatAction = std::move(repeatAction)](int index) {
        // OK matches no branch and runs nothing. With an empty repeatAction the repeat button is
        // still shown, but its tap runs nothing either.
        if (index == repeatIndex && repeatAction)
            repeatAction();
    };
    alert->show();
    return alert;
}

} // namespace alerts
