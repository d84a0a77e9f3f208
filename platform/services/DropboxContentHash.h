#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace services::dropbox {

// The service's content hash of a file, as its metadata carries it ("content_hash"): the file cut
// into blocks of 4 MiB, each block's SHA-256, and the SHA-256 of those digests one after the other,
// as lower-case hex. Equal hashes mean equal content, so a file can be checked against a local one
// without downloading it.
inline constexpr std::size_t kContentHashBlockSize = 4 * 1024 * 1024;

std::string contentHash(core::ByteView bytes);
// The hash of a regular file read block by block (never whole in memory). A symbolic link is
// refused (ELOOP), and so is a folder (EISDIR) or anything else that is not a regular file (EINVAL). A file
// larger than `limit` is refused by its size before a byte of it is read (EFBIG), and one that grows past it
// while read stops there. `cancelled` is asked before each block; when it says yes the hashing
// stops (ECANCELED): a large file must not hold up a quit.
core::Result<std::string> contentHashOfFile(const std::filesystem::path& file,
                                            std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(),
                                            const std::function<bool()>& cancelled = {});
// The same for the entry `name` of a folder opened already (core::files::OpenFolder).
core::Result<std::string> contentHashOfFile(const core::files::OpenFolder& folder, std::string_view name,
                                            std::uint64_t limit, const std::function<bool()>& cancelled);

} // namespace services::dropbox
