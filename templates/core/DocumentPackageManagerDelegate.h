#pragma once

#include "templates/core/DocumentPackage.h"

#include <memory>
#include <optional>

namespace model {
class DFuture;
}

namespace templates {

class DocumentPackageManager;

// Hears the package manager, always on the main thread.
class DocumentPackageManagerDelegate {
public:
    virtual ~DocumentPackageManagerDelegate() = default;

    // At the start of an install, on every data arrival and on notifyInstallationStatus.
    virtual void documentPackageManagerIsInstallingPackage(DocumentPackageManager& manager,
                                                           const std::shared_ptr<DocumentPackage>& package,
                                                           float installationSizeInMB,
                                                           float installedSizeInMB,
                                                           const std::shared_ptr<model::DFuture>& future) = 0;
    virtual void documentPackageManagerDidInstallPackage(DocumentPackageManager& manager,
                                                         const std::shared_ptr<DocumentPackage>& package,
                                                         const std::optional<core::Error>& error) = 0;
    // After an uninstall, in a later turn of the main loop.
    virtual void
    documentPackageManagerDidUninstallPackage(DocumentPackageManager& manager,
                                              const std::shared_ptr<DocumentPackage>& package) = 0;
};

} // namespace templates
