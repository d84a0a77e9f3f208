#pragma once

#include "legacy/core/LegacyPasswords.h"
#include "legacy/core/ScansDirectory.h"
#include "platform/services/CloudContainer.h"

#include <memory>
#include <mutex>
#include <vector>

namespace legacy {

class ICloudScansDirectory;

class ICloudScansDirectoryDelegate {
public:
    virtual ~ICloudScansDirectoryDelegate() = default;
    // Main thread: the query gathered or updated; `results` are its ".sca" items.
    virtual void iCloudScansDirectoryDidChange(ICloudScansDirectory& directory,
                                               const std::vector<services::CloudItem>& results) = 0;
};

// The old scans in the cloud container: "DorvellaScans" at the container's top. A metadata query
// over the container's ".sca" items (list files and scan files) tells which of them are on this
// device; only those are read. The query runs between start() and stop(), both on the main thread.
//
// A document's scans: none when its list is not in the container; when the list or some of the
// scans it names are still in the cloud, the listing leaves them out and says so in its problems,
// so the conversion counts them as not come over. A container that has gone away is an error.
class ICloudScansDirectory final : public ScansDirectory,
                                   public std::enable_shared_from_this<ICloudScansDirectory> {
public:
    static constexpr const char* kRootName = "DorvellaScans";
    static constexpr const char* kScanExtension = "sca";

    ICloudScansDirectory(services::CloudContainer& container, const LegacyPasswords& passwords);
    ~ICloudScansDirectory() override;

    // nullopt while the container has no identity.
    std::optional<core::files::Path> rootURL() const override;

    // Main thread. Observes the query's gathering and updates (from any query, as the platform
    // posts them) and starts the query; stop() undoes both.
    void start();
    void stop();
    bool isStarted() const;

    void setDelegate(std::weak_ptr<ICloudScansDirectoryDelegate> delegate);
    // The query's current ".sca" items.
    std::vector<services::CloudItem> results() const;
    services::CloudContainer& container() const { return m_container; }

    // At the first result whose URL is `url`: whether it is downloaded; no such result: no.
    static bool resultsContainDownloadedItemAtURL(const std::vector<services::CloudItem>& results,
                                                  const core::files::Path& url);
    // The names of the list whose files are downloaded, in list order; none at all when the list
    // file itself is not downloaded.
    static std::vector<std::string> downloadedNames(const std::vector<services::CloudItem>& results,
                                                    const core::files::Path& folder,
                                                    const core::files::Path& listFile,
                                                    const std::vector<std::string>& names);
    // Whether a result has this URL at all (downloaded or not).
    static bool resultsContainItemAtURL(const std::vector<services::CloudItem>& results,
                                        const core::files::Path& url);

protected:
    core::Result<ScanListing> fetchScansWithRootURL(const core::files::Path& folder,
                                                    const core::files::Path& listFile) const override;
    core::Result<ScanListing> fetchWithoutRoot() const override;

private:
    void processQueryResults();
    static std::vector<services::CloudItem> scaItems(std::vector<services::CloudItem> items);

    services::CloudContainer& m_container;
    const std::shared_ptr<services::MetadataQuery> m_query;
    mutable std::mutex m_mutex;
    std::weak_ptr<ICloudScansDirectoryDelegate> m_delegate;
    bool m_started{false};
};

} // namespace legacy
