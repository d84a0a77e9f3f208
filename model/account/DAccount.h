#pragma once

#include "model/account/BlockOperation.h"
#include "model/account/DSettings.h"
#include "model/account/DStatistics.h"
#include "model/store/DFuture.h"
#include "model/store/PImageStore.h"
#include "platform/core/DataFolderNames.h"
#include "platform/core/Error.h"
#include "platform/core/Queues.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace model {

class DAccountBackup;
class DAccountBackupDelegate;
class DContext;
class DUser;
class Domain;
class PStore;
class PPassword;

// One user account: a directory holding the encrypted store file "ob" and the encrypted pictures
// in "im". Opened, it knows only the plain header (the kind of password, its hint); signed in, it
// has checked the password, decrypted the store and loaded its user with every folder, document
// and scan. At most one account of a registry is signed in.
//
// Work on the account's files runs on the registry's account queue; the asynchronous operations
// answer on the main loop. Screens read the account's fields after an answer has arrived.
class DAccount final : public std::enable_shared_from_this<DAccount> {
public:
    using Path = std::filesystem::path;
    // (number, error) as the screens receive it: the number is nullopt where there is no answer to
    // give (a cancellation, a check that did not run). On the main loop.
    using Completion = std::function<void(std::optional<bool>, std::optional<core::Error>)>;
    // (signed in, error); (false, user-cancelled) after a cancellation.
    using SignInCompletion = DCompletion<bool>;
    // After each picture re-encrypted: its index, the count, the fraction done and a flag that
    // stops the change. Runs on the account queue.
    using ProgressBlock = PImageStore::ProgressBlock;

    // Errors of this layer that no storage step names: the failure is still reported, never a
    // bare "no".
    static constexpr const char* kErrorDomain = "DAccountErrorDomain";
    static constexpr long kNotSignedIn = 1;
    static constexpr long kOperationFailed = 2;
    // Not a failure: a password change that went through answers it beside its "yes" to name the
    // pictures that were damaged before and stay as they were (they open with no password).
    static constexpr long kPicturesLeftAsTheyWere = 3;
    // Not a failure either: a backup that went through answers it beside its date to name the
    // pictures it left out (damaged before, or no picture file at all).
    static constexpr long kPicturesLeftOutOfBackup = 4;
    // Nor this: a restore that went through answers it beside its "yes" to name the pictures the
    // backup had left out, which the restored account lacks as the backed-up one did.
    static constexpr long kPicturesLeftOutBeforeRestore = 5;
    // Nor this: a backup that went through answers it beside its date to name the pictures that do
    // not open in the account (or are gone) whose earlier copy, whole, the backup kept; it carries
    // them by document and place (BackupLosses) and, under kPicturesAlsoLeftOutKey, how many other
    // such pictures it left out for want of one.
    static constexpr long kPicturesKeptInBackup = 6;
    // The userInfo key of those four: how many pictures were left (or kept), in decimal.
    static constexpr const char* kPicturesLeftCountKey = "count";
    static constexpr const char* kPicturesAlsoLeftOutKey = "also.left.out";
    // One of those four, naming the pictures in its message and counting them in its userInfo.
    static core::Error picturesLeftError(long code, const std::vector<std::string>& names);

    static constexpr const char* kStoreFileName = "ob";
    static constexpr const char* kImagesDirectoryName = "im";
    static constexpr const char* kPasswordChangeDirectoryName = "temp";
    static constexpr const char* kBackupStagingDirectoryName = "Temp";
    static constexpr const char* kDefaultFolderName = "Все документы";
    // Beside the store, never in it: the count of wrong passwords since the last right one.
    static constexpr const char* kFailedAttemptsFileName = "attempts";
    // Plain copies made of the account's documents for the desktop: mail written for its mail
    // program and scans printed to PDF. They live in the account directory, so they go with it.
    static constexpr const char* kOutboxDirectoryName = core::paths::kOutboxFolderName;
    static constexpr const char* kPrintDirectoryName = core::paths::kPrintFolderName;

    // -- places
    static Path storeURLWithAccountURL(const Path& accountURL);
    static Path imageStoreURLWithAccountURL(const Path& accountURL);
    static Path outboxURLWithAccountURL(const Path& accountURL);
    static Path printURLWithAccountURL(const Path& accountURL);

