#pragma once

#include "platform/gfx/AttributedString.h"
#include "templates/core/DocumentPackageManagerDelegate.h"

#include <functional>
#include <memory>

class ZDPopupView;

// Shows a package install as a popup with a spinner, the owner's progress text and a cancel
// button (which cancels the install of the report that made the popup); closes it at the end of an
// install or an uninstall and then tells the owner through its blocks. Each package screen keeps
// one and makes it the manager's delegate whenever it becomes the active screen.
class UIDocumentPackageManagerDelegate final : public templates::DocumentPackageManagerDelegate {
public:
    using Package = std::shared_ptr<templates::DocumentPackage>;
    using Message = std::function<gfx::AttributedString(const Package& package, float installationSizeInMB,
                                                        float installedSizeInMB)>;
    using InstallCompletion =
        std::function<void(const Package& package, const std::optional<core::Error>& error)>;
    using UninstallCompletion = InstallCompletion;

    const std::shared_ptr<ZDPopupView>& popupView() const { return m_popupView; }
    // Null forgets a popup another path has already removed: the next report builds a new one.
    void setPopupView(std::shared_ptr<ZDPopupView> popup) { m_popupView = std::move(popup); }
    void setPopupViewMessage(Message message) { m_popupViewMessage = std::move(message); }
    void setInstallCompletion(InstallCompletion completion) { m_installCompletion = std::move(completion); }
    void setUninstallCompletion(UninstallCompletion completion) {
        m_uninstallCompletion = std::move(completion);
    }

    void documentPackageManagerIsInstallingPackage(templates::DocumentPackageManager& manager,
                                                   const Package& package, float installationSizeInMB,
                                                   float installedSizeInMB,
                                                   const std::shared_ptr<model::DFuture>& future) override;
    void documentPackageManagerDidInstallPackage(templates::DocumentPackageManager& manager,
                                                 const Package& package,
                                                 const std::optional<core::Error>& error) override;
    void documentPackageManagerDidUninstallPackage(templates::DocumentPackageManager& manager,
                                                   const Package& package) override;

private:
    // Hides the popup (animated), forgets it at once and runs the block once it is gone.
    void closePopupThen(std::function<void()> then);

    std::shared_ptr<ZDPopupView> m_popupView;
    Message m_popupViewMessage;
    InstallCompletion m_installCompletion;
    UninstallCompletion m_uninstallCompletion;
};
