/*
 * Builds the alerts, popups and texts shown when mail, messages or the network cannot be used, or
 * while a package is being installed. The try methods check the service first, then either call
 * the given action before they return or show a popup instead. Nothing is kept between calls: each
 * popup is filled in completely, handed to ShowModalPopup, and later closed by its own button.
 */
#include "foundation/ui/UIUtility.h"

#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ModalPopup.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZDPopupView.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/system/MailComposeViewController.h"

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<ui::AlertView> serviceAlert(std::string_view key) {
    return ui::AlertView::create("", LocalizedFormatForKey(key, {UIUtility::deviceModel()}),
                                 LocalizedStringForKey("option.ok"));
}

} // namespace

// Anything that is not the phone idiom counts as "iPad"; there is no third answer.
std::string UIUtility::deviceModel() {
    return Environment::isPhoneIdiom() ? "iPhone" : "iPad";
}

std::shared_ptr<ui::AlertView> UIUtility::alertViewForSmsServiceNotAvailable() {
    return serviceAlert("send.sms.not.available");
}

std::shared_ptr<ui::AlertView> UIUtility::alertViewForEmailServiceNotAvailable() {
    return serviceAlert("send.email.not.available");
}

void UIUtility::showNetworkNotAvailablePopupWithTitle(const std::optional<std::string>& title) {
    auto popup = ZDPopupView::create();
    if (title)
        popup->setTitle(*title);
    popup->setMessage(LocalizedStringForKey("network.notAvailable"));
    // Closing hides this popup only: a popup shown after it (a newer message) stays.
    popup->setCancelButtonWithTitle(
        LocalizedStringForKey("option.to.close"),
        [](const std::shared_ptr<ZDPopupView>& shown) { HideModalPopupIfShown(shown, true); });
    ShowModalPopup(popup);
}

void UIUtility::tryNetworkAction(const std::function<void()>& action) {
    // Reachability is asked once, before the action starts, so a connection lost while the action
    // runs is the action's own concern.
    if (Environment::isNotReachable()) {
        showNetworkNotAvailablePopupWithTitle(std::nullopt);
        return;
    }
    // An empty std::function throws when called, so a missing action is skipped.
    if (action)
        action();
}

void UIUtility::trySendMail(
    const std::function<void(const std::shared_ptr<services::MailComposeViewController>&)>& action) {
    // Asked before a composer is created, so the action only receives one when mail can be sent.
    // With no action given, nothing is created and no popup appears.
    if (services::MailComposeViewController::canSendMail()) {
        if (action)
            action(services::MailComposeViewController::create());
        return;
    }
    showMessagePopup(LocalizedFormatForKey("send.email.not.available", {deviceModel()}));
}

void UIUtility::showMessagePopup(const std::string& message) {
    auto popup = ZDPopupView::create();
    popup->setMessage(message);
    // The handler gets its popup as an argument instead of capturing it; a captured shared_ptr
    // would make the popup own itself through its button.
    popup->setCancelButtonWithTitle(
        LocalizedStringForKey("option.ok"),
        [](const std::shared_ptr<ZDPopupView>& shown) { HideModalPopupIfShown(shown, true); });
    ShowModalPopup(popup);
}

std::string UIUtility::savedMailMessage(const services::MailComposeViewController& composer) {
    const auto& saved = composer.savedMessage();
    // Without a saved message the placeholder is filled with an empty string, so the sentence
    // still appears, just without the place.
    return LocalizedFormatForKey("send.email.saved", {saved ? saved->string() : std::string()});
}

std::string UIUtility::sendMessageFooter() {
    const auto environment = Environment::sharedEnvironment();
    // The link serves twice below, as the target and as the visible text; without a shared
    // environment both are empty.
    const std::string link = environment ? environment->appHttpLink() : std::string();
    auto result = core::formatString("<br><br>%@: <a href=%@>%@</a>",
                                     {LocalizedStringForKey("send.message.footer"), link, link});
    // A failed format yields no footer at all, so the result can be appended to a body without a
    // check.
    return result ? *result : std::string();
}

gfx::AttributedString UIUtility::installPopupMessage(double installationSizeInMB, double installedSizeInMB) {
    // A total of zero or less gives 0 instead of a division by zero. Otherwise 2 of 3 MB gives
    // 66.67, which is cut to 66; cutting rather than rounding keeps 99.9 from showing as 100
    // before the end.
    double percent = installationSizeInMB > 0 ? installedSizeInMB / installationSizeInMB * 100 : 0;
    // Our packages' real sizes differ from the sizes announced for them: never show past 100.
    percent = std::clamp(std::trunc(percent), 0.0, 100.0);
    gfx::AttributedString message(
        LocalizedFormatForKey("screens.documentlist.template.install.popup.message",
                              {installedSizeInMB, static_cast<long long>(percent)}));
    // The "$" in the localized text marks where the highlight begins, so a translation has to keep
    // it in front of the progress part; without it the message stays plain.
    highlightPopupMessage(message, "$");
    return message;
}

gfx::AttributedString& UIUtility::highlightPopupMessage(gfx::AttributedString& message,
                                                        const std::string& marker) {
    const gfx::TextRange found = message.find(marker);
    if (!found.found())
        return message;
    message.replaceCharacters(found, "");
    // Measured after the marker is gone, because the deletion shortens the text: in "ab$cd" the
    // marker is at 2, the remaining length is 4, and the range {2, 2} covers "cd".
    const gfx::TextRange rest{found.location, message.length() - found.location};
    message.addColor(Theme::blueTintColor(), rest);
    message.addFont(ZDPopupView::titleFont(), rest);
    return message;
}

double UIUtility::horizontalInsets(double collectionWidth, double cellWidth, double interitemSpacing) {
    const double fitting = std::trunc((collectionWidth - interitemSpacing) / (cellWidth + interitemSpacing));
    // At least one cell, even when none fits: the row is then centred on its one cell.
    const double cells = std::max(1.0, fitting);
    // Half of the width the row leaves over: 768 wide with cells of 200 and spacing 20 gives 3
    // cells, a row of 640 and an inset of 64. A single cell wider than the collection gives a
    // negative inset.
    return (collectionWidth - (cells * cellWidth + (cells - 1) * interitemSpacing)) / 2;
}
