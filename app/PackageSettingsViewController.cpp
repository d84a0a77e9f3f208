/*
 * Connects the package page to the package manager. The view asks this controller for packages and
 * reports taps; a tap starts a removal popup or an install. Progress and results come back through
 * one manager delegate, made in viewDidLoad, attached on each appearance and detached before the
 * password prompt. Its completions make the view lay out again, which moves a row to its new
 * group.
 */
#include "app/PackageSettingsViewController.h"

#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ModalPopup.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "foundation/ui/ZDPopupView.h"
#include "model/documents/DisplayNames.h"
#include "model/store/DFuture.h"
#include "platform/core/Format.h"
#include "platform/ui/WeakSelf.h"
#include "templates/core/DocumentPackageManager.h"

#include <cmath>

namespace {

constexpr const char* kEmDash = "\u2014";

} // namespace

// Both figures come from one fraction: 10 MB installed of 40 gives 0.25, shown as 10 MB and 25
// percent. A size of zero or less gives a fraction of 0 instead of a division by zero.
gfx::AttributedString
PackageSettingsViewController::progressMessage(const templates::DocumentPackage& package,
                                               float installationSizeInMB, float installedSizeInMB) {
    const float fraction = installationSizeInMB > 0 ? installedSizeInMB / installationSizeInMB : 0.0f;
    // Cut off, not rounded: 39.9 MB of 40 is 99.75 and shows as 99, so the text doesn't announce
    // 100 percent early.
    const int percent = static_cast<int>(std::trunc(fraction * 100));
    const double megabytes = static_cast<double>(installationSizeInMB * fraction);
    gfx::AttributedString message(
        LocalizedFormatForKey("screens.settings.package.download.progress.title",
                              {core::FormatArgument(PackageDisplayName(package).value_or(std::string())),
                               core::FormatArgument(megabytes), core::FormatArgument(percent)}));
    // The dash comes from the formatted text, so its place moves with the package name. A text
    // without one keeps its plain look.
    const auto dash = message.find(kEmDash);
    if (dash.found()) {
        const gfx::TextRange rest{dash.location, message.length() - dash.location};
        message.addColor(Theme::blueTintColor(), rest);
        message.addFont(ZDPopupView::titleFont(), rest);
    }
    return message;
}

void PackageSettingsViewController::loadView() {
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate<PackageSettingsView>(
        std::static_pointer_cast<PackageSettingsViewDelegate>(ui::sharedSelf(this)), IsIpad() ? 1 : 0));
}

// Null until the view is loaded; asking here doesn't load it.
std::shared_ptr<PackageSettingsView> PackageSettingsViewController::packageView() const {
    return std::dynamic_pointer_cast<PackageSettingsView>(viewIfLoaded());
}

void PackageSettingsViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    setTitle(LocalizedStringForKey("screens.settings.option.packages"));
    m_packageManagerDelegate = std::make_shared<UIDocumentPackageManagerDelegate>();
    m_packageManagerDelegate->setPopupViewMessage(
        [](const UIDocumentPackageManagerDelegate::Package& package, float size, float installed) {
            return package ? progressMessage(*package, size, installed) : gfx::AttributedString();
        });
    // The callbacks hold the controller weakly, because it owns the delegate object that stores
    // them.
    const auto weak = ui::weakSelf(this);
    m_packageManagerDelegate->setInstallCompletion(
        [weak](const UIDocumentPackageManagerDelegate::Package& package,
               const std::optional<core::Error>& error) {
            const auto self = weak.lock();
            // A failed install leaves the rows where they are, as the package is still available.
            // The removal callback below lays out again whether or not there was an error.
            if (self && package && !error)
                self->packageView()->reloadViewAnimated(true);
        });
    m_packageManagerDelegate->setUninstallCompletion(
        [weak](const UIDocumentPackageManagerDelegate::Package&, const std::optional<core::Error>&) {
            if (const auto self = weak.lock())
                self->packageView()->reloadViewAnimated(true);
        });
}

void PackageSettingsViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    if (const auto manager = packageManager()) {
        // Attached before the status is asked for, so that the notification finds this page's
        // delegate in place.
        manager->setDelegate(m_packageManagerDelegate);
        manager->notifyInstallationStatus();
    }
}

// The manager is detached first, so it has no delegate of this page to report to while the popup
// is being dropped. The next viewWillAppear attaches it again.
void PackageSettingsViewController::prepareForAskPassword() {
    if (const auto manager = packageManager())
        manager->setDelegate({});
    DorvellaViewController::prepareForAskPassword();
    m_packageManagerDelegate->setPopupView(nullptr);
}

// The future is null if no install was started from this page.
void PackageSettingsViewController::didClose() {
    DorvellaViewController::didClose();
    if (m_installPackageFuture)
        m_installPackageFuture->cancel();
}

// Null without a manager; the view then lists the row as available, without a size.
std::shared_ptr<templates::DocumentPackage>
PackageSettingsViewController::packageSettingsViewDocumentPackageWithType(PackageSettingsView&, long type) {
    const auto manager = packageManager();
    return manager ? manager->packageWithType(type) : nullptr;
}

// The installed state is read at the time of the tap, not taken from the group the row was last
// laid out in. Without a manager or a package the tap does nothing.
void PackageSettingsViewController::packageSettingsViewDidTapPackageOption(PackageSettingsView&, long type) {
    const auto manager = packageManager();
    const auto package = manager ? manager->packageWithType(type) : nullptr;
    if (!package)
        return;
    if (package->installed()) {
        auto popup = ZDPopupView::create();
        popup->setTitle(LocalizedStringForKey("screens.settings.package.remove.alert.title"));
        popup->setMessage(LocalizedFormatForKey(
            "screens.settings.package.remove.alert.message",
            {core::FormatArgument(PackageDisplayName(*package).value_or(std::string()))}));
        popup->setCancelButtonWithTitle(
            LocalizedStringForKey("option.to.cancel"),
            [](const std::shared_ptr<ZDPopupView>& shown) { HideModalPopupIfShown(shown, true); });
        // The popup's button may outlive the manager, so it holds it weakly. If the manager is
        // gone, nothing is removed but the popup still closes. The package itself is held strongly
        // until then.
        const std::weak_ptr<templates::DocumentPackageManager> weakManager = manager;
        popup->addButtonWithTitle(LocalizedStringForKey("option.to.remove"), 0,
                                  [weakManager, package](const std::shared_ptr<ZDPopupView>& shown) {
                                      if (const auto manager = weakManager.lock())
                                          manager->uninstallPackage(package);
                                      HideModalPopupIfShown(shown, true);
                                  });
        ShowModalPopup(popup);
        return;
    }
    // Checked after the installed branch has returned, so a removal works without a network.
    if (Environment::isNotReachable()) {
        UIUtility::showNetworkNotAvailablePopupWithTitle(std::nullopt);
        return;
    }
    // Kept so that didClose can cancel the install.
    m_installPackageFuture = manager->installPackage(package, {});
}
