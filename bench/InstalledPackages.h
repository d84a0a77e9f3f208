#pragma once

#include "model/documents/DDocument.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "templates/core/DocumentSample.h"
#include "templates/core/DocumentTemplateManager.h"
#include "tools/packages/PackageContents.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench_documents {

// A data directory of the run's own ("dv-bench-<name>-<pid>" in the temporary folder), the
// program's for the run and removed with all it holds at the end.
class RunDataDirectory final {
public:
    explicit RunDataDirectory(const std::string& name)
        : m_root(std::filesystem::temp_directory_path() /
                 ("dv-bench-" + name + "-" + std::to_string(::getpid()))) {
        core::paths::setDataDirectoryOption(m_root);
    }
    ~RunDataDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    RunDataDirectory(const RunDataDirectory&) = delete;
    RunDataDirectory& operator=(const RunDataDirectory&) = delete;

private:
    std::filesystem::path m_root;
};

// The package of the type's template for the device (the phone's, or the tablet's) installed in
// the data directory, with the real pictures the package builder draws. The shared environment
// names the device: the templates' folder is that device's.
inline void installPackage(int typeCode, packages::Idiom idiom) {
    const auto documentTemplate = templates::DocumentTemplateManager::templateForDocumentType(typeCode);
    const auto content = documentTemplate->contentURL();
    const auto identifier = static_cast<int>(documentTemplate->identifier());
    for (const auto& file : packages::packageContents(identifier, idiom)) {
        const auto png = file.image->encodePng();
        (void)core::files::createDirectories((content / file.path).parent_path());
        (void)core::files::writeFileAtomically(content / file.path, *png);
    }
}

// The source tree's filled sample of the template; null when it cannot be read.
inline std::shared_ptr<model::DDocument> sampleDocument(int typeCode) {
    auto document = templates::DocumentSample::read(std::filesystem::path(DV_SOURCE_DIR) /
                                                    "tests/data/documents/samples" /
                                                    (std::to_string(typeCode) + "-full.json"));
    return document.ok() ? *document : nullptr;
}

} // namespace bench_documents