    // -- class operations
    // The password against the plain header of accountURL/"ob"; false without an error for a
    // wrong one, the store's error when the header cannot be read. Opens nothing.
    static core::Result<bool> checkPassword(std::string_view password, const Path& accountURL);
    // A new account under a fresh upper-case UUID directory of baseURL, with its user and the
    // default folder, written, signed in and made the registry's signed-in account.
    static core::Result<std::shared_ptr<DAccount>>
    createAccountWithPassword(const PPassword& password, const Path& baseURL,
                              const std::shared_ptr<Domain>& domain);
    // Moves a directory holding "ob" and "im" in under a new UUID and opens it (not signed in);
    // null when nothing stands at the source.
    static core::Result<std::shared_ptr<DAccount>>
    createAccountWithBaseURL(const Path& baseURL, const Path& sourceURL,
                             const std::shared_ptr<Domain>& domain);
    // Opens an account by its plain header; the store's error when the header cannot be read.
    static core::Result<std::shared_ptr<DAccount>> initWithURL(const Path& accountURL,
                                                               const std::shared_ptr<Domain>& domain);

    // An account whose store file is there but whose header cannot be read: listed so that the
    // user is asked and told, never silently offered a new account beside it. It asks for a
    // master password (any text) and has no hint; every sign-in answers the store's error.
    static std::shared_ptr<DAccount> unreadableWithURL(const Path& accountURL,
                                                       const std::shared_ptr<Domain>& domain);

    DAccount(Path accountURL, const std::shared_ptr<Domain>& domain, std::int32_t passwordType,
             std::optional<std::string> passwordHint);
    ~DAccount();
    DAccount(const DAccount&) = delete;
    DAccount& operator=(const DAccount&) = delete;

    // -- signing in and out
    // On the account queue. True once signed in; false without an error for a wrong password (the
    // previously signed-in account stays so); false with the storage error when the store, the
    // pictures or the user cannot be opened. The account that is already signed in still checks
    // the password, in memory, and opens nothing.
    core::Result<bool> signInWithPassword(std::string_view password);
    // The same on the account queue, answering (signed in, error) on the main loop; when the
    // future was cancelled, a completed sign-in is undone and the answer is (false, user-cancelled).
    std::shared_ptr<DFuture> signInWithPassword(const std::string& password, SignInCompletion completion);
    // Drops the user with its context and stores; false when not signed in. The settings stay.
    bool signOutWithError();

    // -- password
    // Compares with the open store's password at once, in memory (no key derivation), without
    // waiting for the account queue, so a long backup there never holds the lock screen up:
    // (true or false, nullopt); (nullopt, error) when the account is not signed in (signed out or
    // deleted). Any thread; the answer comes on the main loop, never inside the call, and a
    // cancellation before it arrives holds it back. A password change or a restore that is
    // renaming its store file over the account's lets either password through meanwhile
    // (PStore::checkPassword); before and after, only the one that opens the account does.
    std::shared_ptr<BlockOperation> checkPassword(const std::string& password, Completion completion);
    // Re-encrypts the store and every picture into "temp", then swaps them in. A stop through the
    // progress flag or a cancellation answers (nullopt, user-cancelled); any other failure
    // (false, its error); success (true, nullopt), or (true, kPicturesLeftAsTheyWere naming them)
    // when pictures that were damaged before could not be re-encrypted and were kept as they were.
    // Until the swap the account's files are not touched, so every failure leaves the old password
    // in force.
    std::shared_ptr<BlockOperation> changePassword(const PPassword& password, ProgressBlock progress,
                                                   Completion completion);

    // -- deletion and self-destruction
    // Renames the account directory out of the registry's listing, then drops the user, the settings
    // and the signed-in state and erases the directory. When the rename fails: its error, and the
    // account stays signed in and whole. When the erasure after it fails: its error, the account is
    // signed out and no longer listed, and a repeat or the next start finishes the erasure. Without
    // a registry the directory is removed at once (its error).
    core::Status deleteWithError();
    void deleteWithCompletion(Completion completion);
    // -- failed password attempts; kept in their own file beside the store so that ending the
    // process does not reset them, and removed with the account's directory. A prompt counts only
    // a genuine mismatch (never a store that cannot be read). Main thread.
    // The count since the last right password: 0 when none is recorded (or the file is unreadable).
    int failedPasswordAttempts() const;
    // Adds one and writes the new count atomically before answering it; the write's error when the
    // count could not be kept.
    core::Result<int> recordFailedPasswordAttempt();
    // The same off the calling thread (the shared background pool), so that a write waiting for a
    // busy disk never holds the password screen's frames and keys up; the answer comes on the main
    // loop: the count this attempt makes, with the write's error when it could not be kept.
    struct RecordedAttempt {
        int attempts{0};
        std::optional<core::Error> error;
    };
    void recordFailedPasswordAttempt(std::function<void(RecordedAttempt)> completion);
    // After a right password: the count goes back to 0 (the file is removed).
    core::Status resetFailedPasswordAttempts();

