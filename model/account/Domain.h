#pragma once

#include "model/account/BlockOperation.h"
#include "model/store/DFuture.h"
#include "model/store/PAccount.h"
#include "platform/core/DataFolderNames.h"
#include "platform/core/Error.h"
#include "platform/core/Queues.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace core::files {
class RemovalBudget;
}

namespace services {
class CloudContainer;
}

namespace model {

class DAccount;
class PPassword;

// The one process-wide registry of the model: the accounts directory, the two serial queues on
// which all storage and transfer work runs, and the signed-in account (at most one).
class Domain final : public std::enable_shared_from_this<Domain> {
public:
    using Path = std::filesystem::path;
    // (number, error): the number is nullopt after a cancellation. On the main loop.
    using Completion = std::function<void(std::optional<bool>, std::optional<core::Error>)>;

    // The model's error domain: errors carry the domain and the code only, screens choose texts.
    static constexpr const char* kErrorDomain = "DErrorDomain";
    static constexpr long kICloudNotAvailable = 0;
    static constexpr long kBackupNotFound = 2;
    static constexpr long kBackupPasswordRejected = 3;
    static constexpr long kNetworkNotReachable = 4;
    // A backup holds an entry a restore does not take (a link, a pipe, a device, a folder, a
    // file too large, a picture that does not open with its password): nothing is restored.
    static constexpr long kBackupEntryRefused = 5;
    // A backup lacks pictures its store names, or they do not open with its password: a restore
    // asks before it brings the rest back without them.
    static constexpr long kBackupLacksPictures = 6;

    static constexpr const char* kAccountsDirectoryName = core::paths::kAccountsFolderName;
    static constexpr const char* kBackupDirectoryName = "Backup";
    // An account directory being erased is first renamed to ".<name>" + this suffix, so that an
    // erasure the end of the process cuts short is never taken for an account and is finished at
    // the next start.
    static constexpr const char* kDeletingSuffix = ".deleting";

    // Made on first use, from any thread, over the data directory; lives as long as the process.
    static std::shared_ptr<Domain> sharedDomain();
    // A registry over another documents directory (tests, tools). Creates "Accounts" in it when
    // missing; a failure shows as a listing of none.
    static std::shared_ptr<Domain> create(const Path& documentsDirectory);
    static core::Error errorWithCode(long code);

    // Every account, opened only (not signed in), in the order of the directory listing; nullopt
    // when the accounts directory cannot be listed. Any thread. A directory whose store file is
    // there but cannot be read (empty, cut short, garbage) is listed too, as an account whose store
    // is unreadable (DAccount::isStoreUnreadable()): hiding it would let a new account be made
    // beside it as if there were none. A directory without a store file (a creation cut short)
    // is no account.
    std::optional<std::vector<std::shared_ptr<DAccount>>> accounts();

    // Where damaged accounts are set aside: documents directory + kDamagedAccountsDirectoryName.
    static constexpr const char* kDamagedAccountsDirectoryName = "Damaged accounts";
    // The place setDamagedAccountAside() would give the account directory now: a new name there.
    Path damagedAccountPlace(const Path& accountURL) const;
    // Moves an account directory whose store cannot be read, whole, out of the listing into
    // damagedAccountPlace() (renamed, nothing deleted), and answers its new place.
    core::Result<Path> setDamagedAccountAside(const Path& accountURL) const;

    // Renames an account directory out of the listing in one step and answers its new place; until
    // this succeeds the account is whole where it was.
    core::Result<Path> setAccountDirectoryAside(const Path& accountURL) const;
    // Erases an account directory: sets it aside, then erases that (eraseSetAside()).
    core::Status removeAccountDirectory(const Path& accountURL) const;
    // Erases an account directory set aside: the shared copy folders first, then the directory
    // with everything in it (its own outbox and printed pages among it).
    core::Status eraseSetAside(const Path& doomed) const;
    // Finishes the erasures the end of a process cut short (accounts directory entries set aside
    // and not yet removed). Any thread.
    core::Status finishInterruptedDeletions() const;
    // Removes what backups and restores of an earlier run left: each account's backup staging
    // directory (a backup killed while it archived or handed over) and a downloaded backup never
    // restored (the PIN page cancelled or quit). For the start only, before any backup or restore
    // can run; everything else is left alone. Each is set aside under a hidden name in one rename
    // before it is removed, so a kill half way never leaves part of a download under the name a
    // restore reads. The removals take at most `mostSteps` steps in all (an entry removed, a folder
    // entered), so that the first frame never waits long; the rest stays hidden for the next start
    // (EAGAIN). Nothing is reached through a link: an account folder or an Accounts folder that is
    // one is passed over. What is left of the budget then goes to what backups set aside of old
    // backups in `container`, so that one nobody replaces again goes too.
    static constexpr std::uint64_t kMostLeftoverSteps = 1024;
    core::Status removeBackupLeftovers(services::CloudContainer& container,
                                       std::uint64_t mostSteps = kMostLeftoverSteps) const;

