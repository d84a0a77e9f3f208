/*
 * Keeps each picture as one encrypted file, named by its ref's UUID, in a single directory under
 * one password. Inserting encrypts and writes a file; opening reads it with a size limit, decrypts
 * it and, for an image, decodes it. Backups and password changes both run through archiveAtURL and
 * copyFile, which copy the bytes or encrypt them anew depending on whether the target password
 * differs. A password change is prepared in a second directory, then committed by swapping
 * directories before m_password changes, so that the password in memory matches the files on disk.
 */
#include "model/store/PImageStore.h"

#include "model/store/PCryptor.h"
#include "model/store/PStoreError.h"
#include "platform/core/Uuid.h"
#include "platform/gfx/Image.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <openssl/crypto.h>

namespace model {

// The limit counts encrypted bytes, because the file on disk is larger than its picture: 100 bytes
// of plaintext become 34 + 112 + 32 = 178. A limit on the plain size would refuse the largest
// pictures.
const core::files::FileLimit PImageStore::kFileLimit{
    PCryptor::containerLength(static_cast<std::size_t>(gfx::Image::kMaximumFileBytes)), "a stored picture"};
namespace {

// Empties a directory without removing it.
core::Status clearDirectory(const core::files::Path& directory) {
    auto names = core::files::listNames(directory);
    if (!names)
        return names.error();
    for (const auto& name : *names)
        if (auto removed = core::files::removeAll(directory / name); !removed)
            return removed;
    return core::success();
}

// What the bounded reader says of an entry that is no picture file at all.
bool isNoPictureFile(const core::Error& error) {
    // The domain is compared first because the same number means something else in another domain.
    // Other read errors, such as a missing file or a denied permission, do not count, so copyFile
    // reports them.
    return error.domain == core::kPosixErrorDomain &&
           (error.code == EINVAL || error.code == EISDIR || error.code == EFBIG);
}

} // namespace

bool PImageStore::isPictureName(std::string_view name) {
    return core::isUuidString(name);
}

core::Result<std::shared_ptr<PImageStore>> PImageStore::initWithURL(const Path& directory,
                                                                    std::string password) {
    if (auto made = core::files::createDirectories(directory); !made)
        return made.error();
    return std::make_shared<PImageStore>(directory, std::move(password));
}

PImageStore::PImageStore(Path directory, std::string password)
    : m_directory(std::move(directory)), m_password(std::move(password)),
      m_writer([](const core::files::Path& path, core::ByteView bytes) {
          // insertImageData and copyFile write through m_writer. An atomic write replaces the file
          // as a whole, which lets reEncryptDataAtURL use the same path as source and target.
          return core::files::writeFileAtomically(path, bytes);
      }) {}

core::Result<std::vector<std::string>> PImageStore::imageNames(const Path& directory) {
    auto names = core::files::listNames(directory);
    if (!names)
        return names.error();
    // Left-over temporary files of an interrupted write are not pictures.
    std::erase_if(*names, [](const std::string& name) { return !core::isUuidString(name); });
    // readyPreparedChange runs binary searches on this list, so it has to stay sorted.
    std::sort(names->begin(), names->end());
    return names;
}

core::Result<PImageStore::Path> PImageStore::generateURLForRef(const PRef& ref) const {
    // Only a UUID becomes a file name, so a uid such as "../x" cannot lead out of the directory.
    if (!ref.isUuid())
        return PStoreError::invalidRefError(ref);
    return m_directory / ref.uid();
}

bool PImageStore::imageExistsAtRef(const PRef& ref) const {
    // With a remembered listing the answer comes from memory, without a file system call for each
    // ref. The listing is a snapshot, which is why methods that change the directory call
    // forgetFiles first.
    if (m_knownFiles)
        return ref.isUuid() && m_knownFiles->contains(ref.uid());
    const auto url = generateURLForRef(ref);
    return url.ok() && core::files::isFile(*url);
}

core::Status PImageStore::checkImageExistsAtRef(const PRef& ref) const {
    // Tells a ref that can never name a picture from one whose picture is absent, which
    // imageExistsAtRef reports alike as false.
    if (!ref.isUuid())
        return PStoreError::invalidRefError(ref);
    const bool exists =
        m_knownFiles ? m_knownFiles->contains(ref.uid()) : core::files::isFile(m_directory / ref.uid());
    if (!exists)
        return PStoreError::unknownRefErrorWithRef(ref);
    return core::success();
}

std::optional<std::unordered_set<std::string>> PImageStore::listFiles(const Path& directory) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
    if (!listing)
        return std::nullopt;
    std::unordered_set<std::string> names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // As isFile answers: a file, or a link to one; never a directory. Where the directory does
        // not give the type, the entry is looked at.
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            file = core::files::isFile(directory / std::string(name));
        if (file)
            names.emplace(name);
    }
    return names;
}

