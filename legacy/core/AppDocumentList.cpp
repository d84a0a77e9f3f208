/*
 * Joins the old document list and the old scan repository, so that a conversion can load, read and
 * delete both through one object. Reads take a snapshot from the document list and wrap its
 * documents together with the shared scan repository. Change notices from the document list arrive
 * here as its delegate and go on to this object's own delegate. Before the store is loaded, reads
 * give empty results and not errors.
 */
#include "legacy/core/AppDocumentList.h"

namespace legacy {

std::shared_ptr<AppDocumentList>
AppDocumentList::create(std::shared_ptr<DocumentList> documentList,
                        std::shared_ptr<DocumentScanRepository> documentScanRepository) {
    auto list = std::shared_ptr<AppDocumentList>(
        new AppDocumentList(std::move(documentList), std::move(documentScanRepository)));
    // Registered here and not in the constructor, where no shared_ptr to this object exists yet.
    list->m_documentList->setDelegate(list);
    return list;
}

std::shared_ptr<AppDocumentList> AppDocumentList::create(const core::files::Path& documentsDirectory,
                                                         const LegacyPasswords& passwords,
                                                         std::shared_ptr<core::Defaults> defaults,
                                                         services::CloudContainer& container) {
    auto controller =
        CoreDataController::create(documentsDirectory, passwords, std::move(defaults), container);
    return create(DocumentList::create(std::move(controller)),
                  DocumentScanRepository::create(documentsDirectory, passwords, container));
}

std::shared_ptr<AppDocumentList> AppDocumentList::create(const core::files::Path& documentsDirectory,
                                                         const LegacyPasswords& passwords,
                                                         std::shared_ptr<core::Defaults> defaults) {
    return create(documentsDirectory, passwords, std::move(defaults), services::CloudContainer::shared());
}

AppDocumentList::AppDocumentList(std::shared_ptr<DocumentList> documentList,
                                 std::shared_ptr<DocumentScanRepository> documentScanRepository)
    : m_documentList(std::move(documentList)), m_documentScanRepository(std::move(documentScanRepository)) {}

// The two loads finish separately: isLoaded() can be true while isFullLoadedWithScans() is still
// false, and the document reads check only the former.
void AppDocumentList::loadTryUseiCloud(bool useICloud, bool removeAll) {
    m_documentList->loadTryUseiCloud(useICloud, removeAll);
    m_documentScanRepository->loadTryUseiCloud(useICloud, removeAll);
}

int AppDocumentList::count() const {
    if (!isLoaded())
        return 0;
    const auto documents = m_documentList->all();
    return documents ? static_cast<int>(documents->size()) : 0;
}

// Takes a new snapshot on each call, so an index checked against an earlier count() can be out of
// range; with 3 documents, index 3 gives null.
std::shared_ptr<AppDocument> AppDocumentList::documentAtIndex(int index) const {
    if (!isLoaded() || index < 0)
        return nullptr;
    auto documents = m_documentList->all();
    if (!documents || static_cast<std::size_t>(index) >= documents->size())
        return nullptr;
    return AppDocument::create(std::move((*documents)[static_cast<std::size_t>(index)]),
                               m_documentScanRepository);
}

core::Result<std::vector<std::shared_ptr<AppDocument>>> AppDocumentList::allDocuments() const {
    std::vector<std::shared_ptr<AppDocument>> wrappers;
    if (!isLoaded())
        return wrappers;
    auto documents = m_documentList->all();
    if (!documents)
        return documents.error();
    wrappers.reserve(documents->size());
    // A document for which no wrapper is made is left out, so the result can be shorter than the
    // snapshot.
    for (auto& document : *documents)
        if (auto wrapper = AppDocument::create(std::move(document), m_documentScanRepository))
            wrappers.push_back(std::move(wrapper));
    return wrappers;
}

// Removal drops the controller's stores and the lines they hold, so ask before removeFromDisk().
std::vector<std::string> AppDocumentList::problems() const {
    return m_documentList->coreDataController()->problems();
}

void AppDocumentList::removeFromDisk(std::function<void(core::Status)> completion) {
    // Both completions come back on the main loop; the second one answers.
    struct Pending {
        int remaining{2};
        core::Status status;
        std::function<void(core::Status)> completion;
    };
    auto pending = std::make_shared<Pending>();
    pending->completion = std::move(completion);
    const auto done = [pending](core::Status status) {
        // With two failures the first is kept: once A is stored, the status is no longer good and
        // a later B is dropped.
        if (!status && pending->status)
            pending->status = status;
        if (--pending->remaining == 0 && pending->completion)
            pending->completion(pending->status);
    };
    m_documentList->removeFromDisk(done);
    m_documentScanRepository->removeAllScansWithCompletion(done);
}

void AppDocumentList::documentListDidChange(DocumentList& /*list*/) {
    std::shared_ptr<AppDocumentListDelegate> delegate;
    {
        // The lock covers only the copy; the delegate is called without it, so it may call
        // setDelegate() without a deadlock.
        const std::lock_guard lock(m_mutex);
        delegate = m_delegate.lock();
    }
    if (delegate)
        delegate->appDocumentListDidChange(*this);
}

void AppDocumentList::setDelegate(std::weak_ptr<AppDocumentListDelegate> delegate) {
    const std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

} // namespace legacy
