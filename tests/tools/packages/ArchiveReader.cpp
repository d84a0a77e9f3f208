/*
 * Reads a zip archive into memory with minizip and writes its entries out as files. unpackArchive
 * gets its entries from readArchive and writes nothing before it has the list, so an archive the
 * reader refuses leaves the directory untouched.
 */
#include "ArchiveReader.h"

#include <fstream>
#include <minizip/unzip.h>

namespace packages::testing {

std::optional<std::vector<ArchiveEntry>> readArchive(const std::filesystem::path& path) {
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return std::nullopt;
    std::vector<ArchiveEntry> entries;
    bool ok = true;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            ok = false;
            break;
        }
        ArchiveEntry entry{name, core::Bytes(info.uncompressed_size)};
        // An empty entry has nothing to read, and 0 matches its size in the check below; a short
        // read or a negative minizip error does not.
        const int read = entry.bytes.empty() ? 0
                                             : unzReadCurrentFile(zip, entry.bytes.data(),
                                                                  static_cast<unsigned>(entry.bytes.size()));
        unzCloseCurrentFile(zip);
        if (read != static_cast<int>(entry.bytes.size())) {
            ok = false;
            break;
        }
        entries.push_back(std::move(entry));
    }
    // Errors break out of the loop instead of returning there, so the handle is closed here on
    // success and failure alike.
    unzClose(zip);
    if (!ok)
        return std::nullopt;
    return entries;
}

bool unpackArchive(const std::filesystem::path& path, const std::filesystem::path& directory) {
    const auto entries = readArchive(path);
    if (!entries)
        return false;
    for (const auto& entry : *entries) {
        const auto target = directory / entry.name;
        std::error_code ec;
        if (entry.name.ends_with('/')) {
            std::filesystem::create_directories(target, ec);
            if (ec)
                return false;
            continue;
        }
        // The error is not tested by itself: without the folder the stream cannot open, and the
        // check after the write returns false.
        std::filesystem::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary);
        out.write(reinterpret_cast<const char*>(entry.bytes.data()),
                  static_cast<std::streamsize>(entry.bytes.size()));
        if (!out)
            return false;
    }
    return true;
}

} // namespace packages::testing
