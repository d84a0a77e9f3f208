/*
 * Runs one template installer at a time for a package and reports its progress and end.
 * installPackage stores the installer, the cancel handle, the completion and the package; the
 * installer callbacks read these and documentTemplateInstallerDidComplete clears them, so a set
 * m_installer is what marks a run in progress. Cancelling only stops the installer; the rollback
 * follows in the end callback. Removal, by uninstall or rollback, first asks which identifiers the
 * other installed package needs and spares those.
 */
#include "templates/core/DocumentPackageManager.h"

#include "foundation/core/Dispatch.h"
#include "model/store/DFuture.h"
#include "platform/core/RunLoop.h"

#include <algorithm>

namespace templates {

namespace {

core::Error packageError(long code, std::string message) {
    return core::Error(kDocumentPackageErrorDomain, code, std::move(message));
}

} // namespace

std::shared_ptr<DocumentPackageManager>
DocumentPackageManager::create(DocumentTemplateInstaller::Options options) {
    return std::shared_ptr<DocumentPackageManager>(new DocumentPackageManager(std::move(options)));
}

DocumentPackageManager::DocumentPackageManager(DocumentTemplateInstaller::Options options)
    : m_options(std::move(options)) {}

// Hands out the same two objects for the manager's whole life, which lets the other methods
// compare packages by pointer.
DocumentPackageManager::PackagePointer DocumentPackageManager::packageWithType(long type) const {
    if (type == DocumentPackage::kRussian)
        return m_russian;
    if (type == DocumentPackage::kUkrainian)
        return m_ukrainian;
    return nullptr;
}

std::vector<DocumentPackageManager::PackagePointer> DocumentPackageManager::installedPackages() const {
    std::vector<PackagePointer> installed;
    for (const auto& package : allPackages()) {
        if (package->installed())
            installed.push_back(package);
    }
    return installed;
}

std::shared_ptr<model::DFuture> DocumentPackageManager::installPackage(const PackagePointer& package,
                                                                       Completion completion) {
    if (m_installer) {
        if (completion) {
            // The refusal arrives in a later turn of the main loop, so the caller has the running
            // install's handle first.
            dispatch::doOnUi([completion = std::move(completion), package] {
                completion(package,
                           packageError(package_error::kInstallRunning, "another install is running"));
            });
        }
        return m_future;
    }
    m_completion = std::move(completion);
    m_installingPackage = package;
    const auto installer = DocumentTemplateInstaller::create(
        package ? package->documentTemplates() : std::vector<DocumentTemplate::Pointer>{}, m_options);
    installer->setDelegate(weak_from_this());
    // The handle holds the installer weakly: one kept after the run does not keep the installer
    // alive, and cancelling does nothing once the installer is gone.
    m_future = model::DFuture::initWithBock([weak = std::weak_ptr(installer)] {
        const auto cancel = [weak] {
            if (const auto strong = weak.lock())
                strong->cancelAndUninstall(false);
        };
        // The installer lives on the main thread; a cancel from elsewhere hops there.
        if (core::RunLoop::main().isLoopThread())
            cancel();
        else
            dispatch::doOnUi(cancel);
    });
    // Set before the start, since the callbacks ignore an installer that is not m_installer and
    // may come within startWithCompletion. The local pointer keeps the installer alive if the run
    // ends there, and m_future is then already reset.
    m_installer = installer;
    installer->startWithCompletion(nullptr);
    return m_future;
}

std::shared_ptr<model::DFuture> DocumentPackageManager::installPackageWithType(long type,
                                                                               Completion completion) {
    return installPackage(packageWithType(type), std::move(completion));
}

void DocumentPackageManager::cancelInstallPackage() {
    if (m_installer)
        m_installer->cancelAndUninstall(false);
}

void DocumentPackageManager::uninstallPackage(const PackagePointer& package) {
    if (!package)
        return;
    if (m_installer && m_installingPackage == package)
        cancelInstallPackage();
    const auto keep = identifiersKeptBesides(package);
    for (const auto& documentTemplate : package->documentTemplates()) {
        if (std::find(keep.begin(), keep.end(), documentTemplate->identifier()) == keep.end())
            (void)documentTemplate->uninstall();
    }
    announceUninstall(package);
}

void DocumentPackageManager::uninstallAllPackages() {
    cancelInstallPackage();
    // While both packages are installed, this call spares the shared identifiers 0 and 1; by the
    // next one the Russian package is no longer whole, so they are removed too.
    uninstallPackage(m_russian);
    uninstallPackage(m_ukrainian);
}

void DocumentPackageManager::notifyInstallationStatus() {
    if (m_installer)
        m_installer->notifyStatus();
}

// A partly installed package protects nothing. With the Ukrainian package whole, uninstalling the
// Russian one takes 15 of its 17 templates and leaves identifiers 0 and 1; otherwise all 17 go.
std::vector<long> DocumentPackageManager::identifiersKeptBesides(const PackagePointer& package) const {
    std::vector<long> keep;
    for (const auto& other : allPackages()) {
        if (other == package || !other->installed())
            continue;
        for (const auto& documentTemplate : other->documentTemplates())
            keep.push_back(documentTemplate->identifier());
    }
    return keep;
}

void DocumentPackageManager::announceUninstall(const PackagePointer& package) {
    dispatch::doOnUi([weak = weak_from_this(), package] {
        const auto self = weak.lock();
        if (!self)
            return;
        if (const auto delegate = self->m_delegate.lock())
            delegate->documentPackageManagerDidUninstallPackage(*self, package);
    });
}

void DocumentPackageManager::documentTemplateInstallerIsInstallingTemplates(
    DocumentTemplateInstaller& installer, float installationSizeInMB, float installedSizeInMB) {
    if (&installer != m_installer.get())
        return;
    if (const auto delegate = m_delegate.lock())
        delegate->documentPackageManagerIsInstallingPackage(*this, m_installingPackage, installationSizeInMB,
                                                            installedSizeInMB, m_future);
}

// Single template results are not passed on; the manager's delegate hears progress and the end.
void DocumentPackageManager::documentTemplateInstallerDidInstallTemplate(DocumentTemplateInstaller&,
                                                                         const DocumentTemplate::Pointer&,
                                                                         const std::optional<core::Error>&) {}

void DocumentPackageManager::documentTemplateInstallerDidComplete(DocumentTemplateInstaller& installer,
                                                                  const std::optional<core::Error>& error) {
    if (&installer != m_installer.get())
        return;
    const auto package = m_installingPackage;
    auto outcome = error;
    if (outcome && outcome->isUserCancelled()) {
        // Roll back only what this run put in place; what the other installed package needs stays.
        const auto keep = identifiersKeptBesides(package);
        for (const auto& documentTemplate : installer.templatesInstalledByThisRun()) {
            if (std::find(keep.begin(), keep.end(), documentTemplate->identifier()) == keep.end())
                (void)documentTemplate->uninstall();
        }
        if (package)
            announceUninstall(package);
    } else if (!outcome && package && !package->installed()) {
        // A run can end without an error while a template is still not installed, and that must
        // not pass for success. Errors other than a cancel go through unchanged and without a
        // rollback.
        outcome = packageError(package_error::kNotInstalled, "the package is not installed");
    }
    const auto completion = std::move(m_completion);
    m_completion = nullptr;
    // A live delegate takes the result alone; the completion is then dropped uncalled.
    if (const auto delegate = m_delegate.lock())
        delegate->documentPackageManagerDidInstallPackage(*this, package, outcome);
    else if (completion)
        completion(package, outcome);
    // Cleared last: during the callback installingPackage still answers this package, and a new
    // install request is refused as running. Resetting m_installer may destroy the installer, so
    // the parameter must not be used after it.
    m_future.reset();
    m_installer.reset();
    m_installingPackage.reset();
}

} // namespace templates
