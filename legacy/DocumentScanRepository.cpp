/*
 * Chooses the directory that holds the old scans and passes document lookups and removal on to it.
 * A load request goes from the caller's thread to the serial queue, where load() stores the chosen
 * directory under m_mutex, and from there to the main run loop, where the delegate is told.
 * Lookups stay on the caller's thread and give an error until a load has stored a directory.
 */
#include "legacy/DocumentScanRepository.h"

#include "legacy/ICloudStore.h"
#include "platform/core/RunLoop.h"

namespace legacy {

std::shared_ptr<DocumentScanRepository> DocumentScanRepository::create(core::files::Path documentsDirectory,
                                                                       LegacyPasswords passwords) {
    // std::make_shared can't reach the private constructor. A shared owner is needed because the
    // queued steps start from weak_from_this().
    return std::shared_ptr<DocumentScanRepository>(
        new DocumentScanRepository(std::move(documentsDirectory), std::move(passwords)));
}

DocumentScanRepository::DocumentScanRepository(core::files::Path documentsDirectory,
                                               LegacyPasswords passwords)
    : m_documentsDirectory(std::move(documentsDirectory)), m_passwords(std::move(passwords)) {}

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
    // Two requests with different choices are both queued, and the first load to finish clears
    // m_loading, so the second sets it and its own choice again.
    m_loading = true;
    m_loaded = false;
    m_tryUsingICloud = useICloud;
    // No container holds old data on this system, so iCloud falls back to the local root.
    std::shared_ptr<ScansDirectory> chosen;
    if (useICloud && ICloudStore::iCloudAvailable())
        chosen = iCloudDirectory();
    else
        chosen = localDirectory();
    std::weak_ptr<DocumentScanRepositoryDelegate> delegate;
    {
        // The directory is chosen before this lock is taken: localDirectory() and
        // iCloudDirectory() lock the same non-recursive mutex and would deadlock inside it.
        const std::lock_guard lock(m_mutex);
        m_scansDirectory = chosen;
        delegate = m_delegate;
    }
    m_loading = false;
    m_loaded = true;
    // Repository and delegate are both held weakly; if either is gone when the main loop gets
    // here, the call is dropped.
    core::RunLoop::main().post([weak = weak_from_this(), delegate] {
        const auto self = weak.lock();
        if (const auto listener = delegate.lock(); self && listener)
            listener->documentScanRepositoryDidChange(*self);
    });
}

core::Result<ScanListing> DocumentScanRepository::fetchScansForDocumentId(std::int64_t documentId) const {
    // A shared copy lets the listing run without the lock and keeps this directory alive even if a
    // load stores another one meanwhile.
    const auto directory = scansDirectory();
    if (!directory)
        return core::Error("DocumentScanRepositoryErrorDomain", 1, "the old scans are not loaded yet");
    return directory->fetchScansForDocumentId(documentId);
}

void DocumentScanRepository::removeAllScansWithCompletion(std::function<void(core::Status)> completion) {
    m_queue.async([weak = weak_from_this(), completion = std::move(completion)]() mutable {
        const auto self = weak.lock();
        // Looked up when the step runs, not when it is queued, so a removal requested right after
        // a load acts on that load's choice.
        const auto directory = self ? self->scansDirectory() : nullptr;
        if (directory)
            directory->removeAllScansWithCompletion(std::move(completion));
        else if (completion)
            core::RunLoop::main().post([completion] { completion(core::success()); });
    });
}

void DocumentScanRepository::setDelegate(std::weak_ptr<DocumentScanRepositoryDelegate> delegate) {
    const std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

std::shared_ptr<LocalScansDirectory> DocumentScanRepository::localDirectory() {
    const std::lock_guard lock(m_mutex);
    if (!m_localDirectory)
        m_localDirectory = std::make_shared<LocalScansDirectory>(m_documentsDirectory, m_passwords);
    return m_localDirectory;
}

std::shared_ptr<ICloudScansDirectory> DocumentScanRepository::iCloudDirectory() {
    const std::lock_guard lock(m_mutex);
    if (!m_iCloudDirectory)
        m_iCloudDirectory = std::make_shared<ICloudScansDirectory>();
    return m_iCloudDirectory;
}

std::shared_ptr<ScansDirectory> DocumentScanRepository::scansDirectory() const {
    const std::lock_guard lock(m_mutex);
    return m_scansDirectory;
}

void DocumentScanRepository::waitForQueue() {
    m_queue.drain();
}

} // namespace legacy