void PImageStore::rememberFiles() {
    // A directory that cannot be opened gives no listing, not an empty one, so existence checks go
    // back to asking the file system instead of denying every picture.
    m_knownFiles = listFiles(m_directory);
}

void PImageStore::rememberFiles(std::unordered_set<std::string> files) {
    m_knownFiles = std::move(files);
}

core::Status PImageStore::insertImage(const gfx::Image& image, const PRef& ref) {
    auto jpeg = image.encodeJpeg(kJpegQuality);
    if (!jpeg)
        return jpeg.error();
    return insertImageData(*jpeg, ref);
}

core::Status PImageStore::insertImageData(core::ByteView data, const PRef& ref) {
    forgetFiles();
    const auto url = generateURLForRef(ref);
    if (!url)
        return url.error();
    // Checked before encrypting, since the two key derivations are the slow part. Anything under
    // the name counts, even a folder, so an insert replaces nothing.
    if (core::files::exists(*url))
        return PStoreError::insertDuplicateErrorWithRef(ref);
    auto container = PCryptor::encryptData(data, m_password);
    if (!container)
        return container.error();
    return m_writer(*url, *container);
}

core::Result<core::Bytes> PImageStore::openImageDataWithRef(const PRef& ref) const {
    const auto reading = readingForRef(ref);
    if (!reading)
        return reading.error();
    return openImageData(*reading);
}

core::Result<PImageStore::Reading> PImageStore::readingForRef(const PRef& ref) const {
    auto url = generateURLForRef(ref);
    if (!url)
        return url.error();
    return Reading{ref, std::move(*url), m_password};
}

core::Result<core::Bytes> PImageStore::openImageData(const Reading& reading, const core::StopCheck& stopped) {
    auto container = core::files::readRegularFile(reading.file, kFileLimit);
    // Every failed read is reported as an unknown ref, also a file that is too large or not
    // readable; the underlying error tells the real cause. Decryption errors pass through
    // unchanged.
    if (!container) {
        core::Error error = PStoreError::unknownRefErrorWithRef(reading.ref);
        error.underlying = std::make_shared<const core::Error>(container.error());
        return error;
    }
    return PCryptor::decryptData(*container, reading.password, false, stopped);
}

core::Result<std::shared_ptr<const gfx::Image>> PImageStore::openImageWithRef(const PRef& ref) const {
    auto data = openImageDataWithRef(ref);
    if (!data)
        return data.error();
    auto image = gfx::Image::decode(*data);
    // The decrypted bytes are wiped once decoding has read them, whether or not it succeeded.
    OPENSSL_cleanse(data->data(), data->size());
    return image;
}

core::Status PImageStore::deleteImageWithRef(const PRef& ref) {
    forgetFiles();
    const auto url = generateURLForRef(ref);
    if (!url)
        return url.error();
    if (!core::files::exists(*url))
        return PStoreError::unknownRefErrorWithRef(ref);
    return core::files::removeAll(*url);
}

