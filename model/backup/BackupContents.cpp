#include "model/backup/BackupContents.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/store/PCryptor.h"
#include "model/store/PImageStore.h"
#include "model/store/PLeftovers.h"
#include "model/store/PProtocol.h"
#include "model/store/PStore.h"
#include "platform/core/Uuid.h"

#include <cerrno>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

namespace model {

namespace {

constexpr const char* kRefusalKey = "BackupRefusal";
constexpr const char* kEntryKey = "BackupEntry";

struct RefusalName {
    BackupContents::Refusal refusal;
    const char* name;   // in the userInfo
    const char* saying; // in the message, after the entry
};

constexpr RefusalName kRefusals[] = {
    {BackupContents::Refusal::Link, "link", "is a symbolic link or lies behind one"},
    {BackupContents::Refusal::NotAFile, "not.file", "is not a file (a pipe, a device or a socket)"},
    {BackupContents::Refusal::Folder, "folder", "is a folder"},
    {BackupContents::Refusal::NotAFolder, "not.folder", "is not a folder"},
    {BackupContents::Refusal::TooLarge, "too.large", "is larger than any the program writes"},
    {BackupContents::Refusal::WrongPassword, "password", "does not open with the backup's password"},
    {BackupContents::Refusal::Missing, "missing", "is named by the backup's store and missing"},
};

const RefusalName& nameOf(BackupContents::Refusal refusal) {
    for (const auto& entry : kRefusals)
        if (entry.refusal == refusal)
            return entry;
    return kRefusals[0];
}

void collectNamedPictures(const nlohmann::json& value, std::set<std::string>& names) {
    if (value.is_array()) {
        for (const auto& element : value)
            collectNamedPictures(element, names);
        return;
    }
    if (!value.is_object())
        return;
    for (const auto& [key, member] : value.items()) {
        if ((key == PKey::image || key == PKey::photo) && member.is_object()) {
            const auto uid = member.find("uid");
            if (uid != member.end() && uid->is_string() && core::isUuidString(uid->get<std::string>())) {
                names.insert(uid->get<std::string>());
                continue;
            }
        }
        collectNamedPictures(member, names);
    }
}

} // namespace

core::Error BackupContents::refusal(Refusal why, std::string entry, const core::Error& cause) {
    const auto& name = nameOf(why);
    core::Error error = Domain::errorWithCode(Domain::kBackupEntryRefused);
    error.message = "the backup cannot be restored: " + entry + " " + name.saying;
    error.userInfo[kRefusalKey] = name.name;
    error.userInfo[kEntryKey] = std::move(entry);
    error.underlying = std::make_shared<const core::Error>(cause);
    return error;
}

core::Error BackupContents::refusedRead(std::string entry, const core::Error& cause) {
    if (cause.domain != core::kPosixErrorDomain)
        return cause;
    switch (cause.code) {
    case ELOOP:
        return refusal(Refusal::Link, std::move(entry), cause);
    case EISDIR:
        return refusal(Refusal::Folder, std::move(entry), cause);
    case EINVAL:
        return refusal(Refusal::NotAFile, std::move(entry), cause);
    case EFBIG:
        return refusal(Refusal::TooLarge, std::move(entry), cause);
    default:
        return cause;
    }
}

std::optional<BackupContents::Refusal> BackupContents::refusalOf(const core::Error& error) {
    if (!error.is(Domain::kErrorDomain, Domain::kBackupEntryRefused))
        return std::nullopt;
    const auto found = error.userInfo.find(kRefusalKey);
    if (found == error.userInfo.end())
        return std::nullopt;
    for (const auto& entry : kRefusals)
        if (found->second == entry.name)
            return entry.refusal;
    return std::nullopt;
}

std::string BackupContents::refusedEntry(const core::Error& error) {
    const auto found = error.userInfo.find(kEntryKey);
    return found == error.userInfo.end() ? std::string() : found->second;
}

core::Result<core::Bytes> BackupContents::readEntry(const Path& file, const core::files::FileLimit& limit) {
    auto bytes = core::files::readRegularFileNoFollow(file, limit);
    if (!bytes)
        return refusedRead(file.filename().string(), bytes.error());
    return bytes;
}

std::set<std::string> BackupContents::namedPictures(const nlohmann::json& data) {
    std::set<std::string> names;
    collectNamedPictures(data, names);
    return names;
}

core::Status BackupContents::checkDownloaded(const Path& staging, std::string_view password) {
    const Path store = staging / DAccount::kStoreFileName;
    const Path images = staging / DAccount::kImagesDirectoryName;
    auto opened = PStore::initOpenWithURL(store, password);
    if (!opened)
        return opened.error();
    if (auto loaded = (*opened)->loadWithError(); !loaded)
        return loaded;
    const auto& data = *(*opened)->data();
    // Every picture the store names comes back, or nothing does: a backup that lost one would
    // otherwise restore as a success and the account would lose it.
    const std::string imagesName = DAccount::kImagesDirectoryName;
    for (const auto& name : namedPictures(data))
        if (!core::files::exists(images / name))
            return refusal(Refusal::Missing, imagesName + "/" + name,
                           core::Error::posix(ENOENT, "restore " + (images / name).string()));
    if (!core::files::isDirectory(images))
        return core::success();
    // A backup cut off leaves pictures its store does not name yet: they are not part of it.
    const PLeftovers leftovers(store, images, staging / DAccount::kPasswordChangeDirectoryName);
    if (auto removed = leftovers.removeUnnamedPictures(data); !removed)
        return removed.error();
    auto names = core::files::listNames(images);
    if (!names)
        return names.error();
    for (const auto& name : *names) {
        if (!core::isUuidString(name))
            continue;
        auto container = core::files::readRegularFileNoFollow(images / name, PImageStore::kFileLimit);
        if (!container)
            return refusedRead(imagesName + "/" + name, container.error());
        auto plaintext = PCryptor::decryptData(*container, password);
        if (!plaintext)
            return refusal(Refusal::WrongPassword, imagesName + "/" + name, plaintext.error());
        OPENSSL_cleanse(plaintext->data(), plaintext->size());
    }
    return core::success();
}

} // namespace model
