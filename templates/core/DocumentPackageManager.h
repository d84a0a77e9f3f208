#pragma once

#include "templates/core/DocumentPackageManagerDelegate.h"
#include "templates/core/DocumentTemplateInstaller.h"

#include <functional>
#include <memory>
#include <vector>

namespace templates {

// The package manager's own errors.
inline constexpr const char* kDocumentPackageErrorDomain = "DocumentPackageErrorDomain";
namespace package_error {
// Another install is running; this request joins nothing.
inline constexpr long kInstallRunning = 1;
// The run ended without an error but the package is still not whole.
inline constexpr long kNotInstalled = 2;
} // namespace package_error

// Installs one package at a time through a template installer, cancels it, and uninstalls a
// package without taking away templates the other installed package still needs. Made once for the
// life of the program; main thread.
class DocumentPackageManager final : public DocumentTemplateInstallerDelegate,
                                     public std::enable_shared_from_this<DocumentPackageManager> {
public:
    using PackagePointer = std::shared_ptr<DocumentPackage>;
    using Completion =
        std::function<void(const PackagePointer& package, const std::optional<core::Error>& error)>;

    static std::shared_ptr<DocumentPackageManager> create(DocumentTemplateInstaller::Options options = {});

    // The Russian package for 0, the Ukrainian for 1, none otherwise.
    PackagePointer packageWithType(long type) const;
    std::vector<PackagePointer> allPackages() const { return {m_russian, m_ukrainian}; }
    std::vector<PackagePointer> installedPackages() const;
    bool noInstalledPackages() const { return installedPackages().empty(); }

    // Starts installing the package and answers the cancel handle of the install; none when the run
    // finished within this call. While an install runs, answers that install's handle and gives
    // this request's completion the install-running error. The completion runs at the end when no
    // delegate is set.
    std::shared_ptr<model::DFuture> installPackage(const PackagePointer& package, Completion completion);
    std::shared_ptr<model::DFuture> installPackageWithType(long type, Completion completion);
    // Stops the running install; it then ends with the user-cancelled error and what this run
    // installed is removed again.
    void cancelInstallPackage();
    // Removes the package's templates that no other installed package needs; cancels the package's
    // running install first.
    void uninstallPackage(const PackagePointer& package);
    // The Russian package, then the Ukrainian one; cancels any running install first.
    void uninstallAllPackages();
    void notifyInstallationStatus();

    void setDelegate(std::weak_ptr<DocumentPackageManagerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    const PackagePointer& installingPackage() const { return m_installingPackage; }

    // -- installer callbacks
    void documentTemplateInstallerIsInstallingTemplates(DocumentTemplateInstaller& installer,
                                                        float installationSizeInMB,
                                                        float installedSizeInMB) override;
    void documentTemplateInstallerDidInstallTemplate(DocumentTemplateInstaller& installer,
                                                     const DocumentTemplate::Pointer& documentTemplate,
                                                     const std::optional<core::Error>& error) override;
    void documentTemplateInstallerDidComplete(DocumentTemplateInstaller& installer,
                                              const std::optional<core::Error>& error) override;

private:
    explicit DocumentPackageManager(DocumentTemplateInstaller::Options options);

    // Identifiers of the templates of the installed packages other than `package`.
    std::vector<long> identifiersKeptBesides(const PackagePointer& package) const;
    void announceUninstall(const PackagePointer& package);

    const DocumentTemplateInstaller::Options m_options;
    const PackagePointer m_russian = DocumentPackage::create(DocumentPackage::kRussian);
    const PackagePointer m_ukrainian = DocumentPackage::create(DocumentPackage::kUkrainian);
    std::weak_ptr<DocumentPackageManagerDelegate> m_delegate;

    std::shared_ptr<DocumentTemplateInstaller> m_installer;
    std::shared_ptr<model::DFuture> m_future;
    Completion m_completion;
    PackagePointer m_installingPackage;
};

} // namespace templates
