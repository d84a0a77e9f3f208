/*
 * Reads a zip of template files in stages, each relying on the one before. Opening walks the zip's
 * directory, refuses unsafe or oversized entries and keeps the accepted ones as a list with the
 * version. Unpacking reopens the zip and follows that list, taking paths and expected sizes from
 * it while counting the real bytes. The picture check then reads the headers of the unpacked
 * files, so it must come after unpacking into the same destination. Failures come back as
 * statuses, either in the archive's own error domain or as errors of the file system.
 */
#include "templates/packages/TemplateArchive.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/Files.h"
#include "platform/gfx/ImageDecoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <minizip/unzip.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace templates {

namespace {

using namespace archive_error;

core::Error archiveError(long code, std::string message) {
    return core::Error(kTemplateArchiveErrorDomain, code, std::move(message));
}

// Lets every early return close the zip. A unique_ptr does not call its deleter for null, so a
// failed unzOpen64 needs no special case.
struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// A unique_ptr needs a pointer, so the descriptor is held as an int on the heap: it is closed
// first, then the int is freed.
struct FileCloser {
    void operator()(const int* fd) const {
        ::close(*fd);
        delete fd;
    }
};

constexpr unsigned kMadeByUnix = 3;

// Splits a name at "/" and refuses every form that could leave the destination or alias another
// entry. A directory's single trailing "/" is dropped first.
core::Result<std::vector<std::string>> safeComponents(const std::string& name, bool directory) {
    std::string body = name;
    // The caller sets the flag only for names that end in "/", so there is a character to drop.
    if (directory)
        body.pop_back();
    if (body.empty() || body.front() == '/')
        return archiveError(kUnsafeEntryName, "an absolute or empty entry name: \"" + name + "\"");
    // Some systems read a backslash as a separator, and the split below, which knows only "/",
    // would let "7\..\x" through as one component.
    if (body.find('\\') != std::string::npos)
        return archiveError(kUnsafeEntryName, "a backslash in entry name \"" + name + "\"");
    std::vector<std::string> components;
    std::size_t start = 0;
    // The test is "<=" so that a name ending in "/" yields a last, empty component and is refused:
    // "7//" loses one slash, gives "7", then an empty component at start 2.
    while (start <= body.size()) {
        const auto end = std::min(body.find('/', start), body.size());
        const auto component = body.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return archiveError(kUnsafeEntryName, "entry name \"" + name + "\" leaves its directory");
        components.push_back(component);
        start = end + 1;
    }
    return components;
}

// A positive decimal number without leading zeros; 0 otherwise.
long versionOf(const std::string& component) {
    // Nine digits at most keep the value below 1,000,000,000, which fits even a 32-bit long. "12"
    // gives 1, then 12; "012" and "1.2" give 0.
    if (component.empty() || component.size() > 9 || component.front() == '0')
        return 0;
    long value = 0;
    for (const char c : component) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isPngName(const std::string& path) {
    constexpr std::string_view kSuffix = ".png";
    if (path.size() < kSuffix.size())
        return false;
    // Compares from the end and lowers only the path's letters, so "7/A.PNG" matches too. The cast
    // matters because tolower is undefined for negative char values.
    return std::equal(kSuffix.rbegin(), kSuffix.rend(), path.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Whether a file begins as a PNG whose picture can be shown: the signature, then a sound header
// chunk announcing a size within the image limits. Only the header is read, so the check costs
// nothing next to the unpacking.
core::Status checkPngHeader(const std::filesystem::path& file) {
    constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::size_t kHeaderBytes = 33; // signature, length, "IHDR", 13 bytes, CRC
    unsigned char header[kHeaderBytes];
    const core::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return core::Error::posix(errno, "reading " + file.string());
    std::size_t filled = 0;
    // A read may return fewer bytes than asked for, so it is repeated until the header is full.
    // End of file or an error leaves the count short, which the checks below turn into a refusal.
    while (filled < kHeaderBytes) {
        const auto n = ::read(fd.get(), header + filled, kHeaderBytes - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    const auto be32 = [&header](std::size_t at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    // The messages from here on are tails of a sentence: checkPictures puts the picture's name and
    // "cannot be shown: " before them.
    if (filled == 0)
        return core::Error(kTemplateArchiveErrorDomain, kBadPicture, "it is empty");
    // The length is tested first, so the later tests never look at bytes that were not read.
    // Offsets: 8 is the chunk length, 12 its type, 16 and 20 width and height, 29 the CRC. That
    // CRC covers type and data, 4 + 13 = 17 bytes from offset 12.
    if (filled < kHeaderBytes || std::memcmp(header, kSignature, sizeof kSignature) != 0 || be32(8) != 13 ||
        std::memcmp(header + 12, "IHDR", 4) != 0 || be32(29) != crc32(crc32(0, nullptr, 0), header + 12, 17))
        return core::Error(kTemplateArchiveErrorDomain, kBadPicture, "it is no PNG");
    const auto width = be32(16);
    const auto height = be32(20);
    if (width == 0 || height == 0 || gfx::exceedsImageLimits(width, height))
        return core::Error(kTemplateArchiveErrorDomain, kBadPicture,
                           "it announces " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels");
    return core::success();
}

// A write may take only part of the data, so the pointer and the length move on by what was taken
// until nothing is left; an interrupted call is simply repeated.
core::Status writeAll(int fd, const char* data, std::size_t length, const std::filesystem::path& path) {
    while (length > 0) {
        const auto written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return core::Error::posix(errno, "writing " + path.string());
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return core::success();
}

} // namespace

core::Result<TemplateArchive> TemplateArchive::open(const std::filesystem::path& zip,
                                                    TemplateArchiveLimits limits) {
    // The object is handed out only once readDirectory has passed, so unpackInto and checkPictures
    // can rely on the entry list.
    TemplateArchive archive(zip, limits);
    if (auto status = archive.readDirectory(); !status.ok())
        return status.error();
    return archive;
}

core::Status TemplateArchive::readDirectory() {
    if (!core::files::exists(m_zip))
        return core::Error::posix(ENOENT, "no archive at " + m_zip.string());
    // The zip reader seeks about the file: a pipe or a device is refused before it is opened.
    if (auto checked =
            core::files::checkRegularFile(m_zip, {m_limits.maximumArchiveBytes, "a template archive"});
        !checked) {
        if (checked.error().domain == core::kPosixErrorDomain && checked.error().code == EFBIG)
            return archiveError(kArchiveTooLarge, checked.error().message);
        return checked.error();
    }
    const ZipHandle zip(unzOpen64(m_zip.c_str()));
    if (!zip)
        return archiveError(kNotAnArchive, m_zip.filename().string() + " is not a zip archive");
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
        return archiveError(kNotAnArchive, "the archive's directory cannot be read");
    // Refuses early on the count the archive declares; the walk below counts again, entry by
    // entry, since that number is only a claim.
    if (global.number_entry > m_limits.maximumEntries)
        return archiveError(kTooManyEntries, "the archive holds more than " +
                                                 std::to_string(m_limits.maximumEntries) + " entries");
    if (global.number_entry == 0)
        return archiveError(kNotOneVersionDirectory, "the archive is empty");

    // Paths seen so far. The second set also holds parents that are merely implied: "7/page/a.png"
    // puts "7" and "7/page" there without entries of their own.
    std::set<std::string> files;
    std::set<std::string> directories;
    std::string top;
    std::uint64_t total = 0;
    int step = unzGoToFirstFile(zip.get());
    while (step == UNZ_OK) {
        unz_file_info64 info{};
        // A zip stores the name length in 16 bits, so the longest name, 65535 bytes, still fits
        // with its terminating NUL.
        char nameBuffer[65536];
        if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr,
                                    0) != UNZ_OK)
            return archiveError(kNotAnArchive, "an entry of the archive cannot be read");
        const std::string name(nameBuffer, info.size_filename);
        // The C string stops at the first NUL, so a shorter length betrays one inside the name.
        // Left in, the name checked here and the name given to the C file calls would differ.
        if (name.size() != std::string(name.c_str()).size())
            return archiveError(kUnsafeEntryName, "an entry name holds a NUL character");
        if (m_entries.size() + 1 > m_limits.maximumEntries)
            return archiveError(kTooManyEntries, "the archive holds too many entries");
        // Bit 0 of the general purpose flag marks an encrypted entry.
        if (info.flag & 1)
            return archiveError(kEncryptedEntry, "entry \"" + name + "\" is encrypted");
        const bool directory = !name.empty() && name.back() == '/';
        // The high byte of "version made by" names the host system. For Unix the upper 16 bits of
        // the external attributes hold the file mode, which shows links and devices that the name
        // alone would not.
        if ((info.version >> 8) == kMadeByUnix) {
            // Permissions without a type (0600) say nothing of the kind: the name decides.
            const auto type = static_cast<unsigned>(info.external_fa >> 16) & S_IFMT;
            if (type != 0 && !(type == S_IFREG && !directory) && !(type == S_IFDIR && directory))
                return archiveError(kUnsupportedEntry,
                                    "entry \"" + name + "\" is not a plain file or directory");
        }
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
            return archiveError(kUnsupportedEntry, "entry \"" + name + "\" uses an unknown compression");
        if (directory && info.uncompressed_size != 0)
            return archiveError(kUnsupportedEntry, "directory entry \"" + name + "\" carries data");
        auto components = safeComponents(name, directory);
        if (!components.ok())
            return components.error();
        if (info.uncompressed_size > m_limits.maximumEntryBytes)
            return archiveError(kEntryTooLarge, "entry \"" + name + "\" is too large");
        // Each size has already passed the per-entry limit, and the sum is tested after each step,
        // so with the default limits it cannot wrap.
        total += info.uncompressed_size;
        if (total > m_limits.maximumTotalBytes)
            return archiveError(kArchiveTooLarge, "the archive unpacks to too many bytes");

        const auto& parts = *components;
        // The first entry sets the directory name and version that all later ones must share. A
        // name that is no version gives 0 and is refused just below, as is a file at the top
        // level.
        if (top.empty()) {
            top = parts.front();
            m_version = versionOf(top);
        }
        if (parts.front() != top || m_version == 0 || (parts.size() == 1 && !directory))
            return archiveError(kNotOneVersionDirectory,
                                "the archive must hold one directory named by its version, not \"" + name +
                                    "\"");
        // Rebuilds the path one component at a time, testing each parent on the way: with a file
        // "7/a" already seen, "7/a/b" is refused when the path reaches "7/a".
        std::string path = parts.front();
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (files.count(path))
                return archiveError(kDuplicateEntry, "\"" + name + "\" lies inside the file " + path);
            directories.insert(path);
            path += "/" + parts[i];
        }
        // A directory entry is compared with earlier entries, not with the set, because "7/page/"
        // may rightly follow "7/page/a.png", which has already put "7/page" there. A file,
        // however, must not take a path known as a directory.
        if (files.count(path) || (directories.count(path) && !directory) ||
            (directory && std::any_of(m_entries.begin(), m_entries.end(),
                                      [&](const Entry& e) { return e.directory && e.path == path; })))
            return archiveError(kDuplicateEntry, "entry \"" + name + "\" appears twice");
        (directory ? directories : files).insert(path);
        m_entries.push_back({path, directory, info.uncompressed_size});
        step = unzGoToNextFile(zip.get());
    }
    // The loop also ends when moving on fails; only the end-of-list code means that every entry
    // was seen.
    if (step != UNZ_END_OF_LIST_OF_FILE)
        return archiveError(kNotAnArchive, "the archive's directory is damaged");
    return core::success();
}

core::Status TemplateArchive::unpackInto(const std::filesystem::path& destination,
                                         const std::function<bool()>& isCancelled) const {
    const ZipHandle zip(unzOpen64(m_zip.c_str()));
    if (!zip)
        return archiveError(kNotAnArchive, m_zip.filename().string() + " is not a zip archive");
    std::vector<char> buffer(256 * 1024);
    std::uint64_t total = 0;
    int step = unzGoToFirstFile(zip.get());
    // The list and the zip's cursor advance in step, so both the directory branch and the file
    // branch must move to the next entry; otherwise data would land under the wrong path.
    for (const auto& entry : m_entries) {
        if (isCancelled && isCancelled())
            return core::Error::userCancelled();
        if (step != UNZ_OK)
            return archiveError(kDamaged, "the archive changed while it was unpacked");
        const auto target = destination / entry.path;
        // Private like every other file of the data directory (folders 0700, files 0600).
        if (entry.directory) {
            if (auto made = core::files::createDirectories(target); !made.ok())
                return made.error();
            step = unzGoToNextFile(zip.get());
            continue;
        }
        if (auto made = core::files::createDirectories(target.parent_path()); !made.ok())
            return made.error();
        // O_EXCL makes an existing file an error instead of overwriting it, which is why the
        // destination has to start out empty.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return core::Error::posix(errno, "creating " + target.string());
        const std::unique_ptr<const int, FileCloser> file(new int(fd));
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK)
            return archiveError(kDamaged, "entry \"" + entry.path + "\" cannot be read");
        std::uint64_t written = 0;
        int read = 0;
        while ((read = unzReadCurrentFile(zip.get(), buffer.data(), static_cast<unsigned>(buffer.size()))) >
               0) {
            written += static_cast<std::uint64_t>(read);
            total += static_cast<std::uint64_t>(read);
            // The sizes of the directory may lie: count what really comes out.
            if (written > entry.size || written > m_limits.maximumEntryBytes ||
                total > m_limits.maximumTotalBytes) {
                unzCloseCurrentFile(zip.get());
                return archiveError(kDamaged, "entry \"" + entry.path + "\" holds more than it announces");
            }
            if (auto status = writeAll(fd, buffer.data(), static_cast<std::size_t>(read), target);
                !status.ok()) {
                unzCloseCurrentFile(zip.get());
                return status;
            }
        }
        // The CRC is compared when the entry is closed, after all its data has been read, so the
        // close result counts as much as the last read. The size test catches an entry that ends
        // early.
        const int closed = unzCloseCurrentFile(zip.get());
        if (read < 0 || closed != UNZ_OK || written != entry.size)
            return archiveError(kDamaged, closed == UNZ_CRCERROR
                                              ? "entry \"" + entry.path + "\" fails its CRC check"
                                              : "entry \"" + entry.path + "\" is damaged");
        // On disk before the staging folder takes the template's name: a power cut after that
        // rename must not leave a template with cut pictures.
        if (::fsync(fd) != 0)
            return core::Error::posix(errno, "writing " + target.string());
        step = unzGoToNextFile(zip.get());
    }
    return core::success();
}

core::Status TemplateArchive::checkPictures(const std::filesystem::path& destination,
                                            bool pagePictureNeeded) const {
    bool anyPicture = false;
    bool pagePicture = false;
    for (const auto& entry : m_entries) {
        if (entry.directory || !isPngName(entry.path))
            continue;
        anyPicture = true;
        // Drops the version directory: "7/page/a.png" becomes "page/a.png". A slash is always
        // there, since readDirectory refuses files at the top level.
        const auto inVersion = entry.path.substr(entry.path.find('/') + 1);
        pagePicture = pagePicture || inVersion == "page.png" || inVersion.starts_with("page/");
        // Even a file that cannot be opened is reported as a bad picture, with the system's
        // message at the end.
        if (auto shown = checkPngHeader(destination / entry.path); !shown)
            return archiveError(kBadPicture,
                                "picture \"" + entry.path + "\" cannot be shown: " + shown.error().message);
    }
    if (!anyPicture)
        return archiveError(kMissingPicture, "the archive holds no picture");
    if (pagePictureNeeded && !pagePicture)
        return archiveError(kMissingPicture, "the archive holds no page picture");
    return core::success();
}

} // namespace templates
