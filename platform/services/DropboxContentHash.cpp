/*
 * Hashes content in blocks of kContentHashBlockSize: each block gets a SHA-256 digest, and the
 * digests joined in order are hashed once more into 64 hex digits. Bytes in memory go through
 * contentHash; for a file, the path overload opens the parent folder and hands over to the folder
 * overload, which does the reading. Both ways must cut at the same offsets, or equal content would
 * give different hashes.
 */
#include "platform/services/DropboxContentHash.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/Files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <openssl/evp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace services::dropbox {

namespace {

using Digest = std::array<std::uint8_t, 32>;

Digest sha256(const std::uint8_t* data, std::size_t size) {
    Digest digest{};
    unsigned int length = 0;
    EVP_Digest(data, size, digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::string hex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    // The high half of a byte comes first: 0xa3 gives "a", then "3".
    for (const auto byte : digest) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

} // namespace

std::string contentHash(core::ByteView bytes) {
    std::vector<std::uint8_t> digests;
    // 9 MiB makes blocks of 4, 4 and 1 MiB, so 96 bytes of digests are hashed at the end. Empty
    // input makes no block, and the result is the SHA-256 of nothing.
    for (std::size_t at = 0; at < bytes.size(); at += kContentHashBlockSize) {
        const auto block = sha256(bytes.data() + at, std::min(kContentHashBlockSize, bytes.size() - at));
        digests.insert(digests.end(), block.begin(), block.end());
    }
    return hex(sha256(digests.data(), digests.size()));
}

core::Result<std::string> contentHashOfFile(const std::filesystem::path& file, std::uint64_t limit,
                                            const std::function<bool()>& cancelled) {
    const auto folder = core::files::OpenFolder::open(file.parent_path());
    if (!folder)
        return folder.error();
    return contentHashOfFile(*folder, file.filename().string(), limit, cancelled);
}

core::Result<std::string> contentHashOfFile(const core::files::OpenFolder& folder, std::string_view name,
                                            std::uint64_t limit, const std::function<bool()>& cancelled) {
    const auto file = folder.pathOf(name);
    // Refused by what it is, or by its size, before a byte is read.
    const auto opened = core::files::openRegularFileNoFollow(folder, name, {limit, "a file to hash"});
    if (!opened)
        return opened.error();
    const core::FileDescriptor& fd = *opened;
    const auto tooLarge = [&file, limit] {
        return core::Error::posix(EFBIG, "hash " + file.string() + ": larger than " + std::to_string(limit) +
                                             " bytes");
    };
    struct stat info {};
    // Asked of the open descriptor, so the size belongs to the file being read even if its name is
    // given to another meanwhile.
    if (::fstat(fd.get(), &info) != 0)
        return core::Error::posix(errno, "hash " + file.string());
    // A block's room only as far as the file goes (and a byte past it, where its end shows): a
    // folder of many small files (anyone may fill the Dropbox folder with millions) must not cost
    // a zeroed block of megabytes each. A file that grew meanwhile gets the whole block.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size) + 1, kContentHashBlockSize)));
    std::vector<std::uint8_t> digests;
    std::uint64_t total = 0;
    for (;;) {
        if (cancelled && cancelled())
            return core::Error::posix(ECANCELED, "hash " + file.string() + ": stopped");
        std::size_t filled = 0;
        // A read may bring less than was asked for, so the block is filled until it is full or the
        // file ends; hashing a short one midway would shift every later cut.
        for (;;) {
            // A 10-byte file has room for 11: the first read brings 10, the next finds the end. A
            // full small block means the file grew, and resizing keeps the bytes already read.
            if (filled == block.size()) {
                if (block.size() == kContentHashBlockSize)
                    break;
                block.resize(kContentHashBlockSize);
            }
            const auto got = ::read(fd.get(), block.data() + filled, block.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return core::Error::posix(errno, "hash " + file.string());
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        // Reached by an empty file, or one ending exactly on a block boundary; a digest of an
        // empty block here would change the hash.
        if (filled == 0)
            break;
        total += filled;
        // Counts what was really read, since the size checked at opening says nothing about later
        // growth.
        if (total > limit)
            return tooLarge();
        const auto digest = sha256(block.data(), filled);
        digests.insert(digests.end(), digest.begin(), digest.end());
        if (filled < kContentHashBlockSize)
            break;
    }
    return hex(sha256(digests.data(), digests.size()));
}

} // namespace services::dropbox