void PImageStore::scheduleRemoval(const PRef& ref) {
    if (std::find(m_scheduledRemovals.begin(), m_scheduledRemovals.end(), ref) == m_scheduledRemovals.end())
        m_scheduledRemovals.push_back(ref);
}

void PImageStore::unscheduleRemoval(const PRef& ref) {
    std::erase(m_scheduledRemovals, ref);
}

void PImageStore::removeScheduled() {
    forgetFiles();
    // A ref whose file is already gone is passed over. The list is emptied afterwards even if a
    // removal failed, so no later call tries it again.
    for (const auto& ref : m_scheduledRemovals)
        if (imageExistsAtRef(ref))
            (void)deleteImageWithRef(ref); // a file that stays behind is only wasted space
    m_scheduledRemovals.clear();
}

// Copies one picture so that it opens with the given password. The password comparison also
// selects the kind of copy: an equal one means a backup, which skips what does not open, and a
// different one means a password change, which keeps the damaged bytes. Skipped and damaged names
// are both added to m_unreadablePictures.
core::Status PImageStore::copyFile(const Path& from, const Path& to, std::string_view password) {
    auto bytes = core::files::readRegularFile(from, kFileLimit);
    if (!bytes) {
        // Under a picture's name, something no write of the program makes (a pipe, a device, a
        // folder, a file larger than any picture) holds no picture: a backup leaves it out as it
        // leaves out a damaged one, instead of failing for good over it.
        if (password == m_password && isNoPictureFile(bytes.error())) {
            m_unreadablePictures.push_back(from.filename().string());
            return core::success();
        }
        return bytes.error();
    }
    // Every picture is opened, also for a byte copy: a backup must never hold one that does not.
    auto plaintext = PCryptor::decryptData(*bytes, m_password);
    if (!plaintext) {
        // A picture already damaged (an earlier build could leave one empty) is lost whatever
        // happens here; it must not stop the copy of every other one. A backup leaves it out (a
        // restore would refuse it); a new password leaves it as it is.
        m_unreadablePictures.push_back(from.filename().string());
        if (password == m_password)
            return core::success();
        return m_writer(to, *bytes);
    }
    if (password == m_password) {
        // Here the plaintext only served to prove that the picture opens; the file is copied with
        // its salts and IV unchanged.
        OPENSSL_cleanse(plaintext->data(), plaintext->size());
        return m_writer(to, *bytes);
    }
    auto container = PCryptor::encryptData(*plaintext, password);
    // Wiped before the result is tested, so that a failed encryption leaves no plaintext behind
    // either.
    OPENSSL_cleanse(plaintext->data(), plaintext->size());
    if (!container)
        return container.error();
    return m_writer(to, *container);
}

core::Status PImageStore::archiveAtURL(const Path& directory, const ProgressBlock& progress) {
    return archiveAtURL(directory, m_password, progress);
}

core::Status PImageStore::archiveAtURL(const Path& directory, std::string_view password,
                                       const ProgressBlock& progress) {
    if (auto made = core::files::createDirectories(directory); !made)
        return made;
    // Empties the target so that no picture of an earlier archive stays in it. The target must
    // therefore never be m_directory, whose names are read only afterwards.
    if (auto cleared = clearDirectory(directory); !cleared)
        return cleared;
    auto names = imageNames(m_directory);
    if (!names)
        return names.error();
    m_unreadablePictures.clear();
    const std::size_t count = names->size();
    for (std::size_t index = 0; index < count; ++index) {
        const std::string& name = (*names)[index];
        if (auto copied = copyFile(m_directory / name, directory / name, password); !copied)
            return copied;
        if (progress) {
            bool stop = false;
            // Called after each copy with the index of the picture just copied: four pictures
            // report 0, 0.25, 0.5 and 0.75. An empty directory never reaches the division.
            progress(index, count, static_cast<double>(index) / static_cast<double>(count), stop);
            // Files copied so far stay in the target; prepareChangePassword removes them through
            // cancelChangePassword.
            if (stop)
                return core::Error::userCancelled();
        }
    }
    return core::success();
}

