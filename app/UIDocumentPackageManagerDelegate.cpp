/*
 * Drives one popup from the package manager's reports. The first install report builds and shows
 * it, later ones only renew its message, and either end report closes it before the owner's block
 * runs. A null m_popupView is what makes the next install report build a popup.
 */
#include "app/UIDocumentPackageManagerDelegate.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ModalPopup.h"
#include "foundation/ui/ZDPopupView.h"
#include "model/store/DFuture.h"

void UIDocumentPackageManagerDelegate::documentPackageManagerIsInstallingPackage(
    templates::DocumentPackageManager&, const Package& package, float installationSizeInMB,
    float installedSizeInMB, const std::shared_ptr<model::DFuture>& future) {
    if (!m_popupView) {
        m_popupView = ZDPopupView::create();
        m_popupView->setActivityIndicator(true);
        if (m_popupViewMessage)
            m_popupView->setAttributedMessage(
                m_popupViewMessage(package, installationSizeInMB, installedSizeInMB));
        // The popup stays until the manager reports the end: cancelling only stops the download.
        const std::weak_ptr<model::DFuture> weakFuture = future;
        // The button holds the future weakly, so it does not prolong its life, and a tap after the
        // future is gone does nothing.
        m_popupView->setCancelButtonWithTitle(LocalizedStringForKey("option.to.cancel"),
                                              [weakFuture](const std::shared_ptr<ZDPopupView>&) {
                                                  if (const auto future = weakFuture.lock())
                                                      future->cancel();
                                              });
        ShowModalPopup(m_popupView);
    }
    // This also runs for the report that has just built the popup, so the message block is called
    // twice with the same figures then.
    if (m_popupViewMessage)
        m_popupView->setAttributedMessage(
            m_popupViewMessage(package, installationSizeInMB, installedSizeInMB));
}

void UIDocumentPackageManagerDelegate::closePopupThen(std::function<void()> then) {
    // The member is cleared before the hiding starts, so an install report that arrives during the
    // animation builds a new popup instead of writing into the closing one.
    const auto popup = std::exchange(m_popupView, nullptr);
    if (!popup) {
        then();
        return;
    }
    HideModalPopupThen(popup, true, std::move(then));
}

void UIDocumentPackageManagerDelegate::documentPackageManagerDidInstallPackage(
    templates::DocumentPackageManager&, const Package& package, const std::optional<core::Error>& error) {
    // The block may run after this call has returned, so it captures copies of the completion,
    // package and error, and does not need this object to be alive.
    closePopupThen([completion = m_installCompletion, package, error] {
        if (completion)
            completion(package, error);
    });
}

void UIDocumentPackageManagerDelegate::documentPackageManagerDidUninstallPackage(
    templates::DocumentPackageManager&, const Package& package) {
    closePopupThen([completion = m_uninstallCompletion, package] {
        if (completion)
            completion(package, std::nullopt);
    });
}
