#pragma once

#include "model/store/DFuture.h"

#include <memory>
#include <string>

namespace model {

class Domain;

// Brings a downloaded backup (the registry's <Documents>/Backup) into an account, on the account
// queue: into the signed-in account, whose data it replaces, or, with nobody signed in, as a new
// account that is then signed in. The password is checked against the backup's header first; a
// wrong one leaves the staging directory for another try. Answers (done, error) on the main
// thread: (false, no error) without a downloaded backup; (false, the registry's code 3) for a
// wrong password; (false, user-cancelled) after a cancellation; (false, the registry's code 5
// naming it) for a picture of the backup that does not open with the password, and then nothing
// is restored; likewise for a picture the store names that the backup lacks, unless the backup's
// own list says it was left out (see BackupContents). Such a picture comes back empty, as the
// damaged picture it was, and the restore answers (true, the account's kPicturesLeftOutBeforeRestore
// naming them). Pictures the backup's store does not name
// (a backup cut off leaves them) are not taken.
//
// A restore into the signed-in account that fails leaves its previous files whole; when the
// restored files are in place but the user cannot be loaded from them, the account is signed out
// so that no old object is ever saved into them.
class BackupRestore final {
public:
    static std::shared_ptr<DFuture> syncInWithPassword(const std::shared_ptr<Domain>& domain,
                                                       std::string password, DCompletion<bool> completion);
};

} // namespace model
