/*
 * Checks a downloaded backup folder before a restore uses it, and writes and reads the sealed list
 * of pictures a backup left out. The check opens the store, loads its data, collects the picture
 * names in it and sorts the absent ones, by that list, into left out and lost; then it tries the
 * picture files and adds those that do not open to the lost. A list speaks only for a store file
 * whose SHA-256 digest it carries. Refusals travel as ordinary errors with a short name in their
 * userInfo, from which the reason can be read back.
 */
#include "model/backup/BackupContents.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/store/PCryptor.h"
#include "model/store/PImageStore.h"
#include "model/store/PLeftovers.h"
#include "model/store/PProtocol.h"
#include "model/store/PStore.h"
#include "platform/core/Log.h"
#include "platform/core/Uuid.h"

#include <cerrno>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace model {

namespace {

// Written by refusal and read back by refusalOf and refusedEntry, so both sides must keep using
// the same keys.
constexpr const char* kRefusalKey = "BackupRefusal";
constexpr const char* kEntryKey = "BackupEntry";

struct RefusalName {
    BackupContents::Refusal refusal;
    const char* name;   // in the userInfo
    const char* saying; // in the message, after the entry
};

// Searched both ways: nameOf goes from the value to its row, refusalOf from the name back to the
// value. Names must therefore stay unique, and a new value needs its row here, or nameOf falls
// back to the first row and reports a link.
constexpr RefusalName kRefusals[] = {
    {BackupContents::Refusal::Link, "link", "is a symbolic link or lies behind one"},
    {BackupContents::Refusal::NotAFile, "not.file",
     "is not a plain file (a pipe, a device, a socket, or a file with holes)"},
    {BackupContents::Refusal::Folder, "folder", "is a folder"},
    {BackupContents::Refusal::NotAFolder, "not.folder", "is not a folder"},
    {BackupContents::Refusal::TooLarge, "too.large", "is larger than any the program writes"},
    {BackupContents::Refusal::Damaged, "damaged", "is damaged: it does not open"},
    {BackupContents::Refusal::ListNotSealed, "list.not.sealed",
     "does not open with the backup's password (it was altered or written by someone else)"},
    {BackupContents::Refusal::ListElsewhere, "list.elsewhere", "was sealed for another backup"},
};

// The digest that ties a sealed list to the one store file it was written beside.
core::Result<std::string> digestOfStoreFile(const core::files::Path& store) {
    // Read as an entry, so a link or an oversized file in the store's place comes back as a
    // refusal and is not digested.
    auto bytes = BackupContents::readEntry(store, PStore::kFileLimit);
    if (!bytes)
        return bytes.error();
    return BackupContents::storeDigest(*bytes);
}

// Elements that are not UUID strings are dropped without spoiling the rest of the list, and
// duplicates fold into one.
std::set<std::string> pictureNamesIn(const nlohmann::json& names) {
    std::set<std::string> pictures;
    for (const auto& name : names)
        if (name.is_string() && core::isUuidString(name.get<std::string>()))
            pictures.insert(name.get<std::string>());
    return pictures;
}

// One store's part of an opened list, when it is well formed.
std::optional<BackupContents::LeftOutOf> leftOutPart(const nlohmann::json& part) {
    if (!part.is_object())
        return std::nullopt;
    const auto pictures = part.find("pictures");
    const auto store = part.find("store");
    // Both types are checked before the values are taken, because get would throw on a mismatch; a
    // part of the wrong shape simply gives none.
    if (pictures == part.end() || !pictures->is_array() || store == part.end() || !store->is_string())
        return std::nullopt;
    return BackupContents::LeftOutOf{store->get<std::string>(), pictureNamesIn(*pictures)};
}

const RefusalName& nameOf(BackupContents::Refusal refusal) {
    for (const auto& entry : kRefusals)
        if (entry.refusal == refusal)
            return entry;
    return kRefusals[0];
}

// Walks the tree to its leaves. An object under PKey::image or PKey::photo with a UUID for its uid
// is taken as a picture and not searched further; one without such a uid is walked like any other
// member, so pictures nested deeper are still found.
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
            // The UUID test also guards a path: namedAndMissing joins these names to the picture
            // folder, so a uid such as "../x" must not get through.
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
    // Moved only here, after the message has used the text.
    error.userInfo[kEntryKey] = std::move(entry);
    error.underlying = std::make_shared<const core::Error>(cause);
    return error;
}

