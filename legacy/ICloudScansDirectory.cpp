/*
 * Decides from cloud metadata which files of a scan list count as downloaded, with the list file's
 * own state deciding first.
 */
#include "legacy/ICloudScansDirectory.h"

namespace legacy {

bool ICloudScansDirectory::resultsContainDownloadedItemAtURL(const std::vector<services::CloudItem>& results,
                                                             const core::files::Path& url) {
    // Stops at the first match, so a later duplicate of the URL has no say; an item whose download
    // state is unknown counts as not downloaded.
    for (const auto& item : results)
        if (item.url == url)
            return item.isDownloaded.value_or(false);
    return false;
}

std::vector<std::string>
ICloudScansDirectory::downloadedNames(const std::vector<services::CloudItem>& results,
                                      const core::files::Path& folder, const core::files::Path& listFile,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> downloaded;
    if (!resultsContainDownloadedItemAtURL(results, listFile))
        return downloaded;
    for (const auto& name : names)
        if (resultsContainDownloadedItemAtURL(results, folder / name))
            downloaded.push_back(name);
    return downloaded;
}

} // namespace legacy
