#pragma once

#include "legacy/ScansDirectory.h"
#include "platform/services/CloudContainer.h"

#include <vector>

namespace legacy {

// The old scans in the iCloud container ("DorvellaScans"). The old data never reaches this
// system's container, so there is no root and no query here: fetching gives no scans. The rule
// by which the older release took only downloaded items is kept as pure functions over metadata
// results, so it stays tested and ready.
class ICloudScansDirectory final : public ScansDirectory {
public:
    static constexpr const char* kRootName = "DorvellaScans";

    ICloudScansDirectory() : ScansDirectory(std::nullopt) {}

    std::optional<core::files::Path> rootURL() const override { return std::nullopt; }

    // At the first result whose URL is `url`: whether it is downloaded; no such result: no.
    static bool resultsContainDownloadedItemAtURL(const std::vector<services::CloudItem>& results,
                                                  const core::files::Path& url);
    // The names of the list whose files are downloaded, in list order; none at all when the list
    // file itself is not downloaded.
    static std::vector<std::string> downloadedNames(const std::vector<services::CloudItem>& results,
                                                    const core::files::Path& folder,
                                                    const core::files::Path& listFile,
                                                    const std::vector<std::string>& names);

protected:
    core::Result<ScanListing> fetchScansWithRootURL(const core::files::Path&,
                                                    const core::files::Path&) const override {
        return ScanListing{};
    }
};

} // namespace legacy
