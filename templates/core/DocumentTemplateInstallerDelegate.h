#pragma once

#include "templates/core/DocumentTemplate.h"

#include <optional>

namespace templates {

class DocumentTemplateInstaller;

// Hears an installer's progress and results, always on the main thread.
class DocumentTemplateInstallerDelegate {
public:
    virtual ~DocumentTemplateInstallerDelegate() = default;

    // Megabytes announced for the run and received so far.
    virtual void documentTemplateInstallerIsInstallingTemplates(DocumentTemplateInstaller& installer,
                                                                float installationSizeInMB,
                                                                float installedSizeInMB) = 0;
    // One template's download and unpacking ended: no error when it is installed.
    virtual void
    documentTemplateInstallerDidInstallTemplate(DocumentTemplateInstaller& installer,
                                                const DocumentTemplate::Pointer& documentTemplate,
                                                const std::optional<core::Error>& error) = 0;
    // The run ended, once.
    virtual void documentTemplateInstallerDidComplete(DocumentTemplateInstaller& installer,
                                                      const std::optional<core::Error>& error) = 0;
};

} // namespace templates
