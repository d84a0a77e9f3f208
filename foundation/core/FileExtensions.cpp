/*
 * Wraps the platform's file calls with checks on what stands at a path, and adds a directory copy
 * with hooks, a clearing operation and helpers that join path components. The existence questions
 * all end in itemExistsAtURL, and the creating, copying and clearing functions ask them before
 * they touch the disk. Failures are returned as a status or result; in the directory copy each one
 * passes through stop, so the error hook and the caller get the same error.
 */
#include "foundation/core/FileExtensions.h"

#include "platform/core/Files.h"
#include "platform/core/Paths.h"

namespace fileManager {
namespace files = core::files;

namespace {

core::Error domainError(long code) {
    return core::Error(kErrorDomain, code);
}

// Fails the copy: the error hook hears of it, the caller gets it.
core::Status stop(const core::Error& error, const CopyErrorBlock& errorBlock) {
    // The hooks are optional, and calling an empty std::function would throw.
    if (errorBlock)
        errorBlock(error);
    return error;
}

} // namespace

bool itemExistsAtURL(const Path& url, bool isDirectory) {
    // Links are followed: one that leads nowhere is neither a file nor a directory.
    return isDirectory ? files::isDirectory(url) : files::isFile(url);
}

bool fileExistsAtURL(const Path& url) {
    return itemExistsAtURL(url, false);
}

bool directoryExistsAtURL(const Path& url) {
    return itemExistsAtURL(url, true);
}

bool fileNotExistsAtURL(const Path& url) {
    return !fileExistsAtURL(url);
}

bool directoryNotExistsAtURL(const Path& url) {
    return !directoryExistsAtURL(url);
}

core::Status createDirectoryAtURL(const Path& url) {
    if (directoryExistsAtURL(url))
        return core::success();
    return files::createDirectories(url);
}

core::Status createFileAtURL(const Path& url) {
    if (fileExistsAtURL(url))
        return core::success();
    // The parent comes first because the write needs a directory to put the file in; its failure
    // is returned before any file is written.
    if (auto parent = createDirectoryAtURL(url.parent_path()); !parent)
        return parent;
    return files::writeFileAtomically(url, std::string_view());
}

core::Status removeItemAtURL(const Path& url) {
    return files::removeAll(url);
}

core::Result<std::vector<std::string>> contentNamesOfDirectoryAtURL(const Path& url) {
    return files::listNames(url);
}

core::Result<std::vector<Path>> contentURLsOfDirectoryAtURL(const Path& url) {
    auto names = files::listNames(url);
    if (!names)
        return names.error();
    std::vector<Path> urls;
    urls.reserve(names->size());
    for (const auto& name : *names)
        urls.push_back(url / name);
    return urls;
}

bool isEmptyDirectoryAtURL(const Path& url) {
    // A listing that fails counts as empty below, so a missing directory has to be ruled out
    // first.
    if (!directoryExistsAtURL(url))
        return false;
    auto names = files::listNames(url);
    return !names || names->empty();
}

std::vector<Path> URLsOfFilesWithName(const std::string& name, const Path& url) {
    return files::findByName(url, name);
}

core::Status copyDirectoryAtURL(const Path& from, const Path& to, const CopyBeforeBlock& beforeBlock,
                                const CopyDidCopyItemBlock& didCopyItemBlock,
                                const CopyAfterBlock& afterBlock, const CopyErrorBlock& errorBlock) {
    // Both kinds are checked before anything is created, so a missing source leaves no new
    // directory at the destination.
    if (!directoryExistsAtURL(from))
        return stop(domainError(kSourceDirectoryMissing), errorBlock);
    if (fileExistsAtURL(to))
        return stop(domainError(kDestinationIsAFile), errorBlock);
    // Created before the source is listed, so copying an empty directory still leaves a directory
    // at the destination.
    if (auto created = createDirectoryAtURL(to); !created)
        return stop(created.error(), errorBlock);
    auto names = files::listNames(from);
    if (!names)
        return stop(names.error(), errorBlock);
    // The names are taken once. Entries that appear in the source during the copy are not copied,
    // and the count given to the hooks stays the same throughout.
    const std::size_t count = names->size();
    if (count == 0)
        return core::success();
    if (beforeBlock) {
        // A refusal here comes before the first entry is copied, but the destination directory
        // already exists by then and is left in place.
        if (auto ready = beforeBlock(count); !ready)
            return stop(ready.error(), errorBlock);
    }
    for (std::size_t index = 0; index < count; ++index) {
        const Path destination = to / (*names)[index];
        if (auto copied = files::copy(from / (*names)[index], destination); !copied)
            return stop(copied.error(), errorBlock);
        if (didCopyItemBlock) {
            // The hook runs after its entry is copied, so refusing does not undo that entry: with
            // three entries, an error at index 1 leaves two copied and the third untouched, and
            // the after hook is not called.
            if (auto accepted = didCopyItemBlock(destination, index, count); !accepted)
                return stop(accepted.error(), errorBlock);
        }
    }
    if (afterBlock)
        afterBlock(count);
    return core::success();
}

core::Status copyDirectoryAtURL(const Path& from, const Path& to) {
    // The null arguments become empty hooks, which the longer overload skips.
    return copyDirectoryAtURL(from, to, nullptr, nullptr, nullptr, nullptr);
}

core::Status clearDirectoryWithURL(const Path& url) {
    if (!directoryExistsAtURL(url))
        return domainError(kDirectoryToClearMissing);
    // A removal that failed half-way is a failure, never success: stale entries would otherwise go
    // into a backup archive or a restore.
    if (auto removed = removeItemAtURL(url); !removed)
        return removed;
    return createDirectoryAtURL(url);
}

} // namespace fileManager

namespace application {

std::filesystem::path applicationDocumentsDirectoryURL() {
    return core::paths::dataDirectory();
}

} // namespace application

namespace urls {

std::filesystem::path URLByAppendingPathComponents(const std::filesystem::path& url,
                                                   const std::vector<std::string>& components) {
    std::filesystem::path result = url;
    for (const auto& component : components) {
        std::string_view relative(component);
        // Appending an absolute path would discard everything before it: "/data" with "/a" would
        // give "/a". With the slashes stripped it gives "/data/a". A component of slashes alone
        // becomes empty and merely leaves a trailing separator.
        while (!relative.empty() && relative.front() == '/')
            relative.remove_prefix(1);
        result /= std::filesystem::path(relative);
    }
    return result;
}

} // namespace urls

std::string PathByAppendingPathComponents(const std::filesystem::path& url,
                                          std::initializer_list<std::string_view> components) {
    // The views are copied into strings because the function called takes a vector of strings.
    return urls::URLByAppendingPathComponents(url,
                                              std::vector<std::string>(components.begin(), components.end()))
        .string();
}
