#pragma once

#include "legacy/core/LegacyPasswords.h"
#include "legacy/core/ScansDirectory.h"

namespace legacy {

// The old scans in the documents directory (the data directory here): the folder "Scans".
class LocalScansDirectory final : public ScansDirectory {
public:
    static constexpr const char* kRootName = "Scans";

    LocalScansDirectory(core::files::Path documentsDirectory, const LegacyPasswords& passwords);

    std::optional<core::files::Path> rootURL() const override { return m_root; }

protected:
    core::Result<ScanListing> fetchScansWithRootURL(const core::files::Path& folder,
                                                    const core::files::Path& listFile) const override;

private:
    const core::files::Path m_root;
};

} // namespace legacy
