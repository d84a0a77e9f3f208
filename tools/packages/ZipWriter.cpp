/*
 * Builds an archive under a temporary name beside its target and renames it once it is closed.
 * ZipWriter::create opens it, addDirectory and addFile both go through addEntry, and finish must
 * be the last call. A null m_zip marks a writer that is finished or moved from: adding to it or
 * finishing it again gives an error, and its destructor does nothing.
 */
#include "tools/packages/ZipWriter.h"

#include <minizip/zip.h>
#include <system_error>
#include <utility>

namespace packages {

namespace {

core::Error zipError(const std::string& what, int code) {
    return core::Error("PackageZip", code, what);
}

} // namespace

core::Result<ZipWriter> ZipWriter::create(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return core::Error::posix(ec.value(), "create " + path.parent_path().string());
    auto temporary = path;
    temporary += ".part";
    zipFile zip = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return zipError("cannot create " + temporary.string(), ZIP_ERRNO);
    return ZipWriter(zip, path, std::move(temporary));
}

// Takes the handle and leaves null behind; otherwise both destructors would close the same
// archive.
ZipWriter::ZipWriter(ZipWriter&& other) noexcept
    : m_zip(std::exchange(other.m_zip, nullptr)), m_path(std::move(other.m_path)),
      m_temporary(std::move(other.m_temporary)) {}

ZipWriter::~ZipWriter() {
    if (!m_zip)
        return;
    // The handle is closed before its file is removed, and the target name is not touched here.
    zipClose(m_zip, nullptr);
    std::error_code ec;
    std::filesystem::remove(m_temporary, ec);
}

core::Status ZipWriter::addDirectory(const std::string& name) {
    return addEntry(name.ends_with('/') ? name : name + "/", {});
}

core::Status ZipWriter::addFile(const std::string& name, core::ByteView bytes) {
    return addEntry(name, bytes);
}

core::Status ZipWriter::addEntry(const std::string& name, core::ByteView bytes) {
    if (!m_zip)
        return zipError("archive already finished", ZIP_PARAMERROR);
    zip_fileinfo info{};
    // One fixed moment for every entry, so two builds give the same bytes.
    info.tmz_date.tm_year = 2014;
    // Months count from 0, so the date is 1 January.
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    // With dosDate at zero minizip takes the date from tmz_date; any other value would be used
    // instead of it.
    info.dosDate = 0;
    const bool large = bytes.size() >= 0xFFFFFFFFu;
    int status = zipOpenNewFileInZip64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0,
                                       Z_NO_COMPRESSION, large ? 1 : 0);
    if (status != ZIP_OK)
        return zipError("cannot add " + name, status);
    if (!bytes.empty()) {
        status = zipWriteInFileInZip(m_zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        if (status != ZIP_OK) {
            // Closes the open entry, but the error returned is the write's, which came first.
            zipCloseFileInZip(m_zip);
            return zipError("cannot write " + name, status);
        }
    }
    status = zipCloseFileInZip(m_zip);
    if (status != ZIP_OK)
        return zipError("cannot close " + name, status);
    return core::success();
}

core::Status ZipWriter::finish() {
    if (!m_zip)
        return zipError("archive already finished", ZIP_PARAMERROR);
    const int status = zipClose(m_zip, nullptr);
    // zipClose gives up the handle even when it fails, so it is cleared before the status is
    // checked; otherwise the destructor would close it again.
    m_zip = nullptr;
    if (status != ZIP_OK) {
        std::error_code ec;
        std::filesystem::remove(m_temporary, ec);
        return zipError("cannot close " + m_temporary.string(), status);
    }
    std::error_code ec;
    std::filesystem::rename(m_temporary, m_path, ec);
    if (ec)
        return core::Error::posix(ec.value(), "move " + m_temporary.string());
    return core::success();
}

} // namespace packages
