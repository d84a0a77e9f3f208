#include "model/backup/BackupRestore.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/BackupContents.h"
#include "model/store/PImageStore.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace model {

namespace {

// A picture the backup cannot give back that the signed-in account still holds, under the same
// name and opening with the backup's password, is the same picture: it is kept, never replaced by
// an empty one. It is checked and copied a piece at a time, never whole in memory.
bool keepAccountPicture(const core::files::OpenFolder& held, const core::files::Path& stagedImages,
                        const std::string& name, std::string_view password) {
    if (!BackupContents::pictureOpens(BackupContents::pictureReader(held, name), password))
        return false;
    if (!core::files::createDirectories(stagedImages).ok())
        return false;
    auto staged = core::files::OpenFolder::open(stagedImages);
    if (!staged)
        return false;
    // The backup's own file of that name, when it has one, is the copy that does not open.
    if (auto there = staged->status(name); !there || (*there && !core::files::removeAll(*staged, name).ok()))
        return false;
    return core::files::copyRegularFileNoFollow(held, name, *staged, name, PImageStore::kFileLimit).ok();
}

// The pictures the backup lacks (or holds damaged) that keepAccountPicture keeps.
std::set<std::string> keptAccountPictures(const DAccount& account, const BackupContents::Checked& checked,
                                          const core::files::Path& stagedImages, std::string_view password) {
    std::set<std::string> kept;
    const auto held = core::files::OpenFolder::open(account.accountURL() / DAccount::kImagesDirectoryName);
    if (!held)
        return kept;
    for (const auto& names : {checked.leftOut, checked.lost})
        for (const auto& name : names)
            if (keepAccountPicture(*held, stagedImages, name, password))
                kept.insert(name);
    return kept;
}

void dropKept(BackupContents::Checked& checked, const std::set<std::string>& kept) {
    std::erase_if(checked.leftOut, [&](const auto& name) { return kept.contains(name); });
    std::erase_if(checked.lost, [&](const auto& name) { return kept.contains(name); });
    std::erase_if(checked.losses, [&](const auto& loss) { return kept.contains(loss.picture); });
}

} // namespace

std::shared_ptr<DFuture> BackupRestore::syncInWithPassword(const std::shared_ptr<Domain>& domain,
                                                           std::string password,
                                                           std::set<std::string> withoutPictures,
                                                           DCompletion<bool> completion) {
    auto future = DFuture::create();
    domain->queue()->async([domain, future, password = std::move(password),
                            withoutPictures = std::move(withoutPictures),
                            completion = std::move(completion)] {
        // Called off while it waited (the program went to the background and the PIN screen came
        // over the restore's screens): the account stays as it is, behind the lock too.
        if (FinishIfFutureCancelled<bool>(future, completion, false, nullptr))
            return;
        const auto& staging = domain->backupURL();
        if (!core::files::isDirectory(staging))
            return FinishFuture<bool>(future, completion, false, std::nullopt);

        // The password first (a wrong one is no damage), then the backup itself: a store that
        // does not load, a list that does not verify or an entry that is no file of its own
        // stops the restore before the account is touched, saying which.
        const auto matches = DAccount::checkPassword(password, staging);
        if (!matches)
            return FinishFuture<bool>(
                future, completion, false,
                BackupContents::storeRefusal(DAccount::kStoreFileName, matches.error()));
        if (!*matches)
            return FinishFuture<bool>(future, completion, false,
                                      Domain::errorWithCode(Domain::kBackupPasswordRejected));
        auto checked = BackupContents::checkDownloaded(staging, password);
        if (!checked) {
            core::logLine("restore refused: " + checked.error().describe());
            return FinishFuture<bool>(future, completion, false, checked.error());
        }
        const auto images = staging / DAccount::kImagesDirectoryName;
        const auto account = domain->signedInAccount();
        if (account) {
            const auto kept = keptAccountPictures(*account, *checked, images, password);
            if (!kept.empty())
                core::logLine("restore keeps " + std::to_string(kept.size()) +
                              " pictures of the account that the backup lacks");
            dropKept(*checked, kept);
        }
        // Pictures the backup lost come back only with the person's yes to those very pictures.
        if (!std::ranges::all_of(checked->lost,
                                 [&](const auto& name) { return withoutPictures.contains(name); })) {
            const std::set<std::string> lost(checked->lost.begin(), checked->lost.end());
            std::vector<BackupLosses::Loss> asked;
            std::ranges::copy_if(checked->losses, std::back_inserter(asked),
                                 [&](const auto& loss) { return lost.contains(loss.picture); });
            core::Error question = Domain::errorWithCode(Domain::kBackupLacksPictures);
            question.message = "the backup lacks pictures, or they do not open with its password:";
            for (const auto& name : lost)
                question.message += " " + name;
            BackupLosses::attach(question, asked);
            core::logLine("restore asks: " + question.message);
            return FinishFuture<bool>(future, completion, false, question);
        }
        // The list is the backup's note to the restore, no file of an account.
        for (const char* list : {BackupContents::kLeftOutName, BackupContents::kUnsealedLeftOutName})
            (void)core::files::removeAll(staging / list);
        // A scan that does not come back returns as a damaged picture (an empty file, as an earlier
        // build could leave one): its tile says it cannot be shown, where a scan without a file
        // would not be loaded at all and would vanish from its document.
        std::vector<std::string> empty = checked->leftOut;
        empty.insert(empty.end(), checked->lost.begin(), checked->lost.end());
        for (const auto& name : empty) {
            if (auto made = core::files::createDirectories(images); !made)
                return FinishFuture<bool>(future, completion, false, made.error());
            if (auto written = core::files::writeFileAtomically(images / name, std::string_view{}); !written)
                return FinishFuture<bool>(future, completion, false, written.error());
        }
        // A success that brings back an account without some pictures says which.
        std::optional<core::Error> leftOut;
        if (!empty.empty()) {
            leftOut = DAccount::picturesLeftError(DAccount::kPicturesLeftOutBeforeRestore, empty);
            BackupLosses::attach(*leftOut, checked->losses);
            core::logLine("restored; " + leftOut->message);
        }

        // The last moment to call it off: from here the account's files and password are replaced,
        // and the answer says what was done even if the restore is called off meanwhile (the
        // program going to the background): a restore that went through must show its documents.
        if (FinishIfFutureCancelled<bool>(future, completion, false, nullptr))
            return;
        if (account) {
            const auto restored = account->unarchiveByMovingAtURL(staging, password);
            // The data moved into the account; what is left of the download must not be restored again.
            if (restored.ok() && core::files::exists(staging))
                (void)core::files::removeAll(staging);
            return AnswerOnMain<bool>(completion, restored.ok(),
                                      restored.ok() ? leftOut : std::optional(restored.error()));
        }

        const auto created = DAccount::createAccountWithBaseURL(domain->accountsURL(), staging, domain);
        if (!created)
            return AnswerOnMain<bool>(completion, false, created.error());
        if (!*created)
            return AnswerOnMain<bool>(completion, false, Domain::errorWithCode(Domain::kBackupNotFound));
        const auto signedIn = (*created)->signInWithPassword(password);
        if (!signedIn)
            return AnswerOnMain<bool>(completion, false, signedIn.error());
        AnswerOnMain<bool>(completion, *signedIn, *signedIn ? leftOut : std::nullopt);
    });
    return future;
}

} // namespace model
