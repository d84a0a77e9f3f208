#include "platform/gfx/DecodedImageCache.h"

#include "platform/core/FileDescriptor.h"

#include <algorithm>
#include <cairo.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gfx {

using core::FileDescriptor;

namespace {

// The second layout: the first named no source, so its files could never be told stale.
constexpr char kMagic[8] = {'D', 'V', 'P', 'I', 'X', 'E', 'L', '2'};

// What comes before the rows: the pixels' shape and the identity of the source they came from;
// the source's path follows the rows. The file stays on the machine that made it, so numbers are
// in the machine's own order.
struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t stride;
    std::uint32_t format;
    std::int64_t sourceSize;
    std::int64_t sourceTime;
    std::uint32_t sourcePathBytes;
    std::uint8_t reserved[20];
};
static_assert(sizeof(Header) == 64);

// A source's path as it is named in its kept file (and hashed for the file's name).
constexpr std::size_t kMaximumSourcePath = 4096;
std::string keptSourcePath(const core::files::Path& source) {
    return source.lexically_normal().string();
}

struct SourceIdentity {
    std::int64_t size;
    std::int64_t time;
};

std::optional<SourceIdentity> identityOf(const core::files::Path& source) {
    std::error_code error;
    const auto size = std::filesystem::file_size(source, error);
    if (error)
        return std::nullopt;
    const auto time = std::filesystem::last_write_time(source, error);
    if (error)
        return std::nullopt;
    return SourceIdentity{static_cast<std::int64_t>(size),
                          static_cast<std::int64_t>(time.time_since_epoch().count())};
}

bool keptFormat(std::uint32_t format) {
    return format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24;
}

// The bytes of the rows a sound header describes, or none.
std::optional<std::size_t> rowBytesOf(const Header& header) {
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || !keptFormat(header.format) ||
        header.width == 0 || header.height == 0 || header.width > 32767 || header.height > 32767 ||
        header.sourcePathBytes == 0 || header.sourcePathBytes > kMaximumSourcePath)
        return std::nullopt;
    const int stride = cairo_format_stride_for_width(static_cast<cairo_format_t>(header.format),
                                                     static_cast<int>(header.width));
    if (static_cast<int>(header.stride) != stride)
        return std::nullopt;
    return static_cast<std::size_t>(stride) * header.height;
}