// Only the errno values that describe the entry itself turn into refusals. Another one, such as
// EACCES or EIO, goes back unchanged, and refusalOf then finds no refusal in it.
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
    // A cause that is already a refusal keeps its own reason; wrapped again, a link would be
    // reported as damage.
    if (refusalOf(cause))
        return cause;
    // The whole chain is searched, because a failed read may lie beneath a store error: an EIO two
    // levels down still makes this a system error and not damage.
    for (const core::Error* error = &cause; error != nullptr; error = error->underlying.get())
        if (error->domain == core::kPosixErrorDomain)
            return cause;
    return refusal(Refusal::Damaged, std::move(entry), cause);
}

// Looks at the outermost error only: a refusal that is merely the underlying cause of another
// error gives none, and so does a name no row has.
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

// Only presence counts here. A file that exists but does not open is not in this answer;
// checkDownloaded finds it later, when it tries the files. The order comes from the std::set.
std::vector<std::string> BackupContents::namedAndMissing(const nlohmann::json& data, const Path& images) {
    std::vector<std::string> missing;
    for (const auto& name : namedPictures(data))
        if (!core::files::exists(images / name))
            missing.push_back(name);
    return missing;
}

std::string BackupContents::storeDigest(core::ByteView store) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(store.data(), store.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        core::stopProgram("SHA-256 is not available");
    return core::base64Encode(core::ByteView(digest, length));
}

bool BackupContents::pictureOpens(core::ByteView container, std::string_view password) {
    auto plaintext = PCryptor::decryptData(container, password);
    if (!plaintext)
        return false;
    // Only the yes or no is wanted, so the decrypted picture is wiped before its memory is
    // released. OPENSSL_cleanse is used because a compiler may drop a plain memset on memory about
    // to be freed.
    OPENSSL_cleanse(plaintext->data(), plaintext->size());
    return true;
}

bool BackupContents::pictureOpens(const PieceReader& read, std::string_view password) {
    const auto opens = checkPicture(read, password);
    return opens && *opens;
}

core::Result<bool> BackupContents::checkPicture(const PieceReader& read, std::string_view password) {
    PCryptor::ContainerCheck check(password);
    // The check ends the read at the first piece that cannot belong to a picture of this password.
    bool refusedByCheck = false;
    const auto readWhole = read([&](core::ByteView piece) {
        auto added = check.add(piece);
        refusedByCheck = !added;
        return added;
    });
    // A refused piece and a failed read both arrive here as an error, and the flag tells them
    // apart: the first is the answer false, the second stays an error for the caller to judge.
    if (!readWhole) {
        if (refusedByCheck)
            return false;
        return readWhole.error();
    }
    // Accepting each piece is not enough: the answer is true only when finish agrees as well.
    return check.finish().ok();
}

BackupContents::PieceReader BackupContents::pictureReader(const core::files::OpenFolder& folder,
                                                          std::string name) {
    // The folder is held by reference and must outlive the reader; the name belongs to the reader.
    return [&folder, name = std::move(name)](const std::function<core::Status(core::ByteView)>& take) {
        return core::files::readRegularFileNoFollow(folder, name, PImageStore::kFileLimit, take);
    };
}

