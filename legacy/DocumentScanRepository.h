#pragma once

#include "legacy/ICloudScansDirectory.h"
#include "legacy/LegacyPasswords.h"
#include "legacy/LocalScansDirectory.h"
#include "platform/core/Queues.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace legacy {

class DocumentScanRepository;

class DocumentScanRepositoryDelegate {
public:
    virtual ~DocumentScanRepositoryDelegate() = default;
    // On the main run loop, once the chosen root is ready.
    virtual void documentScanRepositoryDidChange(DocumentScanRepository& repository) = 0;
};

// The one entry to the old scans for the conversion. The load chooses the root once, on the
// repository's queue: iCloud when asked for and a container for the old data exists (never on
// this system), else the local "Scans" folder of the documents directory.
class DocumentScanRepository final : public std::enable_shared_from_this<DocumentScanRepository> {
public:
    static std::shared_ptr<DocumentScanRepository> create(core::files::Path documentsDirectory,
                                                          LegacyPasswords passwords);
    DocumentScanRepository(const DocumentScanRepository&) = delete;
    DocumentScanRepository& operator=(const DocumentScanRepository&) = delete;

    // Puts the load on the queue and returns; ignored while a load with the same choice runs.
    // `removeAll` is accepted for the callers' sake and, as in the older release's callers, unused.
    void loadTryUseiCloud(bool useICloud, bool removeAll = false);

    // The scans of a document, on the caller's thread; an error before the load chose a root.
    core::Result<ScanListing> fetchScansForDocumentId(std::int64_t documentId) const;

    // Removes the chosen root (and only it) after the steps queued before; returns at once. The
    // completion runs on the main run loop; before a load there is nothing to remove (success).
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

    // Waits until every step queued so far has run (tests, and the conversion before it reads).
    void waitForQueue();

private:
    DocumentScanRepository(core::files::Path documentsDirectory, LegacyPasswords passwords);
    void load(bool useICloud);

    const core::files::Path m_documentsDirectory;
    const LegacyPasswords m_passwords;
    mutable std::mutex m_mutex;
    std::shared_ptr<LocalScansDirectory> m_localDirectory;
    std::shared_ptr<ICloudScansDirectory> m_iCloudDirectory;
    std::shared_ptr<ScansDirectory> m_scansDirectory;
    std::weak_ptr<DocumentScanRepositoryDelegate> m_delegate;
    std::atomic<bool> m_loading{false};
    std::atomic<bool> m_loaded{false};
    std::atomic<bool> m_tryUsingICloud{false};
    // Last, so it is joined before the members its steps use are gone.
    core::SerialQueue m_queue{"dorvella.legacy.DocumentScanRepository"};
};

} // namespace legacy
