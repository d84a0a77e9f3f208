/*
 * Chooses the folder the old scans are read from, reads one document's scans out of it, and has
 * the roots removed when asked. A load runs on the serial queue and stores its choice in
 * m_scansDirectory; the local root counts as loaded right away, the iCloud one once its query's
 * results have been handled on the main run loop. Reads run on the caller's thread. The mutex
 * guards the directory pointers and the delegate, atomics carry the state flags, and queued or
 * timed steps hold the repository weakly. A load has to have run before a read can succeed.
 */
#include "legacy/core/DocumentScanRepository.h"

#include "legacy/core/ICloudStore.h"

namespace legacy {

std::shared_ptr<DocumentScanRepository> DocumentScanRepository::create(core::files::Path documentsDirectory,
                                                                       LegacyPasswords passwords,
                                                                       services::CloudContainer& container) {
    // The constructor is private, so make_shared cannot reach it. The object must be owned by a
    // shared_ptr, as weak_from_this gives an empty pointer otherwise and the queued steps would do
    // nothing.
    return std::shared_ptr<DocumentScanRepository>(
        new DocumentScanRepository(std::move(documentsDirectory), std::move(passwords), container));
}

std::shared_ptr<DocumentScanRepository> DocumentScanRepository::create(core::files::Path documentsDirectory,
                                                                       LegacyPasswords passwords) {
    return create(std::move(documentsDirectory), std::move(passwords), services::CloudContainer::shared());
}

DocumentScanRepository::DocumentScanRepository(core::files::Path documentsDirectory,
                                               LegacyPasswords passwords, services::CloudContainer& container)
    : m_documentsDirectory(std::move(documentsDirectory)), m_passwords(std::move(passwords)),
      m_container(container) {}

DocumentScanRepository::~DocumentScanRepository() {
    m_queue.drain();
    if (m_downloadWait)
        m_downloadWait->invalidate();
}

// Only a repeat of the running choice is dropped. Asked for true, true and then false while the
// first still runs, the queue gets two loads, and the later one leaves the local root chosen.
void DocumentScanRepository::loadTryUseiCloud(bool useICloud, bool /*removeAll*/) {
    if (m_loading && m_tryUsingICloud == useICloud)
        return;
    // Marked here, not only on the queue, so a second request right after is seen as a repeat.
    m_loading = true;
    m_tryUsingICloud = useICloud;
    m_queue.async([weak = weak_from_this(), useICloud] {
        if (const auto self = weak.lock())
            self->load(useICloud);
    });
}

void DocumentScanRepository::load(bool useICloud) {
    m_loading = true;
    m_loaded = false;
    m_tryUsingICloud = useICloud;
    if (useICloud && ICloudStore::iCloudAvailable(m_container)) {
        const auto directory = iCloudDirectory();
        // The delegate is in place before the query is started, so the first results have
        // somewhere to go.
        directory->setDelegate(weak_from_this());
        {
            const std::lock_guard lock(m_mutex);
            m_scansDirectory = directory;
        }
        // Loaded once the query has answered (iCloudScansDirectoryDidChange).
        core::RunLoop::main().post([directory] { directory->start(); });
        m_loading = false;
        return;
    }
    // Fetched before the lock is taken: localDirectory locks m_mutex itself, and std::mutex is not
    // recursive.
    const auto directory = localDirectory();
    {
        const std::lock_guard lock(m_mutex);
        m_scansDirectory = directory;
    }
    m_loading = false;
    becomeLoaded();
}

void DocumentScanRepository::becomeLoaded() {
    // The exchange lets one caller through per load, so the timer and a late query result cannot
    // both notify the delegate.
    if (m_loaded.exchange(true))
        return;
    std::weak_ptr<DocumentScanRepositoryDelegate> delegate;
    {
        const std::lock_guard lock(m_mutex);
        delegate = m_delegate;
    }
    core::RunLoop::main().post([weak = weak_from_this(), delegate] {
        const auto self = weak.lock();
        if (const auto listener = delegate.lock(); self && listener)
            listener->documentScanRepositoryDidChange(*self);
    });
}

void DocumentScanRepository::iCloudScansDirectoryDidChange(ICloudScansDirectory& directory,
                                                           const std::vector<services::CloudItem>& results) {
    bool waiting = false;
    for (const auto& item : results) {
        // An item whose state is unknown counts as not downloaded. With three items, one of them
        // on the device, two downloads are requested and the wait begins; the next results with
        // the same two outstanding request nothing more.
        if (item.isDownloaded.value_or(false))
            continue;
        waiting = true;
        // Asked once; the container goes on by itself (errors ignored, as the wait is bounded).
        if (m_requestedDownloads.insert(item.url.string()).second)
            (void)directory.container().startDownloadingUbiquitousItem(item.url);
    }
    if (!waiting) {
        if (m_downloadWait)
            m_downloadWait->invalidate();
        becomeLoaded();
        return;
    }
    if (!m_downloadWait && !m_loaded)
        m_downloadWait = core::RunLoop::main().scheduleTimer(m_downloadWaitSeconds, false,
                                                             [weak = weak_from_this()](core::Timer&) {
                                                                 if (const auto self = weak.lock())
                                                                     self->becomeLoaded();
                                                             });
}

core::Result<ScanListing> DocumentScanRepository::fetchScansForDocumentId(std::int64_t documentId) const {
    std::shared_ptr<ScansDirectory> directory;
    std::shared_ptr<LocalScansDirectory> local;
    {
        const std::lock_guard lock(m_mutex);
        directory = m_scansDirectory;
        local = m_localDirectory;
    }
    if (!directory)
        return core::Error("DocumentScanRepositoryErrorDomain", 1, "the old scans are not loaded yet");
    auto listing = directory->fetchScansForDocumentId(documentId);
    // The local root is tried only after an iCloud listing that succeeded with neither scans nor
    // problems. An error or a problem is returned as it is, so that it reaches the caller instead
    // of being hidden by local scans.
    if (directory == local || !listing || !listing->scans.empty() || !listing->problems.empty())
        return listing;
    // Nothing of this document in the container: the scans it had while iCloud was off.
    return makeLocalDirectory()->fetchScansForDocumentId(documentId);
}

void DocumentScanRepository::removeAllScansWithCompletion(std::function<void(core::Status)> completion) {
    m_queue.async([weak = weak_from_this(), completion = std::move(completion)]() mutable {
        const auto self = weak.lock();
        const auto directory = self ? self->scansDirectory() : nullptr;
        if (!directory) {
            if (completion)
                core::RunLoop::main().post([completion] { completion(core::success()); });
            return;
        }
        const auto local = self->localDirectory();
        if (directory == local) {
            local->removeAllScansWithCompletion(std::move(completion));
            return;
        }
        // Both roots; the completions come back on the main loop, the second one answers.
        struct Pending {
            int remaining{2};
            core::Status status;
            std::function<void(core::Status)> completion;
        };
        auto pending = std::make_shared<Pending>();
        pending->completion = std::move(completion);
        const auto done = [pending](core::Status status) {
            // The first failure is kept: an error followed by a success still ends as the error.
            // The counter stands at 2 before either removal is begun, so an early answer cannot
            // finish the pair alone.
            if (!status && pending->status)
                pending->status = status;
            if (--pending->remaining == 0 && pending->completion)
                pending->completion(pending->status);
        };
        directory->removeAllScansWithCompletion(done);
        local->removeAllScansWithCompletion(done);
    });
}

void DocumentScanRepository::setDelegate(std::weak_ptr<DocumentScanRepositoryDelegate> delegate) {
    const std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

std::shared_ptr<LocalScansDirectory> DocumentScanRepository::localDirectory() {
    return makeLocalDirectory();
}

std::shared_ptr<LocalScansDirectory> DocumentScanRepository::makeLocalDirectory() const {
    // Made on first use and then kept, also from const reads. There must be one instance, as reads
    // and removals compare pointers to tell whether the chosen root is the local one.
    const std::lock_guard lock(m_mutex);
    if (!m_localDirectory)
        m_localDirectory = std::make_shared<LocalScansDirectory>(m_documentsDirectory, m_passwords);
    return m_localDirectory;
}

std::shared_ptr<ICloudScansDirectory> DocumentScanRepository::iCloudDirectory() {
    const std::lock_guard lock(m_mutex);
    if (!m_iCloudDirectory)
        m_iCloudDirectory = std::make_shared<ICloudScansDirectory>(m_container, m_passwords);
    return m_iCloudDirectory;
}

std::shared_ptr<ScansDirectory> DocumentScanRepository::scansDirectory() const {
    const std::lock_guard lock(m_mutex);
    return m_scansDirectory;
}

// Waits for the queue alone: the start of the iCloud query and the delegate's call are posted to
// the main run loop and may still be pending on return.
void DocumentScanRepository::waitForQueue() {
    m_queue.drain();
}

} // namespace legacy
