#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <string_view>

namespace model {

// What a restore takes from a backup folder, and the check the downloaded backup passes before it
// replaces anything. A backup folder comes from outside the program (a cloud folder anyone on the
// machine may write into), so an entry is taken only when it is a file of its own: a symbolic link
// (which would bring a file from elsewhere on the machine into the account, and out again with the
// next backup), a pipe, a device, a folder or a file too large for its kind stops the restore with
// an error that names the entry and what is wrong.
class BackupContents final {
public:
    using Path = core::files::Path;

    // The bytes of one entry of a backup folder: a regular file, not followed through a link, within
    // the limit of its kind (PStore::kFileLimit, PImageStore::kFileLimit); else the refusal (the
    // registry's kBackupEntryRefused).
    static core::Result<core::Bytes> readEntry(const Path& file, const core::files::FileLimit& limit);
    // The registry's kBackupEntryRefused, saying why, with the cause underneath.
    static core::Error refusal(std::string what, const core::Error& cause);
    // A read of the entry `name` refused for what the entry is (a link, a pipe, a device, a folder,
    // too large) as that refusal; any other error as it is.
    static core::Error refusedRead(std::string name, const core::Error& cause);

    // The downloaded backup in `staging` ("ob" and "im") against its password, before a restore:
    // every picture the store names must open with it (else kBackupEntryRefused naming the
    // first that does not), and pictures it does not name (left by a backup cut off) are dropped
    // from the staging. The password itself must have been checked already.
    static core::Status checkDownloaded(const Path& staging, std::string_view password);
};

} // namespace model
