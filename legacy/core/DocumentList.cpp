/*
 * Caches the controller's documents and passes its change notices on to a delegate. The cache is
 * filled by the first successful read or by a notice, and the mutex guards both it and the
 * delegate pointer. Fetches and delegate calls run with the mutex released.
 */
#include "legacy/core/DocumentList.h"

namespace legacy {

std::shared_ptr<DocumentList> DocumentList::create(std::shared_ptr<CoreDataController> controller) {
    auto list = std::shared_ptr<DocumentList>(new DocumentList(std::move(controller)));
    // Registered here and not in the constructor, since no shared_ptr to the list exists until
    // construction has finished.
    list->m_controller->setDelegate(list);
    return list;
}

DocumentList::DocumentList(std::shared_ptr<CoreDataController> controller)
    : m_controller(std::move(controller)) {}

void DocumentList::loadTryUseiCloud(bool useICloud, bool removeAll) {
    m_controller->loadPersistentStoresTryUseiCloud(useICloud, removeAll);
}

core::Result<std::vector<Document>> DocumentList::all() {
    {
        // This scope ends the lock before the fetch, so other threads are not held up while the
        // store is read.
        const std::lock_guard lock(m_mutex);
        if (m_documents)
            return *m_documents;
    }
    auto fetched = m_controller->fetch();
    if (!fetched)
        return fetched.error();
    const std::lock_guard lock(m_mutex);
    // A refill that came in meanwhile is as new as this fetch; keep one of them.
    if (!m_documents)
        m_documents = std::move(*fetched);
    return *m_documents;
}

core::Status DocumentList::fetchAllDocuments() {
    // On failure the function returns before touching m_documents, so the previous list stays
    // readable.
    auto fetched = m_controller->fetch();
    if (!fetched)
        return fetched.error();
    const std::lock_guard lock(m_mutex);
    m_documents = std::move(*fetched);
    return core::success();
}

void DocumentList::removeFromDisk(std::function<void(core::Status)> completion) {
    m_controller->removeFromDisk(std::move(completion));
    const std::lock_guard lock(m_mutex);
    // An empty vector, not nullopt: all() then returns no documents instead of fetching again.
    m_documents = std::vector<Document>();
}

void DocumentList::coreDataControllerStoreDidChange(CoreDataController& /*controller*/) {
    // A store that cannot be read leaves the list as it was; all() reports the error.
    (void)fetchAllDocuments();
    // The delegate is called after the lock is released, because it may well call all(), which
    // takes the same non-recursive mutex and would deadlock.
    std::shared_ptr<DocumentListDelegate> delegate;
    {
        const std::lock_guard lock(m_mutex);
        delegate = m_delegate.lock();
    }
    if (delegate)
        delegate->documentListDidChange(*this);
}

void DocumentList::setDelegate(std::weak_ptr<DocumentListDelegate> delegate) {
    const std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

} // namespace legacy