    // The folders plain copies of documents were kept in for every account at once, before each
    // account kept its own (documents directory + "Outbox" and + "Print"). Which account made a
    // copy there is not known, so the erasure of any account removes them.
    static std::vector<Path> sharedCopyFolders(const Path& documentsDirectory);

    // Creates, saves and signs in a new account on the account queue. Cancelled before it starts,
    // nothing happens and nothing answers; cancelled while it runs, the new account is deleted
    // again and the answer is (nullopt, user-cancelled). Otherwise (created, error).
    std::shared_ptr<BlockOperation> signUpWithPassword(const PPassword& password, Completion completion);

    // -- backups
    // A download runs on the download queue into backupURL() and answers the backup's plain header
    // (so the caller can ask for the right kind of password); progress and the answer come on the
    // main loop, (nullopt, user-cancelled) after a cancellation.
    using BackupProgress = std::function<void(float)>;
    using BackupHeaderCompletion = DCompletion<std::optional<PAccount>>;
    std::shared_ptr<DFuture> downloadICloudBackupWithProgress(BackupProgress progress,
                                                              BackupHeaderCompletion completion);
    std::shared_ptr<DFuture> downloadDropboxBackupWithProgress(BackupProgress progress,
                                                               BackupHeaderCompletion completion);
    // Brings the downloaded backup into the signed-in account, or makes it a new signed-in account
    // when nobody is signed in; (false, code 3) when the password does not open it. A restore of a
    // backup that had left pictures out answers (true, the account's kPicturesLeftOutBeforeRestore).
    // A backup that lost pictures answers (false, kBackupLacksPictures) naming them; the restore
    // goes through without them only when every one is in `withoutPictures`.
    std::shared_ptr<DFuture> syncInWithPassword(std::string password, DCompletion<bool> completion);
    std::shared_ptr<DFuture> syncInWithPassword(std::string password, std::set<std::string> withoutPictures,
                                                DCompletion<bool> completion);
    // A restore called off (its password page cancelled, the no to restoring without lost
    // pictures): the downloaded backup goes at once, as a failed download's does, once a restore
    // already asked for has run, unless another download was asked for meanwhile (it makes its own).
    void discardDownloadedBackup();

    // Set only by the accounts as they are created, signed into, signed out and deleted.
    std::shared_ptr<DAccount> signedInAccount() const;
    void setSignedInAccount(std::shared_ptr<DAccount> account);
    // Clears the signed-in account when it is this one.
    void resignSignedInAccount(const DAccount* account);

    // The program's end: runs what the account and download queues were given (a save under way
    // finishes) and ends their threads, before the libraries their work uses shut down. Work given
    // afterwards runs at once on the caller's thread.
    void finishWork();

    // The account queue: every operation on the files of any account.
    const std::shared_ptr<core::SerialQueue>& queue() const { return m_queue; }
    // The download queue, so that a download never waits behind account work.
    const std::shared_ptr<core::SerialQueue>& secondaryQueue() const { return m_secondaryQueue; }
    // documents directory + "Accounts".
    const Path& accountsURL() const { return m_accountsURL; }
    // documents directory + "Backup": a downloaded backup waiting to be restored.
    const Path& backupURL() const { return m_backupURL; }

    explicit Domain(const Path& documentsDirectory);
    ~Domain();
    Domain(const Domain&) = delete;
    Domain& operator=(const Domain&) = delete;

private:
    // The data directory's part of removeBackupLeftovers, with `budget`'s steps.
    core::Status removeDataLeftovers(core::files::RemovalBudget& budget) const;

    std::shared_ptr<core::SerialQueue> m_queue;
    std::shared_ptr<core::SerialQueue> m_secondaryQueue;
    Path m_accountsURL;
    Path m_backupURL;
    // Downloads asked for so far: a discard stands back for one asked after it.
    std::atomic<std::uint64_t> m_downloadsAsked{0};
    mutable std::mutex m_mutex;
    std::shared_ptr<DAccount> m_signedInAccount;
};

} // namespace model
