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
    {BackupContents::Refusal::Damaged, "damaged", "is damaged: it does not open"},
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

core::Error BackupContents::storeRefusal(std::string entry, const core::Error& cause) {
    if (refusalOf(cause))
        return cause;
    for (const core::Error* error = &cause; error != nullptr; error = error->underlying.get())
        if (error->domain == core::kPosixErrorDomain)
            return cause;
    return refusal(Refusal::Damaged, std::move(entry), cause);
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

std::vector<std::string> BackupContents::namedAndMissing(const nlohmann::json& data, const Path& images) {
    std::vector<std::string> missing;
    for (const auto& name : namedPictures(data))
        if (!core::files::exists(images / name))
            missing.push_back(name);
    return missing;
}

core::Status BackupContents::writeLeftOut(const Path& archive, const std::vector<std::string>& names) {
    if (names.empty())
        return core::success();
    std::string text;
    for (const auto& name : names)
        text += name + "\n";
    // A list the restore would refuse must not make a backup that says it is whole.
    if (text.size() > kLeftOutLimit.bytes)
        return core::Error::posix(EFBIG, "backup " + (archive / kLeftOutName).string());
    return core::files::writeFileAtomically(archive / kLeftOutName, std::string_view(text));
}

core::Result<std::set<std::string>> BackupContents::readLeftOut(const Path& folder) {
    const Path list = folder / kLeftOutName;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(list, ec)))
        return std::set<std::string>();
    auto bytes = readEntry(list, kLeftOutLimit);
    if (!bytes)
        return bytes.error();
    std::set<std::string> names;
    std::string line;
    for (const auto byte : *bytes) {
        if (static_cast<char>(byte) != '\n') {
            line.push_back(static_cast<char>(byte));
            continue;
        }
        // Only picture names count; any other line names nothing a store could name.
        if (core::isUuidString(line))
            names.insert(line);
        line.clear();
    }
    if (core::isUuidString(line))
        names.insert(line);
    return names;
}

core::Result<std::vector<std::string>> BackupContents::checkDownloaded(const Path& staging,
                                                                       std::string_view password) {
    const Path store = staging / DAccount::kStoreFileName;
    const Path images = staging / DAccount::kImagesDirectoryName;
    auto opened = PStore::initOpenWithURL(store, password);
    if (!opened)
        return opened.error();
    // The password opened the header: data that does not open now is damage, not a wrong password.
    if (auto loaded = (*opened)->loadWithError(); !loaded)
        return storeRefusal(DAccount::kStoreFileName, loaded.error());
    const auto& data = *(*opened)->data();
    auto leftOut = readLeftOut(staging);
    if (!leftOut)
        return leftOut.error();
    // Every picture the store names comes back, or nothing does: a backup that lost one would
    // otherwise restore as a success and the account would lose it. Only a picture the backup
    // itself says it left out (it was damaged or gone in the account already) may be missing.
    const std::string imagesName = DAccount::kImagesDirectoryName;
    std::vector<std::string> missing;
    for (const auto& name : namedAndMissing(data, images)) {
        if (!leftOut->contains(name))
            return refusal(Refusal::Missing, imagesName + "/" + name,
                           core::Error::posix(ENOENT, "restore " + (images / name).string()));
        missing.push_back(name);
    }
    if (!core::files::isDirectory(images))
        return missing;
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
    return missing;
}

} // namespace model
