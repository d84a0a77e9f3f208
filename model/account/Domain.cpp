/*
 * Manages account directories on disk and holds the account that is signed in. Erasing works in
 * two stages: a rename takes the directory out of the listing, then its contents are removed, and
 * the new name alone tells a later run what is left to finish. Listing skips those names and tells
 * damaged accounts from stray entries by whether a store file is there. Sign-up runs on the
 * account queue and answers on the UI loop, while the signed-in pointer is guarded by a mutex so
 * that different threads can use it.
 */
#include "model/account/Domain.h"

#include "foundation/core/Dispatch.h"
#include "foundation/core/ErrorExtensions.h"
#include "model/account/DAccount.h"
#include "model/backup/ICloudBackup.h"
#include "model/store/PPassword.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/Paths.h"
#include "platform/core/RemovalBudget.h"

#include <cerrno>

namespace model {

std::shared_ptr<Domain> Domain::sharedDomain() {
    // The language initialises a local static once even when several threads arrive together, so
    // they all get the same registry.
    static const std::shared_ptr<Domain> shared = create(core::paths::dataDirectory());
    return shared;
}

void Domain::finishWork() {
    m_queue->shutdown();
    m_secondaryQueue->shutdown();
}

std::shared_ptr<Domain> Domain::create(const Path& documentsDirectory) {
    return std::make_shared<Domain>(documentsDirectory);
}

Domain::Domain(const Path& documentsDirectory)
    : m_queue(std::make_shared<core::SerialQueue>()), m_secondaryQueue(std::make_shared<core::SerialQueue>()),
      m_accountsURL(documentsDirectory / kAccountsDirectoryName),
      m_backupURL(documentsDirectory / kBackupDirectoryName) {
    if (!core::files::isDirectory(m_accountsURL))
        (void)core::files::createDirectories(m_accountsURL);
}

Domain::~Domain() = default;

core::Error Domain::errorWithCode(long code) {
    return core::Error(kErrorDomain, code);
}

namespace {

bool isBeingDeleted(const std::string& name) {
    const std::string_view suffix = Domain::kDeletingSuffix;
    // The name must be longer than the suffix: ".A1.deleting" matches, a bare ".deleting" does
    // not.
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

core::Result<Domain::Path> Domain::setAccountDirectoryAside(const Path& accountURL) const {
    // "A1" becomes ".A1.deleting" in the same parent directory, which is where
    // finishInterruptedDeletions() looks for it.
    const auto doomed = accountURL.parent_path() / ("." + accountURL.filename().string() + kDeletingSuffix);
    // A repeat after a failed removal finds the directory renamed already.
    if (core::files::exists(accountURL)) {
        // An older leftover under that name is cleared before the rename. If clearing fails, the
        // account has not been touched yet.
        if (core::files::exists(doomed))
            if (auto removed = core::files::removeAll(doomed); !removed)
                return removed.error();
        if (auto moved = core::files::move(accountURL, doomed); !moved)
            return moved.error();
    }
    return doomed;
}

core::Status Domain::removeAccountDirectory(const Path& accountURL) const {
    auto doomed = setAccountDirectoryAside(accountURL);
    if (!doomed)
        return doomed.error();
    // When this fails the directory already bears its deleting name, so a repeated call goes
    // straight to erasing and finishInterruptedDeletions() can find it too.
    return eraseSetAside(*doomed);
}

std::vector<Domain::Path> Domain::sharedCopyFolders(const Path& documentsDirectory) {
    return {documentsDirectory / DAccount::kOutboxDirectoryName,
            documentsDirectory / DAccount::kPrintDirectoryName};
}

core::Status Domain::eraseSetAside(const Path& doomed) const {
    // The set-aside directory goes last because it is the only record that an erasure is
    // unfinished. If a shared folder cannot be removed, the early return leaves that record in
    // place, and the next attempt tries the shared folders again.
    for (const auto& folder : sharedCopyFolders(m_accountsURL.parent_path()))
        if (core::files::exists(folder))
            if (auto removed = core::files::removeAll(folder); !removed)
                return removed;
    return core::files::removeAll(doomed);
}

core::Status Domain::finishInterruptedDeletions() const {
    auto names = core::files::listNames(m_accountsURL);
    if (!names)
        return names.error();
    core::Status status;
    for (const auto& name : *names) {
        if (!isBeingDeleted(name))
            continue;
        // A failure does not stop the loop, so one stubborn directory doesn't keep the others from
        // being erased; the last failure is the one answered.
        if (auto erased = eraseSetAside(m_accountsURL / name); !erased)
            status = erased;
    }
    return status;
}

core::Status Domain::removeBackupLeftovers(services::CloudContainer& container, std::uint64_t mostSteps) const {
    // Both removals draw on this one budget, the data directory first, so the container gets only
    // the steps that are left.
    core::files::RemovalBudget budget(mostSteps);
    core::Status status = removeDataLeftovers(budget);
    // The container is handled even when the data directory failed, but its error is answered only
    // if there was none before.
    if (auto removed = ICloudBackup::removeSetAsideOldBackups(container, budget); status && !removed)
        status = removed;
    return status;
}

core::Status Domain::removeDataLeftovers(core::files::RemovalBudget& budget) const {
    auto data = core::files::OpenFolder::open(m_backupURL.parent_path());
    // A data directory that does not exist holds no leftovers, so that counts as success; other
    // errors are passed on.
    if (!data)
        return data.error().code == ENOENT ? core::success() : core::Status(data.error());
    core::Status status = core::files::removeAllAside(*data, m_backupURL.filename().string(), budget);
    // Later steps still run after a failure, and this keeps their errors from replacing the first
    // one.
    const auto keepFirstFailure = [&status](const core::Status& next) {
        if (status && !next)
            status = next;
    };
    auto accounts = data->child(m_accountsURL.filename().string());
    if (!accounts) {
        // A missing accounts folder is no failure; the status of the backup removal above is
        // answered as it stands.
        if (accounts.error().code != ENOENT)
            keepFirstFailure(accounts.error());
        return status;
    }
    auto names = accounts->names();
    if (!names) {
        keepFirstFailure(names.error());
        return status;
    }
    for (const auto& name : *names) {
        // A link or a stray file among the accounts is no account of this data directory.
        auto account = accounts->child(name);
        if (!account)
            continue;
        keepFirstFailure(core::files::removeAllAside(*account, DAccount::kBackupStagingDirectoryName, budget));
    }
    return status;
}

std::optional<std::vector<std::shared_ptr<DAccount>>> Domain::accounts() {
    auto names = core::files::listNames(m_accountsURL);
    if (!names)
        return std::nullopt;
    std::vector<std::shared_ptr<DAccount>> accounts;
    // shared_from_this() needs a Domain already owned by a shared_ptr, as create() makes it; on
    // any other it throws.
    const auto self = shared_from_this();
    for (const auto& name : *names) {
        // Without this skip, a directory half erased but still holding its store file could be
        // listed as an account.
        if (isBeingDeleted(name))
            continue;
        const Path accountURL = m_accountsURL / name;
        auto account = DAccount::initWithURL(accountURL, self);
        if (account) {
            accounts.push_back(std::move(*account));
            continue;
        }
        // A directory left without a store file by a failed creation, or a stray entry, is no
        // account; a store file that is there and cannot be read is a damaged account.
        if (!core::files::isFile(DAccount::storeURLWithAccountURL(accountURL)))
            continue;
        core::logLine("account store unreadable: " + accountURL.string() + ": " + account.error().describe());
        accounts.push_back(DAccount::unreadableWithURL(accountURL, self));
    }
    return accounts;
}

Domain::Path Domain::damagedAccountPlace(const Path& accountURL) const {
    const Path folder = m_accountsURL.parent_path() / kDamagedAccountsDirectoryName;
    const std::string name = accountURL.filename().string();
    Path place = folder / name;
    // Numbering starts at 2: "A1" is tried first, then "A1-2", then "A1-3". The name is only
    // tested, not reserved, so the answer holds until something else takes it.
    for (int n = 2; core::files::exists(place); ++n)
        place = folder / (name + "-" + std::to_string(n));
    return place;
}

core::Result<Domain::Path> Domain::setDamagedAccountAside(const Path& accountURL) const {
    const Path place = damagedAccountPlace(accountURL);
    // The folder is made here and not when the place is worked out, so asking for the place
    // changes nothing on disk. It lies beside the accounts directory, which is why accounts() no
    // longer sees what is moved there.
    if (auto made = core::files::createDirectories(place.parent_path()); !made)
        return made.error();
    if (auto moved = core::files::move(accountURL, place); !moved)
        return moved.error();
    return place;
}

std::shared_ptr<BlockOperation> Domain::signUpWithPassword(const PPassword& password, Completion completion) {
    return BlockOperation::addTo(
        *m_queue, [self = shared_from_this(), password, completion](const BlockOperation& operation) {
            auto created = DAccount::createAccountWithPassword(password, self->m_accountsURL, self);
            // Cancellation is looked at once, after the creation has run, so the finished account
            // has to be deleted again. A cancel that comes after this check changes nothing, and
            // the caller is told the real outcome.
            if (operation.isCancelled()) {
                if (created)
                    (void)(*created)->deleteWithError();
                dispatch::doOnUi([completion] {
                    if (completion)
                        completion(std::nullopt, errors::userCancelledError());
                });
                return;
            }
            const bool ok = created.ok();
            std::optional<core::Error> error;
            if (!ok)
                error = created.error();
            dispatch::doOnUi([completion, ok, error] {
                if (completion)
                    completion(ok, error);
            });
        });
}

std::shared_ptr<DAccount> Domain::signedInAccount() const {
    std::lock_guard lock(m_mutex);
    return m_signedInAccount;
}

void Domain::setSignedInAccount(std::shared_ptr<DAccount> account) {
    // Declared before the lock on purpose: locals are destroyed in reverse order, so the mutex is
    // released first and the old account let go after it. Swapping the two lines would run an
    // account's destructor under a mutex that cannot be locked twice by one thread.
    std::shared_ptr<DAccount> previous;
    std::lock_guard lock(m_mutex);
    previous = std::exchange(m_signedInAccount, std::move(account));
    // `previous` goes after the lock is released: its last reference may take a store with it.
    (void)previous;
}

void Domain::resignSignedInAccount(const DAccount* account) {
    std::shared_ptr<DAccount> previous;
    std::lock_guard lock(m_mutex);
    // Compares the pointer under the lock, so an account signing out late cannot clear another one
    // that has taken its place. As in the setter, `previous` outlives the lock.
    if (m_signedInAccount.get() == account)
        previous = std::exchange(m_signedInAccount, nullptr);
}

} // namespace model
