// The file system's hooks for tests: transfers stepped by hand, injected failures.
#include "platform/services/DropboxFileSystem.h"

namespace services::dropbox {

// The mode and the signal change under one lock. Without updateSignalLocked() the transfer thread
// would not learn that queued work has become its own to run, or has stopped being so.
void DropboxFileSystem::setManualTransfers(bool manual) {
    std::lock_guard lock(m_mutex);
    m_manual = manual;
    updateSignalLocked();
}

std::size_t DropboxFileSystem::stepTransfers(std::size_t chunks) {
    std::size_t moved = 0;
    // The count is tested before runChunk(), so a step of zero chunks moves nothing.
    while (moved < chunks && runChunk())
        ++moved;
    return moved;
}

void DropboxFileSystem::finishTransfers() {
    while (runChunk()) {
    }
}

void DropboxFileSystem::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    // An empty queue alone does not prove idleness: a chunk is copied, and its observers told,
    // outside the lock, which m_running and m_reporting account for.
    m_changed.wait(lock, [&] { return m_transfers.empty() && !m_running && m_reporting == 0; });
}

void DropboxFileSystem::setChunkSize(std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    // Zero is raised to one byte.
    m_chunkSize = std::max<std::size_t>(bytes, 1);
}

void DropboxFileSystem::injectFailure(Operation operation, std::optional<DropboxPath> path,
                                      core::Error error) {
    std::lock_guard lock(m_mutex);
    m_injected.emplace_back(operation, std::move(path), std::move(error));
}

void DropboxFileSystem::markNotCachedForTesting(const DropboxPath& path) {
    std::lock_guard lock(m_mutex);
    m_notCached.insert(path);
}

std::size_t DropboxFileSystem::pendingTransfers() const {
    std::lock_guard lock(m_mutex);
    return m_transfers.size();
}

} // namespace services::dropbox