core::Status BackupContents::writeLeftOut(const Path& archive, const std::vector<std::string>& names,
                                          std::string_view password,
                                          const std::optional<LeftOutOf>& earlier) {
    // A list from an earlier backup must go: beside a changed store its digest would no longer
    // match, and readLeftOut would refuse it as ListElsewhere.
    if (names.empty()) {
        if (core::files::exists(archive / kLeftOutName))
            return core::files::removeAll(archive / kLeftOutName);
        return core::success();
    }
    auto digest = digestOfStoreFile(archive / DAccount::kStoreFileName);
    if (!digest)
        return digest.error();
    nlohmann::json list = {{"store", *digest}, {"pictures", names}};
    // Earlier builds read "store" and "pictures" only: the new store's part stays where they look.
    if (earlier && earlier->store != *digest)
        list["earlier"] = {{"store", earlier->store}, {"pictures", earlier->pictures}};
    auto sealed = PCryptor::encryptData(core::bytesOf(list.dump()), password);
    if (!sealed)
        return sealed.error();
    // A list the restore would refuse must not make a backup that says it is whole.
    if (sealed->size() > kLeftOutLimit.bytes)
        return core::Error::posix(EFBIG, "backup " + (archive / kLeftOutName).string());
    // Replaced in one step, since a half-written list would not open and a restore would refuse
    // the backup as ListNotSealed.
    return core::files::writeFileAtomically(archive / kLeftOutName, *sealed);
}

// Three outcomes must stay distinct: an error when the list does not open or is malformed, an
// empty optional when it speaks for another store, and a set, possibly empty, when it speaks for
// this one. A list for store B with an earlier part for A answers digest B with B's pictures, A
// with A's, and C with the empty optional.
core::Result<std::optional<std::set<std::string>>>
BackupContents::leftOutFor(core::ByteView sealed, std::string_view password, std::string_view store) {
    auto opened = PCryptor::decryptData(sealed, password);
    if (!opened)
        return refusal(Refusal::ListNotSealed, kLeftOutName, opened.error());
    // With exceptions switched off, malformed text becomes a discarded value, which leftOutPart
    // rejects because it is not an object.
    const auto parsed = nlohmann::json::parse(core::textOf(*opened), nullptr, false);
    const auto latest = leftOutPart(parsed);
    if (!latest)
        return refusal(Refusal::ListNotSealed, kLeftOutName,
                       core::Error::posix(EINVAL, std::string("restore ") + kLeftOutName + ": not a list"));
    if (latest->store == store)
        return std::optional(latest->pictures);
    // The part the list carries over for the store it replaces, while that store is still there.
    const auto earlier = parsed.find("earlier");
    if (earlier != parsed.end())
        if (const auto part = leftOutPart(*earlier); part && part->store == store)
            return std::optional(part->pictures);
    return std::optional<std::set<std::string>>();
}

core::Result<std::set<std::string>> BackupContents::readLeftOut(const Path& folder,
                                                                std::string_view password) {
    const Path list = folder / kLeftOutName;
    std::error_code ec;
    // symlink_status looks at the link itself, so even a dangling link counts as present and goes
    // on to readEntry to be refused, where a followed check would take it for no list.
    if (!std::filesystem::exists(std::filesystem::symlink_status(list, ec)))
        return std::set<std::string>();
    auto sealed = readEntry(list, kLeftOutLimit);
    if (!sealed)
        return sealed.error();
    auto digest = digestOfStoreFile(folder / DAccount::kStoreFileName);
    if (!digest)
        return digest.error();
    auto pictures = leftOutFor(*sealed, password, *digest);
    if (!pictures)
        return pictures.error();
    // A list moved in from another backup of the same account opens too; only this store's counts.
    if (!*pictures)
        return refusal(Refusal::ListElsewhere, kLeftOutName,
                       core::Error::posix(EINVAL, "restore " + list.string() + ": another store's list"));
    return std::move(**pictures);
}