bool readAllAt(int fd, unsigned char* out, std::size_t length, off_t offset) {
    while (length > 0) {
        const ssize_t got = ::pread(fd, out, length, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        length -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// A name DecodedImageCache::fileFor gives.
bool isKeptFileName(std::string_view name) {
    constexpr std::string_view kSuffix = ".pixels";
    if (name.size() != 16 + kSuffix.size() || !name.ends_with(kSuffix))
        return false;
    return std::all_of(name.begin(), name.begin() + 16,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A mapped kept file, unmapped when the surface over it goes (or when it never got one).
class Mapping final {
public:
    Mapping(void* address, std::size_t length) : m_address(address), m_length(length) {}
    ~Mapping() { ::munmap(m_address, m_length); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

private:
    void* m_address;
    std::size_t m_length;
};

cairo_user_data_key_t kMappingKey;

void unmap(void* mapping) {
    delete static_cast<Mapping*>(mapping);
}

} // namespace

bool DecodedImageCache::worthKeeping(const Image& image) {
    return static_cast<long>(image.pixelWidth()) * image.pixelHeight() >= kMinimumPixels;
}

core::files::Path DecodedImageCache::fileFor(const core::files::Path& source) const {
    // FNV-1a of the source's path: the same name at every start of the program.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : source.lexically_normal().string()) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.pixels", static_cast<unsigned long long>(hash));
    return m_directory / name;
}

std::shared_ptr<const Image> DecodedImageCache::find(const core::files::Path& source, double scale) const {
    const auto identity = identityOf(source);
    if (!identity)
        return nullptr;
    // The kept file is the program's own, but its folder is the user's: nothing but a regular file
    // of a picture's size is mapped.
    const auto opened = core::files::openRegularFile(fileFor(source), kFileLimit);
    if (!opened)
        return nullptr;
    const FileDescriptor& file = *opened;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return nullptr;
    Header header{};
    if (!readAllAt(file.get(), reinterpret_cast<unsigned char*>(&header), sizeof header, 0))
        return nullptr;
    const auto rows = rowBytesOf(header);
    const std::string named = keptSourcePath(source);
    if (!rows || header.sourceSize != identity->size || header.sourceTime != identity->time ||
        header.sourcePathBytes != named.size() ||
        static_cast<std::size_t>(status.st_size) != sizeof header + *rows + header.sourcePathBytes)
        return nullptr;
    const auto format = static_cast<cairo_format_t>(header.format);
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    const int stride = static_cast<int>(header.stride);
    // The rows are mapped, not read, and filled at once so that the first frame does not fault
    // page by page; then made writable, privately: a write would only copy its page, never reach
    // the file. The file is only ever replaced whole (renamed over), never cut short in place.
    const std::size_t mapped = static_cast<std::size_t>(status.st_size);
    void* const map = ::mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.get(), 0);
    if (map == MAP_FAILED)
        return nullptr;
    auto mapping = std::make_unique<Mapping>(map, mapped);
    // Another source whose path hashes to the same name is not this one.
    if (std::memcmp(static_cast<const char*>(map) + sizeof header + *rows, named.data(), named.size()) != 0)
        return nullptr;
    if (::mprotect(map, mapped, PROT_READ | PROT_WRITE) != 0)
        return nullptr;
    unsigned char* const pixels = static_cast<unsigned char*>(map) + sizeof header;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, format, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kMappingKey, mapping.get(), unmap) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    (void)mapping.release(); // the surface unmaps it when it goes
    return Image::adopt(surface, scale);
}

core::Status DecodedImageCache::store(const core::files::Path& source, const Image& image) const {
    const auto identity = identityOf(source);
    if (!identity)
        return core::Error("DecodedImageCacheErrorDomain", 1, "the source is gone: " + source.string());
    // Read as they are, without a flush: the image is one that nobody draws into any more, and
    // may be drawn from on another thread meanwhile.
    cairo_surface_t* surface = image.surface();
    const auto format = cairo_image_surface_get_format(surface);
    if (!keptFormat(static_cast<std::uint32_t>(format)))
        return core::Error("DecodedImageCacheErrorDomain", 2, "a pixel format that is not kept");
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = static_cast<std::uint32_t>(image.pixelWidth());
    header.height = static_cast<std::uint32_t>(image.pixelHeight());
    header.stride = static_cast<std::uint32_t>(cairo_format_stride_for_width(format, image.pixelWidth()));
    header.format = static_cast<std::uint32_t>(format);
    header.sourceSize = identity->size;
    header.sourceTime = identity->time;
    const std::string named = keptSourcePath(source);
    if (named.empty() || named.size() > kMaximumSourcePath)
        return core::Error("DecodedImageCacheErrorDomain", 3, "a source path too long to keep: " + named);
    header.sourcePathBytes = static_cast<std::uint32_t>(named.size());
    const std::size_t rows = static_cast<std::size_t>(header.stride) * header.height;
    core::Bytes bytes(sizeof header + rows + named.size());
    std::memcpy(bytes.data() + sizeof header + rows, named.data(), named.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (std::uint32_t y = 0; y < header.height; ++y)
        std::memcpy(bytes.data() + sizeof header + static_cast<std::size_t>(y) * header.stride,
                    data + static_cast<std::ptrdiff_t>(y) * stride, header.stride);
    if (auto created = core::files::createDirectories(m_directory); !created)
        return created;
    return core::files::writeFileAtomically(fileFor(source), bytes);
}

namespace {

// Whether the kept file `name` of `folder` answers for the source it names: a sound file of this
// layout whose source still has the identity it was made from, under the name of that source.
bool answersForItsSource(const core::files::OpenFolder& folder, const std::string& name,
                         const DecodedImageCache& cache) {
    const auto opened = core::files::openRegularFileNoFollow(folder, name, DecodedImageCache::kFileLimit);
    if (!opened)
        return false;
    const int fd = opened->get();
    struct stat status {};
    Header header{};
    if (::fstat(fd, &status) != 0 ||
        !readAllAt(fd, reinterpret_cast<unsigned char*>(&header), sizeof header, 0))
        return false;
    const auto rows = rowBytesOf(header);
    if (!rows || static_cast<std::size_t>(status.st_size) != sizeof header + *rows + header.sourcePathBytes)
        return false;
    std::string named(header.sourcePathBytes, '\0');
    if (!readAllAt(fd, reinterpret_cast<unsigned char*>(named.data()), named.size(),
                   static_cast<off_t>(sizeof header + *rows)))
        return false;
    const core::files::Path source(named);
    const auto identity = identityOf(source);
    return identity && identity->size == header.sourceSize && identity->time == header.sourceTime &&
           cache.fileFor(source).filename() == name;
}

} // namespace

core::Result<std::size_t> DecodedImageCache::prune(std::size_t most) const {
    if (!core::files::isDirectory(m_directory))
        return std::size_t{0};
    const auto folder = core::files::OpenFolder::open(m_directory);
    if (!folder)
        return folder.error();
    const auto names = folder->names(most);
    if (!names)
        return names.error();
    std::size_t removed = 0;
    for (const auto& name : *names) {
        if (!isKeptFileName(name) || answersForItsSource(*folder, name, *this))
            continue;
        // A folder under a kept file's name is none of the cache's making: left as it is.
        const auto standing = folder->status(name);
        if (!standing || !*standing || S_ISDIR((*standing)->st_mode))
            continue;
        if (auto gone = core::files::removeAll(*folder, name); !gone)
            return gone.error();
        ++removed;
    }
    return removed;
}

} // namespace gfx
