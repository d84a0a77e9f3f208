#include "platform/services/PhotoAlbum.h"

#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/services/PicturesFolder.h"

#include <cerrno>
#include <ctime>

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

// The album's error, carrying the file system's as its cause (a full disk among them).
core::Error writeError(std::string message, const core::Error& cause) {
    auto error = albumError(-3310, std::move(message) + ": " + cause.message);
    error.underlying = std::make_shared<const core::Error>(cause);
    return error;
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
    // Made private as it is made: a mode set by name afterwards would reach whatever was swapped in
    // at the name meanwhile.
    if (auto made = core::files::createDirectories(directory); !made.ok())
        return writeError("The album folder " + directory.string() + " cannot be made", made.error());
    const std::string base = "Dorvella-" + stamp();
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const auto path = directory / (base + (attempt ? "-" + std::to_string(attempt) : "") + ".jpg");
        // Whole under its name or not there at all, and never over an earlier photo.
        const auto written = core::files::writeNewFile(path, core::ByteView(jpeg->data(), jpeg->size()));
        if (written)
            return path;
        if (written.error().is(core::kPosixErrorDomain, EEXIST))
            continue;
        return writeError("Cannot write into " + directory.string(), written.error());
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
