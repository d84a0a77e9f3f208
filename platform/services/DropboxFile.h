#pragma once

#include "platform/services/DropboxFileInfo.h"
#include "platform/services/DropboxPath.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace services::dropbox {

class DropboxFileSystem;

// An open file. Its observers run on the transfer thread whenever its status changes.
class DropboxFile final : public std::enable_shared_from_this<DropboxFile> {
public:
    using Observer = std::function<void()>;

    const DropboxPath& path() const { return m_path; }
    FileInfo info() const;
    FileStatus status() const;
    bool isOpen() const;

    // Under a tag; adding under a tag in use adds one more observer there. Any thread.
    void addObserver(const std::string& tag, Observer observer);
    void removeObservers(const std::string& tag);
    // How many observers stand under the tag (tests wait for a follower to be in place).
    std::size_t observerCount(const std::string& tag) const;

private:
    friend class DropboxFileSystem;
    DropboxFile(std::weak_ptr<DropboxFileSystem> fileSystem, DropboxPath path)
        : m_fileSystem(std::move(fileSystem)), m_path(std::move(path)) {}
    void notify();

    std::weak_ptr<DropboxFileSystem> m_fileSystem;
    const DropboxPath m_path;
    mutable std::mutex m_mutex;
    FileStatus m_status;
    std::optional<FileInfo> m_pendingInfo; // the version being uploaded
    bool m_open{true};
    std::multimap<std::string, Observer> m_observers;
};

} // namespace services::dropbox
