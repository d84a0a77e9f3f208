#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// File operations of the storage layer, the backups and the template installer, on file URLs
// (paths). All are synchronous on the calling thread and take no lock: callers that work on one
// directory share a serial queue. Failures other than this domain's own come back as the file
// system's error (kPosixErrorDomain, errno) unchanged.
namespace fileManager {

using Path = std::filesystem::path;

// This domain's errors carry no details and no text.
inline constexpr const char* kErrorDomain = "NSFileManagerZTErrorDomain";
inline constexpr long kSourceDirectoryMissing = 0;  // directory copy: no directory at the source
inline constexpr long kDestinationIsAFile = 1;      // directory copy: a file stands at the destination
inline constexpr long kDirectoryToClearMissing = 2; // clearing: no directory to clear

// An item is a file when it exists and is not a directory.
bool fileExistsAtURL(const Path& url);
bool directoryExistsAtURL(const Path& url);
// True for a directory or for nothing.
bool fileNotExistsAtURL(const Path& url);
// True for a file or for nothing.
bool directoryNotExistsAtURL(const Path& url);
// True when an item exists and its kind matches.
bool itemExistsAtURL(const Path& url, bool isDirectory);

// Succeeds at once when the directory exists; else creates it with every missing parent.
core::Status createDirectoryAtURL(const Path& url);
// Succeeds at once when a file exists (its content untouched); else creates the parent directory
// and writes an empty file atomically.
core::Status createFileAtURL(const Path& url);
// Removes the file or the whole directory tree; fails when nothing is there.
core::Status removeItemAtURL(const Path& url);

// The direct entries, hidden ones included, in the file system's listing order.
core::Result<std::vector<std::string>> contentNamesOfDirectoryAtURL(const Path& url);
core::Result<std::vector<Path>> contentURLsOfDirectoryAtURL(const Path& url);
// True when a directory exists and lists no entry (one that cannot be listed counts as empty);
// false when there is no directory.
bool isEmptyDirectoryAtURL(const Path& url);
// Every item at any depth below the directory whose last component is `name`, in the order of a
// depth-first walk; empty when there is none.
std::vector<Path> URLsOfFilesWithName(const std::string& name, const Path& url);

// The hooks of the directory copy, each optional. A hook that answers an error stops the copy with
// that error.
using CopyBeforeBlock = std::function<core::Status(std::size_t count)>;
using CopyDidCopyItemBlock =
    std::function<core::Status(const Path& copiedItem, std::size_t index, std::size_t count)>;
using CopyAfterBlock = std::function<void(std::size_t count)>;
using CopyErrorBlock = std::function<void(const core::Error& error)>;

// Copies the direct entries of one directory into another, each entry whole, in listing order:
//   - no directory at the source: kSourceDirectoryMissing; a file at the destination:
//     kDestinationIsAFile;
//   - the destination is created when missing (an existing one is reused);
//   - a source without entries succeeds without calling any hook;
//   - else the before hook gets the count, each entry is copied (an entry of that name already at
//     the destination fails the copy) and the did-copy-item hook gets its destination, index and
//     the count; the after hook gets the count once all are copied.
// The error that stops the copy is answered and also handed to the error hook. Entries copied
// before a stop stay at the destination.
core::Status copyDirectoryAtURL(const Path& from, const Path& to, const CopyBeforeBlock& beforeBlock,
                                const CopyDidCopyItemBlock& didCopyItemBlock,
                                const CopyAfterBlock& afterBlock, const CopyErrorBlock& errorBlock);
core::Status copyDirectoryAtURL(const Path& from, const Path& to);

// Leaves an existing directory in place and empty: kDirectoryToClearMissing when there is no
// directory; the removal's error when the directory or any of its entries could not be removed
// (whatever was removed stays removed); else the result of creating it again.
core::Status clearDirectoryWithURL(const Path& url);

} // namespace fileManager

namespace application {

// The application's documents directory: the program's data directory (core::paths), created on
// demand.
std::filesystem::path applicationDocumentsDirectoryURL();

} // namespace application

namespace urls {

// The URL with each component appended in order; a component's leading "/" does not make it
// absolute (it is appended all the same). An empty list gives an equal URL.
std::filesystem::path URLByAppendingPathComponents(const std::filesystem::path& url,
                                                   const std::vector<std::string>& components);

} // namespace urls

// The file-system path of the URL with the components appended in order.
std::string PathByAppendingPathComponents(const std::filesystem::path& url,
                                          std::initializer_list<std::string_view> components);
