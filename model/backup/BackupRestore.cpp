#include "model/backup/BackupRestore.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/BackupContents.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace model {

std::shared_ptr<DFuture> BackupRestore::syncInWithPassword(const std::shared_ptr<Domain>& domain,
                                                           std::string password,
                                                           DCompletion<bool> completion) {
    auto future = DFuture::create();
    domain->queue()->async(
        [domain, future, password = std::move(password), completion = std::move(completion)] {
            const auto& staging = domain->backupURL();
            if (!core::files::isDirectory(staging))
                return FinishFuture<bool>(future, completion, false, std::nullopt);

            // The password first (a wrong one is no damage), then every picture the backup names
            // must open with it: a restore that would bring in a picture that cannot be shown
            // stops before the account is touched, saying which.
            const auto matches = DAccount::checkPassword(password, staging);
            if (!matches)
                return FinishFuture<bool>(future, completion, false,
                                          BackupContents::storeRefusal(DAccount::kStoreFileName, matches.error()));
            if (!*matches)
                return FinishFuture<bool>(future, completion, false,
                                          Domain::errorWithCode(Domain::kBackupPasswordRejected));
            auto checked = BackupContents::checkDownloaded(staging, password);
            if (!checked) {
                core::logLine("restore refused: " + checked.error().describe());
                return FinishFuture<bool>(future, completion, false, checked.error());
            }
            // The list is the backup's note to the restore, no file of an account.
            (void)core::files::removeAll(staging / BackupContents::kLeftOutName);
            // A scan the backup left out comes back as the damaged picture it was (an empty file, as
            // an earlier build could leave one): its tile says it cannot be shown, where a scan
            // without a file would not be loaded at all and would vanish from its document.
            for (const auto& name : *checked) {
                const auto images = staging / DAccount::kImagesDirectoryName;
                if (auto made = core::files::createDirectories(images); !made)
                    return FinishFuture<bool>(future, completion, false, made.error());
                if (auto written = core::files::writeFileAtomically(images / name, std::string_view{});
                    !written)
                    return FinishFuture<bool>(future, completion, false, written.error());
            }
            // A success that brings back an account without the pictures its backup left out says so.
            std::optional<core::Error> leftOut;
            if (!checked->empty()) {
                leftOut = DAccount::picturesLeftError(DAccount::kPicturesLeftOutBeforeRestore, *checked);
                core::logLine("restored; " + leftOut->message);
            }

            if (const auto account = domain->signedInAccount()) {
                const auto restored = account->unarchiveByMovingAtURL(staging, password);
                // The data moved into the account; what is left of the download must not be restored again.
                if (restored.ok() && core::files::exists(staging))
                    (void)core::files::removeAll(staging);
                return FinishFuture<bool>(future, completion, restored.ok(),
                                          restored.ok() ? leftOut : std::optional(restored.error()));
            }

            const auto created = DAccount::createAccountWithBaseURL(domain->accountsURL(), staging, domain);
            if (!created)
                return FinishFuture<bool>(future, completion, false, created.error());
            if (!*created)
                return FinishFuture<bool>(future, completion, false,
                                          Domain::errorWithCode(Domain::kBackupNotFound));
            const auto signedIn = (*created)->signInWithPassword(password);
            if (!signedIn)
                return FinishFuture<bool>(future, completion, false, signedIn.error());
            FinishFuture<bool>(future, completion, *signedIn, *signedIn ? leftOut : std::nullopt);
        });
    return future;
}

} // namespace model
