/*
 * Keeps one open file's status, pending version and observers under its mutex and gives out copies
 * of them. The lock is released before calling the file system or an observer, so that either may
 * come back to this file without deadlock.
 */
#include "platform/services/DropboxFile.h"

#include "platform/services/DropboxFileSystem.h"

namespace services::dropbox {

FileInfo DropboxFile::info() const {
    {
        std::lock_guard lock(m_mutex);
        if (m_pendingInfo)
            return *m_pendingInfo;
    }
    // The weak reference does not keep the file system alive; when it is gone or has no answer,
    // the caller gets size 0 and time 0.
    if (auto fileSystem = m_fileSystem.lock()) {
        auto info = fileSystem->infoOf(m_path);
        if (info)
            return info.value();
    }
    return FileInfo{m_path, false, 0, 0};
}

FileStatus DropboxFile::status() const {
    std::lock_guard lock(m_mutex);
    return m_status;
}

bool DropboxFile::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

void DropboxFile::addObserver(const std::string& tag, Observer observer) {
    std::lock_guard lock(m_mutex);
    m_observers.emplace(tag, std::move(observer));
}

std::size_t DropboxFile::observerCount(const std::string& tag) const {
    std::lock_guard lock(m_mutex);
    return m_observers.count(tag);
}

void DropboxFile::removeObservers(const std::string& tag) {
    std::multimap<std::string, Observer> removed;
    {
        std::lock_guard lock(m_mutex);
        auto [first, last] = m_observers.equal_range(tag);
        while (first != last) {
            // The iterator steps on before its node leaves the map.
            auto node = m_observers.extract(first++);
            removed.insert(std::move(node));
        }
    }
    // The blocks may hold the last references of their owners: let them go outside the lock.
}

void DropboxFile::notify() {
    // Works on a copy, so an observer may add or remove observers here; one removed after the copy
    // can still run once.
    std::vector<Observer> observers;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [tag, observer] : m_observers)
            observers.push_back(observer);
    }
    for (const auto& observer : observers)
        observer();
}

} // namespace services::dropbox