core::Status PImageStore::reEncryptDataAtURL(const Path& file, std::string_view password) {
    // An equal password returns at once without touching the file, so success here does not show
    // that it exists or opens.
    if (password == m_password)
        return core::success();
    return copyFile(file, file, password);
}

core::Status PImageStore::unarchiveByMovingAtURL(const Path& directory, std::string password) {
    forgetFiles();
    if (!core::files::isDirectory(directory))
        return PStoreError::unarchiveURLInvalidErrorWithURL(directory);
    if (auto replaced = core::files::replaceItem(m_directory, directory); !replaced)
        return replaced;
    // Changed only after the directory is replaced; on a failure the old password still fits the
    // old files.
    m_password = std::move(password);
    return core::success();
}

core::Status PImageStore::prepareChangePassword(std::string password, const Path& tempDirectory,
                                                const ProgressBlock& progress) {
    m_preparedPassword = std::move(password);
    m_preparedTempDirectory = tempDirectory;
    // The parameter was moved from above, so the archive is given the stored copy. On failure or
    // cancellation the preparation is dropped, and the archive's error is returned rather than
    // that of the clean-up.
    if (auto archived = archiveAtURL(tempDirectory, *m_preparedPassword, progress); !archived) {
        (void)cancelChangePassword();
        return archived;
    }
    return core::success();
}

core::Status PImageStore::readyPreparedChange() {
    if (!m_preparedPassword || !m_preparedTempDirectory)
        return PStoreError::nothingPreparedError();
    // If the prepared directory has vanished, an empty one takes its place and the loop below
    // copies every current picture again.
    if (auto made = core::files::createDirectories(*m_preparedTempDirectory); !made)
        return made;
    auto current = imageNames(m_directory);
    if (!current)
        return current.error();
    auto prepared = imageNames(*m_preparedTempDirectory);
    if (!prepared)
        return prepared.error();
    // Pictures may have been added or deleted since the preparation. With A, B, D current and A,
    // B, C prepared, D is copied under the new password and C is removed. Only names are compared,
    // so A and B are not copied again.
    for (const auto& name : *current)
        if (!std::binary_search(prepared->begin(), prepared->end(), name))
            if (auto copied =
                    copyFile(m_directory / name, *m_preparedTempDirectory / name, *m_preparedPassword);
                !copied)
                return copied;
    for (const auto& name : *prepared)
        if (!std::binary_search(current->begin(), current->end(), name))
            if (auto removed = core::files::removeAll(*m_preparedTempDirectory / name); !removed)
                return removed;
    return core::success();
}

void PImageStore::adoptPreparedPassword() {
    // Without a preparation the current password stays. Nothing on disk is touched here, so the
    // prepared directory must already be in place.
    if (m_preparedPassword)
        m_password = std::move(*m_preparedPassword);
    m_preparedPassword.reset();
    m_preparedTempDirectory.reset();
}

core::Status PImageStore::commitChangePassword() {
    forgetFiles();
    // Success guarantees that both prepared values are set, which the dereference below relies on.
    // If this step or the replacement fails, the old password and the preparation are kept, so the
    // commit can be tried again.
    if (auto ready = readyPreparedChange(); !ready)
        return ready;
    if (auto replaced = core::files::replaceItem(m_directory, *m_preparedTempDirectory); !replaced)
        return replaced;
    adoptPreparedPassword();
    return core::success();
}

core::Status PImageStore::cancelChangePassword() {
    core::Status status = core::success();
    if (m_preparedTempDirectory && core::files::exists(*m_preparedTempDirectory))
        status = core::files::removeAll(*m_preparedTempDirectory);
    // The preparation is forgotten even when its directory could not be removed; the returned
    // status then carries that error. With nothing prepared the call succeeds.
    m_preparedPassword.reset();
    m_preparedTempDirectory.reset();
    return status;
}

} // namespace model
