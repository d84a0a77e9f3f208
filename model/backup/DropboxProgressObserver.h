#pragma once

#include "platform/core/Error.h"
#include "platform/services/DropboxFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace model {

// Follows a set of Dropbox files and turns their transfers into one size-weighted progress value.
// Live observers are kept in a process-wide registry until they are disposed of.
class DropboxProgressObserver final : public std::enable_shared_from_this<DropboxProgressObserver> {
public:
    using FilePtr = std::shared_ptr<services::dropbox::DropboxFile>;
    // (progress, the reporting file's error, whether every file has finished its transfer). Runs on
    // the client's transfer thread.
    using Block = std::function<void(float progress, std::optional<core::Error> error, bool complete)>;

    static constexpr const char* kObserverTag = "DropboxProgressObserver";

    static std::shared_ptr<DropboxProgressObserver> newObserver();
    static void disposeObserver(const std::shared_ptr<DropboxProgressObserver>& observer);
    static std::size_t liveObserverCount();

    void addFile(FilePtr file);
    void addFiles(const std::vector<FilePtr>& files);

    // Fixes each file's size and the total, then calls the block whenever one of the files changes.
    void observeWithBlock(Block block);
    // Calls the block once with the present state (a transfer may have ended before observation).
    void reportNow();
    void dispose();

    std::int64_t filesSize() const;
    std::int64_t calculateUploadedSize() const;
    float calculateProgress() const;
    bool allComplete() const;

private:
    DropboxProgressObserver() = default;
    void report(const FilePtr& file);

    mutable std::mutex m_mutex;
    std::vector<FilePtr> m_files;
    std::vector<std::int64_t> m_sizes; // fixed when observation starts, in the order of m_files
    std::int64_t m_filesSize{0};
    Block m_block;
};

} // namespace model
