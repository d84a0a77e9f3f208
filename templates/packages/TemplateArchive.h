#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace templates {

// Errors of a template archive that cannot be installed.
inline constexpr const char* kTemplateArchiveErrorDomain = "DorvellaTemplateArchiveErrorDomain";
namespace archive_error {
inline constexpr long kNotAnArchive = 1;
inline constexpr long kUnsafeEntryName = 2;  // absolute, "..", ".", empty component, backslash
inline constexpr long kUnsupportedEntry = 3; // a link, device or other non-regular entry; unknown compression
inline constexpr long kEncryptedEntry = 4;
inline constexpr long kDuplicateEntry = 5;
inline constexpr long kNotOneVersionDirectory = 6;
inline constexpr long kTooManyEntries = 7;
inline constexpr long kEntryTooLarge = 8;
inline constexpr long kArchiveTooLarge = 9;
inline constexpr long kDamaged = 10;        // unreadable data, wrong size or CRC
inline constexpr long kMissingPicture = 11; // no picture at all, or no page picture where pages are drawn
inline constexpr long kBadPicture = 12;     // a picture that is empty, no PNG, or past the image limits
} // namespace archive_error

struct TemplateArchiveLimits {
    std::size_t maximumEntries{4096};
    std::uint64_t maximumEntryBytes{64ULL * 1024 * 1024};
    std::uint64_t maximumTotalBytes{256ULL * 1024 * 1024};
    // The archive file itself: its entries at most, compressed or stored, with their headers.
    std::uint64_t maximumArchiveBytes{320ULL * 1024 * 1024};
};

// A downloaded template archive, checked before anything is written: plain files and directories
// only (an entry without file-type bits, as common zip writers make, is a plain one), under one top-level
// directory named by a positive version, with safe relative names, no encryption, no duplicates and sizes
// within the limits. Unpacking checks the data itself (actual sizes and CRC) as it writes.
class TemplateArchive final {
public:
    struct Entry {
        std::string path; // relative, without a trailing slash
        bool directory{false};
        std::uint64_t size{0};
    };

    // Reads and checks the archive's directory.
    static core::Result<TemplateArchive> open(const std::filesystem::path& zip,
                                              TemplateArchiveLimits limits = {});

    long version() const { return m_version; }
    const std::vector<Entry>& entries() const { return m_entries; }

    // Writes every entry below `destination`, an existing empty directory. `isCancelled` is asked
    // between entries; a yes stops with the user-cancelled error. On any failure what was written
    // stays for the caller to remove.
    core::Status unpackInto(const std::filesystem::path& destination,
                            const std::function<bool()>& isCancelled = nullptr) const;
    // The pictures of the archive as unpacked below `destination`, checked before it is installed:
    // at least one, a page picture ("page.png", or one below "page/") where `pagePictureNeeded`,
    // and every ".png" a PNG whose header announces a size within the image limits. A package
    // without them would install, count as up to date and draw blank pages for good.
    core::Status checkPictures(const std::filesystem::path& destination, bool pagePictureNeeded) const;

private:
    TemplateArchive(std::filesystem::path zip, TemplateArchiveLimits limits)
        : m_zip(std::move(zip)), m_limits(limits) {}
    core::Status readDirectory();

    std::filesystem::path m_zip;
    TemplateArchiveLimits m_limits;
    long m_version{0};
    std::vector<Entry> m_entries;
};

} // namespace templates
