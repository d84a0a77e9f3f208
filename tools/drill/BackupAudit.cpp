/*
 * Judges a backup folder by opening its store with the PINs offered and following the pictures
 * named there to their files. lookAtBackup settles the PIN first, then gathers the picture uids,
 * sets apart those without a file and asks the backup's own list which of them it excuses. Files
 * that exist go to PictureOpenings, which decrypts them and remembers the successes. Findings
 * gather as text, so one bad picture does not hide the next; a store that does not load ends the
 * look at once.
 */
#include "BackupAudit.h"

#include "model/account/DAccount.h"
#include "model/backup/BackupContents.h"
#include "model/store/PCryptor.h"
#include "model/store/PImageStore.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace drill {

std::optional<std::string> PictureOpenings::problemWith(const std::filesystem::path& file,
                                                        const std::string& pin) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in place of a picture fails the regular
    // file test below.
    if (::lstat(file.c_str(), &info) != 0)
        return std::string("has no file");
    if (!S_ISREG(info.st_mode))
        return std::string("is not a regular file");
    if (info.st_size == 0)
        return std::string("is empty");
    // Times are joined into nanoseconds: 2 s and 5 ns become 2000000005. The PIN belongs to the
    // key because a file that opened with one PIN says nothing about another.
    const Key key{static_cast<std::uint64_t>(info.st_dev),
                  static_cast<std::uint64_t>(info.st_ino),
                  static_cast<std::int64_t>(info.st_size),
                  static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                  static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec,
                  pin};
    if (m_opened.contains(key))
        return std::nullopt;
    const auto bytes = core::files::readRegularFile(file, model::PImageStore::kFileLimit);
    if (!bytes)
        return "cannot be read: " + bytes.error().describe();
    const auto plain = model::PCryptor::decryptData(*bytes, pin);
    if (!plain)
        return "does not open with PIN " + pin + ": " + plain.error().describe();
    // Only successes are kept, so a failing file is read again at the next call. The key was taken
    // before the read; a write that came in between changes the file's times, and the stale entry
    // no longer matches.
    m_opened.emplace(key, true);
    return std::nullopt;
}

BackupLook lookAtBackup(const std::filesystem::path& folder, const std::vector<std::string>& pins,
                        PictureOpenings* openings, const std::set<std::string>& damaged) {
    namespace files = core::files;
    using model::DAccount;
    PictureOpenings once;
    // Without a caller's cache, the local one serves this call alone.
    PictureOpenings& opener = openings ? *openings : once;
    BackupLook look;
    const auto store = folder / DAccount::kStoreFileName;
    look.present = files::isFile(store);
    if (!look.present)
        return look;
    for (const auto& pin : pins) {
        // An error while checking counts as a PIN that does not match, and the next one is tried.
        if (!model::PStore::checkPassword(pin, store).valueOr(false))
            continue;
        look.pin = pin;
        auto opened = model::PStore::initOpenWithURL(store, pin);
        if (!opened || !(*opened)->loadWithError()) {
            look.problems.push_back("the backup does not load");
            return look;
        }
        std::vector<std::string> named;
        // A scan without an image yields the empty default and is passed over. A uid named by two
        // scans is kept twice and counts as two pictures.
        for (const auto& entry : (*opened)->data()->at("scans"))
            if (auto uid = entry.value("/object/image/uid"_json_pointer, std::string()); !uid.empty())
                named.push_back(std::move(uid));
        std::vector<std::string> missing;
        for (const auto& uid : named)
            if (!files::exists(folder / DAccount::kImagesDirectoryName / uid))
                missing.push_back(uid);
        // The list as a restore reads it.
        auto listed = model::BackupContents::leftOutExcusing(folder, pin, missing);
        if (!listed)
            look.problems.push_back("its list of left-out pictures is refused: " + listed.error().describe());
        // A refused list excuses nothing, so the missing pictures are reported besides the
        // refusal.
        const auto excused = listed.valueOr({});
        for (const auto& uid : named) {
            ++look.pictures;
            const auto file = folder / DAccount::kImagesDirectoryName / uid;
            if (std::ranges::find(missing, uid) != missing.end()) {
                // Both are needed: the list's excuse and the caller's knowledge of the damage.
                // With five pictures named and one so excused, pictures is 5 and leftOut is 1.
                if (excused.contains(uid) && damaged.contains(uid)) {
                    ++look.leftOut;
                    continue;
                }
                look.problems.push_back("picture " + uid + " of the backup has no file " +
                                        (excused.contains(uid) ? "and was never damaged in the account"
                                                               : "and no list says it was left out"));
                continue;
            }
            if (const auto problem = opener.problemWith(file, pin))
                look.problems.push_back("picture " + uid + " of the backup " + *problem);
        }
        return look;
    }
    // No PIN opened the store. This adds no problem text, so a caller has to look at the empty pin
    // as well.
    return look;
}

} // namespace drill
