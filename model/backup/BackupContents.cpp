#include "model/backup/BackupContents.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/store/PCryptor.h"
#include "model/store/PImageStore.h"
#include "model/store/PLeftovers.h"
#include "model/store/PStore.h"
#include "platform/core/Uuid.h"

#include <cerrno>
#include <openssl/crypto.h>

namespace model {

core::Error BackupContents::refusal(std::string what, const core::Error& cause) {
    core::Error error = Domain::errorWithCode(Domain::kBackupEntryRefused);
    error.message = "the backup cannot be restored: " + std::move(what);
    error.underlying = std::make_shared<const core::Error>(cause);
    return error;
}

core::Error BackupContents::refusedRead(std::string name, const core::Error& cause) {
    if (cause.domain != core::kPosixErrorDomain)
        return cause;
    switch (cause.code) {
    case ELOOP:
        return refusal(name + " is a symbolic link", cause);
    case EISDIR:
        return refusal(name + " is a folder", cause);
    case EINVAL:
        return refusal(name + " is not a file (a pipe, a device or a socket)", cause);
    case EFBIG:
        return refusal(name + " is larger than any the program writes", cause);
    default:
        return cause;
    }
}

core::Result<core::Bytes> BackupContents::readEntry(const Path& file, const core::files::FileLimit& limit) {
    auto bytes = core::files::readRegularFileNoFollow(file, limit);
    if (!bytes)
        return refusedRead(file.filename().string(), bytes.error());
    return bytes;
}

core::Status BackupContents::checkDownloaded(const Path& staging, std::string_view password) {
    const Path store = staging / DAccount::kStoreFileName;
    const Path images = staging / DAccount::kImagesDirectoryName;
    auto opened = PStore::initOpenWithURL(store, password);
    if (!opened)
        return opened.error();
    if (auto loaded = (*opened)->loadWithError(); !loaded)
        return loaded;
    if (!core::files::isDirectory(images))
        return core::success();
    // A backup cut off leaves pictures its store does not name yet: they are not part of it.
    const PLeftovers leftovers(store, images, staging / DAccount::kPasswordChangeDirectoryName);
    if (auto removed = leftovers.removeUnnamedPictures(*(*opened)->data()); !removed)
        return removed.error();
    auto names = core::files::listNames(images);
    if (!names)
        return names.error();
    for (const auto& name : *names) {
        if (!core::isUuidString(name))
            continue;
        auto container = readEntry(images / name, PImageStore::kFileLimit);
        if (!container)
            return container.error();
        auto plaintext = PCryptor::decryptData(*container, password);
        if (!plaintext)
            return refusal("picture " + name + " does not open with the backup's password",
                           plaintext.error());
        OPENSSL_cleanse(plaintext->data(), plaintext->size());
    }
    return core::success();
}

} // namespace model
