#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

#include <filesystem>
#include <string>

namespace packages {

// Writes a zip archive the same way every time: entries in the order added, stored (the pictures
// are compressed already), one fixed date, no extra fields. The archive appears under its name
// only when `finish` succeeds; an unfinished one is removed.
class ZipWriter final {
public:
    static core::Result<ZipWriter> create(const std::filesystem::path& path);
    ZipWriter(ZipWriter&& other) noexcept;
    ZipWriter& operator=(ZipWriter&&) = delete;
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    ~ZipWriter();

    // A directory entry; the name ends with "/".
    core::Status addDirectory(const std::string& name);
    core::Status addFile(const std::string& name, core::ByteView bytes);
    // Closes the archive and moves it to its name.
    core::Status finish();

private:
    ZipWriter(void* zip, std::filesystem::path path, std::filesystem::path temporary)
        : m_zip(zip), m_path(std::move(path)), m_temporary(std::move(temporary)) {}
    core::Status addEntry(const std::string& name, core::ByteView bytes);

    void* m_zip{nullptr};
    std::filesystem::path m_path;
    std::filesystem::path m_temporary;
};

} // namespace packages