    // True when the failed attempts reach the limit and self-destruction is on: by the settings
    // when the account was created or signed into in this run, else by the plain header (false
    // when it cannot be read).
    bool shouldSelfDestructAfterPasswordAttempts(int failedAttempts) const;

    // -- restore
    // Replaces the signed-in account's data by a downloaded backup (its "ob" and "im"): the
    // registry's code 3 when the password does not open it.
    core::Status unarchiveByMovingAtURL(const Path& directory, std::string_view password);

    // -- backups (DAccountBackup.h); each starts on the account queue and reports to the backup
    // delegate on the main loop
    // The date of the last backup (seconds since 1970), nullopt when there is none.
    using BackupDateCompletion = DCompletion<std::optional<double>>;
    std::shared_ptr<DFuture> backupIntoICloud();
    std::shared_ptr<DFuture> backupIntoDropbox();
    std::shared_ptr<DFuture> getLastICloudBackupDateWithCompletion(BackupDateCompletion completion);
    std::shared_ptr<DFuture> getLastDropboxBackupDateWithCompletion(BackupDateCompletion completion);
    void setBackupDelegate(std::weak_ptr<DAccountBackupDelegate> delegate);
    DAccountBackup& backups();

    // -- what screens read
    std::int32_t passwordType() const;
    std::optional<std::string> passwordHint() const;
    std::shared_ptr<DUser> user() const;
    std::shared_ptr<DSettings> settings() const;
    // The suggestions over the user's documents, made on first use while signed in; null when
    // signed out.
    std::shared_ptr<DStatistics> statistics();
    const Path& accountURL() const { return m_accountURL; }
    const std::shared_ptr<core::SerialQueue>& queue() const { return m_queue; }
    bool isSignedIn() const { return user() != nullptr; }
    // Listed with a store whose header could not be read.
    bool isStoreUnreadable() const { return m_storeUnreadable; }

private:
    struct Opened;
    static core::Result<Opened> open(const Path& accountURL, std::string_view password,
                                     const std::shared_ptr<core::SerialQueue>& queue);
    // Takes the opened store and user, signs the previous account out and takes its place.
    void becomeSignedIn(Opened&& opened);
    // Follows the open store's password after a sign-in, a password change or a restore.
    void adoptStorePassword();
    std::shared_ptr<DContext> context() const;
    std::shared_ptr<Domain> domain() const { return m_domain.lock(); }
    Path failedAttemptsURL() const { return m_accountURL / kFailedAttemptsFileName; }
    // One more failed attempt written, under m_attemptsMutex.
    RecordedAttempt keepFailedAttempt();

    const Path m_accountURL;
    const std::weak_ptr<Domain> m_domain;
    const std::shared_ptr<core::SerialQueue> m_queue;
    bool m_storeUnreadable{false};

    // Changed on the account queue, read on the main thread once an answer has arrived; the lock
    // keeps a stray early read from racing.
    mutable std::mutex m_mutex;
    // From the header when opened; from the open store's password while signed in (so they follow
    // a password change); the hint is forgotten at sign-out.
    std::int32_t m_passwordType{0};
    std::optional<std::string> m_passwordHint;
    std::shared_ptr<DStatistics> m_statistics;
    std::shared_ptr<DUser> m_user;
    std::shared_ptr<PStore> m_store;
    std::shared_ptr<DContext> m_context;
    std::shared_ptr<DSettings> m_settings;
    // Orders the reads and writes of the attempts file.
    mutable std::mutex m_attemptsMutex;
    std::once_flag m_backupsOnce;
    std::shared_ptr<DAccountBackup> m_backups;
};

} // namespace model