core::Result<std::set<std::string>> BackupContents::leftOutExcusing(const Path& folder,
                                                                    std::string_view password,
                                                                    const std::vector<std::string>& missing) {
    auto leftOut = readLeftOut(folder, password);
    // The order of the tests matters: error() may be asked only once leftOut is known to have
    // failed. A list for another store gives an empty set when nothing is missing, but stays a
    // refusal as soon as one picture is.
    if (leftOut || refusalOf(leftOut.error()) != Refusal::ListElsewhere || !missing.empty())
        return leftOut;
    core::logLine("restore: the list of left-out pictures speaks for another store; this one lacks none");
    return std::set<std::string>();
}

core::Result<BackupContents::Checked> BackupContents::checkDownloaded(const Path& staging,
                                                                      std::string_view password) {
    const Path store = staging / DAccount::kStoreFileName;
    const Path images = staging / DAccount::kImagesDirectoryName;
    auto opened = PStore::initOpenWithURL(store, password);
    if (!opened)
        return opened.error();
    // The password opened the header: data that does not open now is damage, not a wrong password.
    if (auto loaded = (*opened)->loadWithError(); !loaded)
        return storeRefusal(DAccount::kStoreFileName, loaded.error());
    // A reference into the opened store, which must stay alive to the end: the cleanup and the
    // description of losses still read it.
    const auto& data = *(*opened)->data();
    // Worked out before the list is read, because leftOutExcusing needs to know whether there is
    // anything to excuse.
    auto missing = namedAndMissing(data, images);
    auto leftOut = leftOutExcusing(staging, password, missing);
    if (!leftOut)
        return leftOut.error();
    // If A and B are missing and the list names only A, leftOut becomes {A} and lost {B}. The
    // names are moved out, so missing must not be read after the loop.
    Checked checked;
    // Only a picture the backup itself says it left out (it was damaged or gone in the account
    // already) may be missing without a word; any other is one the backup lost.
    for (auto& name : missing)
        (leftOut->contains(name) ? checked.leftOut : checked.lost).push_back(std::move(name));
    if (core::files::isDirectory(images)) {
        // The picture folder held open, never through a link, before anything in it is removed.
        const std::string imagesName = DAccount::kImagesDirectoryName;
        auto top = core::files::OpenFolder::open(staging);
        if (!top)
            return top.error();
        auto pictures = top->child(imagesName);
        if (!pictures)
            return refusedRead(imagesName, pictures.error());
        // A backup cut off leaves pictures its store does not name yet: they are not part of it.
        const PLeftovers leftovers(store, images, staging / DAccount::kPasswordChangeDirectoryName);
        // Done before the folder is listed, so that a stray picture the store does not name,
        // perhaps cut short, is not tried and reported as lost.
        if (auto removed = leftovers.removeUnnamedPictures(data); !removed)
            return removed.error();
        auto names = pictures->names();
        if (!names)
            return names.error();
        for (const auto& name : *names) {
            // The store's picture names are UUIDs too, so a file with another kind of name cannot
            // be one of them and is passed over.
            if (!core::isUuidString(name))
                continue;
            // A piece at a time: a file planted large under a picture's name never stands in
            // memory whole.
            const auto opens = checkPicture(pictureReader(*pictures, name), password);
            // An entry that cannot be read ends the whole check, while one that is read but does
            // not open is counted below and the loop goes on.
            if (!opens)
                return refusedRead(imagesName + "/" + name, opens.error());
            if (!*opens) {
                core::logLine("restore: picture " + imagesName + "/" + name +
                              " does not open with the backup's password");
                // Counted as lost even when the list names it, since the list excuses absence
                // only. It cannot be in lost already: the earlier entries were absent from the
                // folder, and this file is there.
                checked.lost.push_back(name);
            }
        }
    }
    // Both kinds come back without content, so describe gets them as one set: leftOut {A} and lost
    // {B, C} give {A, B, C}. The separate lists stay in the answer because only the lost ones need
    // the person's consent.
    std::set<std::string> without(checked.leftOut.begin(), checked.leftOut.end());
    without.insert(checked.lost.begin(), checked.lost.end());
    checked.losses = BackupLosses::describe(data, without);
    return checked;
}

} // namespace model
