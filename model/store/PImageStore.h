#pragma once

#include "model/store/PRef.h"
#include "platform/core/Bytes.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"
#include "platform/core/StopCheck.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace gfx {
class Image;
}

namespace model {

// The pictures of an account: one file per picture in the directory "im", named by the uid of the
// picture's ref (UUID text only, so no name can lead out of the directory), holding an encryption
// container of the JPEG at quality 85. A file is written once and never rewritten under the same
// password. Used on the account queue only.
class PImageStore final {
public:
    using Path = core::files::Path;
    using FileWriter = std::function<core::Status(const Path&, core::ByteView)>;
    // Called after each file with its index (from 0), the count, index / count, and a flag that
    // stops the operation with the user-cancelled error.
    using ProgressBlock =
        std::function<void(std::size_t index, std::size_t count, double fraction, bool& stop)>;

    static constexpr int kJpegQuality = 85;
    // A stored picture is the encrypted form of a picture file the program took in.
    static const core::files::FileLimit kFileLimit;
    // Far more pictures than any account holds (a few thousand scans at the most): a backup's picture
    // folder that names more was filled by someone else, and is refused rather than listed whole.
    static constexpr std::size_t kMostPictures = 100000;
    // Whether `name` is one a picture file has (UUID text).
    static bool isPictureName(std::string_view name);

    // Creates the directory (with its parents) when it is missing.
    static core::Result<std::shared_ptr<PImageStore>> initWithURL(const Path& directory,
                                                                  std::string password);
    PImageStore(Path directory, std::string password);
    PImageStore(const PImageStore&) = delete;
    PImageStore& operator=(const PImageStore&) = delete;

    // The file of the ref; refs that are not UUID text name no file (code 4).
    core::Result<Path> generateURLForRef(const PRef& ref) const;
    bool imageExistsAtRef(const PRef& ref) const;
    bool imageNotExistsAtRef(const PRef& ref) const { return !imageExistsAtRef(ref); }
    // Success when the file exists; else code 1.
    core::Status checkImageExistsAtRef(const PRef& ref) const;

    // Loading a whole account asks after every picture: rememberFiles() lists the directory once
    // and the existence questions are answered from that list until forgetFiles() or the next
    // change of the directory through this store (which forgets it). Without a list (or when the
    // listing fails) every question looks at the file itself.
    void rememberFiles();
    // Takes a listing of this store's directory made by listFiles() instead of listing it again.
    void rememberFiles(std::unordered_set<std::string> files);
    void forgetFiles() { m_knownFiles.reset(); }
    // The names listed (files only), or none.
    const std::optional<std::unordered_set<std::string>>& rememberedFiles() const { return m_knownFiles; }

    // JPEG at quality 85, then insertImageData.
    core::Status insertImage(const gfx::Image& image, const PRef& ref);
    // Encrypts and writes the bytes atomically; a file already there: code 2, left untouched.
    core::Status insertImageData(core::ByteView data, const PRef& ref);
    // The decrypted JPEG bytes; a missing file: code 1; the decryption error when it does not open.
    core::Result<core::Bytes> openImageDataWithRef(const PRef& ref) const;
    // What reading one picture needs, copied on the account queue so that the reading itself (key
    // derivations, MAC, decryption) can run on any thread from these immutable inputs alone.
    struct Reading {
        PRef ref;
        Path file;
        std::string password;
    };
    core::Result<Reading> readingForRef(const PRef& ref) const;
    // openImageDataWithRef from a reading; any thread. `stopped` is asked between its steps.
    static core::Result<core::Bytes> openImageData(const Reading& reading,
                                                   const core::StopCheck& stopped = {});
    core::Result<std::shared_ptr<const gfx::Image>> openImageWithRef(const PRef& ref) const;
    // Removes the file; a missing one: code 1.
    core::Status deleteImageWithRef(const PRef& ref);

    // Files to remove once the store file that no longer names them is written (see DContext).
    void scheduleRemoval(const PRef& ref);
    void unscheduleRemoval(const PRef& ref);
    // Removes the scheduled files; ones already gone are simply forgotten.
    void removeScheduled();
    const std::vector<PRef>& scheduledRemovals() const { return m_scheduledRemovals; }

    // A complete copy of the directory in `directory` (created, then emptied), encrypted with the
    // password: byte copies when it is the current one, re-encrypted otherwise. The directory itself
    // is never changed. Each picture is decrypted on the way; one that does not open with the
    // current password (damaged before) stops nothing: a copy under the same password (a backup)
    // leaves it out, one under another password takes it as it is. So does a backup with an entry
    // that is no picture file at all (a pipe, a folder, a file larger than any picture).
    // unreadablePictures() names them.
    core::Status archiveAtURL(const Path& directory, const ProgressBlock& progress);
    core::Status archiveAtURL(const Path& directory, std::string_view password,
                              const ProgressBlock& progress);
    // The pictures the last archive or password change found damaged (see archiveAtURL).
    const std::vector<std::string>& unreadablePictures() const { return m_unreadablePictures; }
    // Re-encrypts one file in place from the current password to the given one.
    core::Status reEncryptDataAtURL(const Path& file, std::string_view password);
    // Makes `directory` the image directory (by renames: a failure keeps the old one) and adopts the
    // password. Code 3 when there is no such directory.
    core::Status unarchiveByMovingAtURL(const Path& directory, std::string password);

    // -- password change, image half
    core::Status prepareChangePassword(std::string password, const Path& tempDirectory,
                                       const ProgressBlock& progress);
    // readyPreparedChange, the directory put in place, the password adopted.
    core::Status commitChangePassword();
    core::Status cancelChangePassword();
    // Brings the prepared copy up to date with pictures written or removed since the preparation.
    core::Status readyPreparedChange();
    // After the caller has put the prepared directory in place: the new password holds from now.
    void adoptPreparedPassword();
    const std::optional<std::string>& preparedPassword() const { return m_preparedPassword; }
    const std::optional<Path>& preparedTempDirectoryURL() const { return m_preparedTempDirectory; }

    const Path& storeURL() const { return m_directory; }
    const std::string& password() const { return m_password; }
    void setPassword(std::string password) { m_password = std::move(password); }
    // The writer of every image file (tests put in a failing one).
    void setFileWriter(FileWriter writer) { m_writer = std::move(writer); }
    // The names of a directory's files and links to files (never directories), as rememberFiles()
    // lists them; none when the directory cannot be listed.
    static std::optional<std::unordered_set<std::string>> listFiles(const Path& directory);
    // The picture files of a directory (UUID names only), sorted.
    static core::Result<std::vector<std::string>> imageNames(const Path& directory);

private:
    core::Status copyFile(const Path& from, const Path& to, std::string_view password);

    Path m_directory;
    std::string m_password;
    // The names of the directory's files (not directories) at the last rememberFiles().
    std::optional<std::unordered_set<std::string>> m_knownFiles;
    std::optional<std::string> m_preparedPassword;
    std::optional<Path> m_preparedTempDirectory;
    std::vector<PRef> m_scheduledRemovals;
    std::vector<std::string> m_unreadablePictures;
    FileWriter m_writer;
};

} // namespace model
