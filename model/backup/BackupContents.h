#pragma once

#include "model/backup/BackupLosses.h"
#include "platform/core/Bytes.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// What a restore takes from a backup folder, and the check the downloaded backup passes before it
// replaces anything. A backup folder comes from outside the program (a cloud folder anyone on the
// machine may write into), so an entry is taken only when it is a file of its own: a symbolic link
// anywhere on its way (which would bring files from elsewhere on the machine into the account, and
// out again with the next backup), a pipe, a device, a folder or a file too large for its kind
// stops the restore with an error that names the entry and what is wrong.
class BackupContents final {
public:
    using Path = core::files::Path;

    // Why an entry was refused; a refusal carries it (and the entry's name) in its userInfo, so
    // that a screen can say it in words.
    enum class Refusal {
        Link,          // a symbolic link, at the entry or on its way
        NotAFile,      // a pipe, a device or a socket
        Folder,        // a folder in a file's place
        NotAFolder,    // something else in the picture folder's place
        TooLarge,      // larger than any file of its kind the program writes
        Damaged,       // the store is cut off or changed: it does not read, or its data does not open
        ListNotSealed, // the list of left-out pictures does not open with the backup's password
        ListElsewhere, // the list of left-out pictures was sealed for another backup
    };

    // The bytes of one entry of a backup folder: a regular file, not followed through a link, within
    // the limit of its kind (PStore::kFileLimit, PImageStore::kFileLimit); else the refusal (the
    // registry's kBackupEntryRefused).
    static core::Result<core::Bytes> readEntry(const Path& file, const core::files::FileLimit& limit);
    // The registry's kBackupEntryRefused for `entry`, saying why, with the cause underneath.
    static core::Error refusal(Refusal why, std::string entry, const core::Error& cause);
    // A read or a look at the entry `entry` refused for what the entry is (a link, a pipe, a device,
    // a folder, too large) as that refusal; any other error as it is.
    static core::Error refusedRead(std::string entry, const core::Error& cause);
    // A store `entry` of a backup that did not open, for `cause`: a store that is cut off or
    // changed (no header, not the store's format, data that fails its authentication) is the
    // refusal Damaged, which a repeat would meet again; an error of the system (reading it) stays as
    // it is.
    static core::Error storeRefusal(std::string entry, const core::Error& cause);
    // What a refusal says of itself; none for any other error.
    static std::optional<Refusal> refusalOf(const core::Error& error);
    static std::string refusedEntry(const core::Error& error);

    // The pictures a store's decrypted data names: the refs under the keys that hold a picture
    // (a scan's and a folder's "image", a person's "photo"), wherever they are.
    static std::set<std::string> namedPictures(const nlohmann::json& data);

    // Beside "ob" and "im", a backup that left pictures out (damaged, or already missing from the
    // account) says which, so that a restore can tell them from pictures the backup lost. The list
    // is sealed like a picture (encrypted and authenticated under the account's password) together
    // with the digest of the backup's own store file: anyone who can write into the backup folder
    // could otherwise excuse any picture, and a restore would empty it. Only such a backup has the
    // file; it is an entry like the others (a file of its own within this limit).
    static constexpr const char* kLeftOutName = "left-out.sealed";
    static constexpr core::files::FileLimit kLeftOutLimit{4ULL * 1024 * 1024, "a list of left-out pictures"};
    // An earlier build's list, plain text anyone could have written: never read, as if absent.
    static constexpr const char* kUnsealedLeftOutName = "left-out";

    // The pictures `data` names that `images` (an archive's picture folder) lacks, sorted.
    static std::vector<std::string> namedAndMissing(const nlohmann::json& data, const Path& images);

    // What a list says for one store file: the digest of that file and the pictures it left out.
    struct LeftOutOf {
        std::string store;
        std::set<std::string> pictures;
    };
    // The digest a list names a store file by.
    static std::string storeDigest(core::ByteView store);
    // Makes the archive `archive`, whose store file is written already, list `names` under
    // `password`: with no names it has no list. A backup that updates its folder in place (its list
    // lands before its store) adds what the list it replaces said for the store still there, so
    // that the folder restores whole at every moment in between.
    static core::Status writeLeftOut(const Path& archive, const std::vector<std::string>& names,
                                     std::string_view password,
                                     const std::optional<LeftOutOf>& earlier = std::nullopt);
    // What the sealed list `sealed` says for the store file of digest `store`; none when it speaks
    // for another store. A list that does not open with `password` is the refusal ListNotSealed.
    static core::Result<std::optional<std::set<std::string>>>
    leftOutFor(core::ByteView sealed, std::string_view password, std::string_view store);
    // The names the sealed list of the backup folder `folder` gives for its store; none when it has
    // no list. A list that does not open with `password` or was sealed for another store file is
    // refused (ListNotSealed, ListElsewhere). The list is read as an entry (readEntry).
    static core::Result<std::set<std::string>> readLeftOut(const Path& folder, std::string_view password);
    // What the sealed list of the backup folder `folder` excuses when its store lacks the pictures
    // `missing`: readLeftOut's names, except that a list sealed for another store is refused only
    // when the store lacks a picture. Such a list excuses nothing, and a store that lacks nothing
    // needs no excuse: a backup cut off between its list and its store leaves such a pair, each whole.
    static core::Result<std::set<std::string>> leftOutExcusing(const Path& folder, std::string_view password,
                                                               const std::vector<std::string>& missing);
    // Whether the picture file's bytes `container` open with `password`.
    static bool pictureOpens(core::ByteView container, std::string_view password);
    // The same for a picture file that `read` hands, a piece at a time, to the function it is given
    // (a reader such as core::files::readRegularFileNoFollow's piece form): one anyone may have planted
    // large under a picture's name never stands in memory whole. A read that fails does not open.
    using PieceReader = std::function<core::Status(const std::function<core::Status(core::ByteView)>&)>;
    static bool pictureOpens(const PieceReader& read, std::string_view password);
    // The same, telling a file that does not open (false) from one `read` refused or failed to read
    // (its error): a restore refuses a backup for a link or a pipe in a picture's place, and counts a
    // picture that does not open as lost.
    static core::Result<bool> checkPicture(const PieceReader& read, std::string_view password);
    // The reader of the picture file `name` of `folder`, taken as readEntry takes an entry.
    static PieceReader pictureReader(const core::files::OpenFolder& folder, std::string name);

    // What a restore of a downloaded backup brings back without content.
    struct Checked {
        // Pictures the store names that the backup's sealed list says it left out and lacks.
        std::vector<std::string> leftOut;
        // Pictures the store names that the backup lacks without saying so, or that do not open
        // with its password: a restore takes them only with the person's yes.
        std::vector<std::string> lost;
        // Both, told by documents and places (BackupLosses), in the store's order.
        std::vector<BackupLosses::Loss> losses;
    };

    // The downloaded backup in `staging` ("ob", "im" and the sealed list) against its password,
    // before a restore: the store must open and load, the list must verify (leftOutExcusing), the
    // picture folder and every picture file must be entries of their own (else the refusal naming
    // it; each picture is checked a piece at a time), and pictures the store does not name (left
    // by a backup cut off) are dropped from the staging. The answer says which named pictures will
    // come back without content. The password itself must have been checked already.
    static core::Result<Checked> checkDownloaded(const Path& staging, std::string_view password);
};

} // namespace model
