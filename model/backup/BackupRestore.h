#pragma once

#include "model/store/DFuture.h"

#include <memory>
#include <set>
#include <string>

namespace model {

class Domain;

// Brings a downloaded backup (the registry's <Documents>/Backup) into an account, on the account
// queue: into the signed-in account, whose data it replaces, or, with nobody signed in, as a new
// account that is then signed in. The password is checked against the backup's header first; a
// wrong one leaves the staging directory for another try. Answers (done, error) on the main
// thread: (false, no error) without a downloaded backup; (false, the registry's code 3) for a
// wrong password; (false, user-cancelled) after a cancellation; (false, the registry's
// kBackupEntryRefused naming it) for a backup whose store, sealed list of left-out pictures or
// entries a restore does not take (see BackupContents), and then nothing is restored.
//
// Pictures the store names that the backup lacks without its sealed list saying so, or that do
// not open with its password, are lost: unless every one of them is in `withoutPictures` (the
// person's yes to restoring without them), the answer is (false, the registry's
// kBackupLacksPictures carrying them by document and place, BackupLosses) and nothing changes.
// Over the signed-in account, such a picture (or one the list left out) that the account holds
// under the same name and that opens with the backup's password is kept. Every other picture
// that does not come back returns empty, as a damaged picture, and the restore answers (true, the
// account's kPicturesLeftOutBeforeRestore naming them, with BackupLosses). Pictures the backup's
// store does not name (a backup cut off leaves them) are not taken.
//
// A restore into the signed-in account that fails leaves its previous files whole; when the
// restored files are in place but the user cannot be loaded from them, the account is signed out
// so that no old object is ever saved into them.
class BackupRestore final {
public:
    static std::shared_ptr<DFuture> syncInWithPassword(const std::shared_ptr<Domain>& domain,
                                                       std::string password,
                                                       std::set<std::string> withoutPictures,
                                                       DCompletion<bool> completion);
};

} // namespace model
