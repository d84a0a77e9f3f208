#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace services::dropbox {

// The service's content hash of a file, as its metadata carries it ("content_hash"): the file cut
// into blocks of 4 MiB, each block's SHA-256, and the SHA-256 of those digests one after the other,
// as lower-case hex. Equal hashes mean equal content, so a file can be checked against a local one
// without downloading it.
inline constexpr std::size_t kContentHashBlockSize = 4 * 1024 * 1024;

std::string contentHash(core::ByteView bytes);
// The hash of a regular file read block by block (never whole in memory). A symbolic link is
// refused (ELOOP), and so is anything that is not a regular file (EINVAL).
core::Result<std::string> contentHashOfFile(const std::filesystem::path& file);

} // namespace services::dropbox
