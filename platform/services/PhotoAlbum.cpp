#include "platform/services/PhotoAlbum.h"

#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/services/PicturesFolder.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace services {

namespace {

core::Error albumError(int code, std::string message) {
    return core::Error{kPhotoAlbumErrorDomain, code, std::move(message)};
}

std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Creates the file only when no file of that name exists; -1 with errno otherwise.
int createNew(const core::files::Path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

bool writeAll(int fd, const core::Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

} // namespace

PhotoAlbum& PhotoAlbum::shared() {
    static PhotoAlbum album;
    return album;
}

core::files::Path PhotoAlbum::folder() const {
    return m_folder ? *m_folder : PicturesFolder::path() / "Dorvella";
}

void PhotoAlbum::setFolder(std::optional<core::files::Path> folder) {
    m_folder = std::move(folder);
}

void PhotoAlbum::setFailureForTesting(std::optional<core::Error> failure) {
    m_failure = std::move(failure);
}

core::Result<core::files::Path> PhotoAlbum::writePhoto(const gfx::Image& image) const {
    if (m_failure)
        return *m_failure;
    if (image.pixelWidth() == 0 || image.pixelHeight() == 0)
        return albumError(-3304, "The picture is empty.");
    auto jpeg = image.encodeJpeg(kJpegQuality);
    if (!jpeg)
        return jpeg.error();
    const auto directory = folder();
    if (!core::files::isDirectory(directory)) {
        if (auto made = core::files::createDirectories(directory); !made.ok())
            return albumError(-3310, "The album folder " + directory.string() +
                                         " cannot be made: " + made.error().message);
        ::chmod(directory.c_str(), 0700);
    }
    const std::string base = "Dorvella-" + stamp();
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const auto path = directory / (base + (attempt ? "-" + std::to_string(attempt) : "") + ".jpg");
        const int fd = createNew(path);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return albumError(-3310, "Cannot write into " + directory.string() + ": " + std::strerror(errno));
        }
        const bool written = writeAll(fd, *jpeg);
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            const std::string reason = std::strerror(errno);
            ::unlink(path.c_str());
            return albumError(-3310, "Cannot write " + path.string() + ": " + reason);
        }
        return path;
    }
    return albumError(-3310, "No free name in " + directory.string());
}

void PhotoAlbum::addPhoto(std::shared_ptr<const gfx::Image> image, Completion completion) const {
    // The settings are read now, on the calling thread; the work takes copies.
    auto album = std::make_shared<PhotoAlbum>(*this);
    core::BackgroundPool::shared().async(
        [album, image = std::move(image), completion = std::move(completion)] {
            std::optional<core::Error> error;
            if (!image)
                error = albumError(-3304, "There is no picture to save.");
            else if (auto written = album->writePhoto(*image); !written)
                error = written.error();
            core::RunLoop::main().post([completion, error] {
                if (completion)
                    completion(error);
            });
        });
}

} // namespace services
