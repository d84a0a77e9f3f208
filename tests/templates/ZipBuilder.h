/*
 * Wraps minizip's writer so that a test builds one archive by chained calls. Most entries go
 * through one shared routine with their mode, bytes and method; the entry with false figures is
 * written raw. The archive is complete only after closing, so a temporary builder leaves a
 * finished file when its statement ends.
 */
#pragma once

// Writes zip archives for the install tests, sound ones and every kind of bad one.

#include <filesystem>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <string>
#include <sys/stat.h>
#include <zlib.h>

namespace template_tests {

class ZipBuilder final {
public:
    explicit ZipBuilder(const std::filesystem::path& path)
        : m_zip(zipOpen64(path.c_str(), APPEND_STATUS_CREATE)) {
        EXPECT_NE(m_zip, nullptr) << path;
    }
    ~ZipBuilder() { close(); }
    ZipBuilder(const ZipBuilder&) = delete;
    ZipBuilder& operator=(const ZipBuilder&) = delete;

    // A regular file made on a Unix system (mode in the external attributes), deflated.
    ZipBuilder& file(const std::string& name, const std::string& content, unsigned mode = S_IFREG | 0644,
                     const char* password = nullptr) {
        add(name, content, mode, Z_DEFLATED, password);
        return *this;
    }
    ZipBuilder& directory(const std::string& name) {
        add(name, "", S_IFDIR | 0755, 0, nullptr);
        return *this;
    }
    // A zip holds a symbolic link as an entry whose content is the target path; only the mode
    // marks it as a link.
    ZipBuilder& symlink(const std::string& name, const std::string& target) {
        add(name, target, S_IFLNK | 0777, 0, nullptr);
        return *this;
    }
    // Stored bytes whose directory entry announces another size or CRC.
    ZipBuilder& lying(const std::string& name, const std::string& content, std::uint64_t announcedSize,
                      unsigned long announcedCrc) {
        // The entry is opened raw (the 1 before the window bits), so minizip records the size and
        // CRC given at closing instead of its own.
        zip_fileinfo info{};
        info.external_fa = static_cast<uLong>(S_IFREG | 0644) << 16;
        EXPECT_EQ(zipOpenNewFileInZip4_64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0,
                                          1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                          3 << 8, 0, 0),
                  ZIP_OK);
        zipWriteInFileInZip(m_zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZipRaw64(m_zip, announcedSize, announcedCrc);
        return *this;
    }
    // Writes the central directory. Clearing the handle turns a second call, such as the
    // destructor's, into a no-op.
    void close() {
        if (m_zip)
            zipClose(m_zip, nullptr);
        m_zip = nullptr;
    }

    static unsigned long crcOf(const std::string& content) {
        return crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
    }

private:
    void add(const std::string& name, const std::string& content, unsigned mode, int method,
             const char* password) {
        zip_fileinfo info{};
        // Unix modes sit in the upper 16 bits: 0100644 is 0x81A4, stored as 0x81A40000.
        info.external_fa = static_cast<uLong>(mode) << 16;
        // Worked out before writing, because the encryption header of an entry with a password
        // needs it.
        const unsigned long crc = crcOf(content);
        EXPECT_EQ(zipOpenNewFileInZip4_64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                          method ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, password, crc, 3 << 8, 0, 0),
                  ZIP_OK)
            << name;
        if (!content.empty())
            zipWriteInFileInZip(m_zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(m_zip);
    }

    zipFile m_zip{nullptr};
};

} // namespace template_tests
