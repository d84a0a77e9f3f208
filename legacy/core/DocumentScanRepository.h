#pragma once

#include "legacy/core/ICloudScansDirectory.h"
#include "legacy/core/LegacyPasswords.h"
#include "legacy/core/LocalScansDirectory.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/services/CloudContainer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace legacy {

class DocumentScanRepository;

class DocumentScanRepositoryDelegate {
public:
    virtual ~DocumentScanRepositoryDelegate() = default;
    // On the main run loop, once the chosen root is ready.
    virtual void documentScanRepositoryDidChange(DocumentScanRepository& repository) = 0;
};

// The one entry to the old scans for the conversion. The load chooses the root once, on the
// repository's queue: iCloud when asked for and the cloud container is there, else the local
// "Scans" folder of the documents directory.
//
// With iCloud, the container's query is started on the main thread; every ".sca" item not on the
// device is asked for once, and the repository counts as loaded when the query has gathered and
// every item is downloaded, or kDownloadWait seconds after the first results, whichever comes
// first: what is still in the cloud then is left out of the listings and counted as not come over.
// A document that has no list in the container is read from the local root, where the older
// release kept the scans made while iCloud was off; so the removal takes both roots.
class DocumentScanRepository final : public ICloudScansDirectoryDelegate,
                                     public std::enable_shared_from_this<DocumentScanRepository> {
public:
    static constexpr double kDownloadWait = 60.0;

    static std::shared_ptr<DocumentScanRepository> create(core::files::Path documentsDirectory,
                                                          LegacyPasswords passwords,
                                                          services::CloudContainer& container);
    // Over the program's container.
    static std::shared_ptr<DocumentScanRepository> create(core::files::Path documentsDirectory,
                                                          LegacyPasswords passwords);
    ~DocumentScanRepository() override;
    DocumentScanRepository(const DocumentScanRepository&) = delete;
    DocumentScanRepository& operator=(const DocumentScanRepository&) = delete;

    // Puts the load on the queue and returns; ignored while a load with the same choice runs.
    // `removeAll` is accepted for the callers' sake and, as in the older release's callers, unused.
    void loadTryUseiCloud(bool useICloud, bool removeAll = false);

    // The scans of a document, on the caller's thread; an error before the load chose a root, and
    // when the chosen container has gone away.
    core::Result<ScanListing> fetchScansForDocumentId(std::int64_t documentId) const;

    // Removes the roots read from (the local one; with iCloud, the iCloud one too) after the steps
    // queued before; returns at once. The completion runs on the main run loop with the first
    // failure; before a load there is nothing to remove (success).
    void removeAllScansWithCompletion(std::function<void(core::Status)> completion);

    bool loading() const { return m_loading.load(); }
    bool loaded() const { return m_loaded.load(); }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    bool tryUsingICloud() const { return m_tryUsingICloud.load(); }

    void setDelegate(std::weak_ptr<DocumentScanRepositoryDelegate> delegate);

    std::shared_ptr<LocalScansDirectory> localDirectory();
    std::shared_ptr<ICloudScansDirectory> iCloudDirectory();
    // The chosen directory; null before the load.
    std::shared_ptr<ScansDirectory> scansDirectory() const;

    // Main thread: the query's results (download requests, then the loaded decision).
    void iCloudScansDirectoryDidChange(ICloudScansDirectory& directory,
                                       const std::vector<services::CloudItem>& results) override;

    // The bound of the wait for downloads (tests shorten it).
    void setDownloadWaitForTesting(double seconds) { m_downloadWaitSeconds = seconds; }

    // Waits until every step queued so far has run (tests, and the conversion before it reads).
    void waitForQueue();

private:
    DocumentScanRepository(core::files::Path documentsDirectory, LegacyPasswords passwords,
                           services::CloudContainer& container);
    void load(bool useICloud);
    void becomeLoaded();
    std::shared_ptr<LocalScansDirectory> makeLocalDirectory() const;

    const core::files::Path m_documentsDirectory;
    const LegacyPasswords m_passwords;
    services::CloudContainer& m_container;
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<LocalScansDirectory> m_localDirectory;
    std::shared_ptr<ICloudScansDirectory> m_iCloudDirectory;
    std::shared_ptr<ScansDirectory> m_scansDirectory;
    std::weak_ptr<DocumentScanRepositoryDelegate> m_delegate;
    // Main thread only: the downloads asked for, and the bound of the wait for them.
    std::set<std::string> m_requestedDownloads;
    std::shared_ptr<core::Timer> m_downloadWait;
    double m_downloadWaitSeconds{kDownloadWait};
    std::atomic<bool> m_loading{false};
    std::atomic<bool> m_loaded{false};
    std::atomic<bool> m_tryUsingICloud{false};
    // Last, so it is joined before the members its steps use are gone.
    core::SerialQueue m_queue{"dorvella.legacy.DocumentScanRepository"};
};

} // namespace legacy
