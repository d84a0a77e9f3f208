#include "model/account/DAccount.h"

#include "foundation/core/Dispatch.h"
#include "foundation/core/ErrorExtensions.h"
#include "model/account/DSettings.h"
#include "model/account/DStatistics.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DUser.h"
#include "model/store/DContext.h"
#include "model/store/PLeftovers.h"
#include "model/store/PPassword.h"
#include "model/store/PProtocol.h"
#include "model/store/PStore.h"
#include "platform/core/FileLimits.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Queues.h"
#include "platform/core/Uuid.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace model {

namespace {

core::Error accountError(long code, std::string message) {
    return core::Error(DAccount::kErrorDomain, code, std::move(message));
}

core::Error notSignedInError() {
    return accountError(DAccount::kNotSignedIn, "The account is not signed in");
}

// Answers on the main loop, never inside the call.
void answer(const DAccount::Completion& completion, std::optional<bool> result,
            std::optional<core::Error> error) {
    if (!completion)
        return;
    dispatch::doOnUi([completion, result, error = std::move(error)] { completion(result, error); });
}

} // namespace

core::Error DAccount::picturesLeftError(long code, const std::vector<std::string>& names) {
    std::string text =
        code == kPicturesLeftOutOfBackup ? "pictures that do not open were left out of the backup:"
        : code == kPicturesLeftOutBeforeRestore
            ? "pictures the backup left out or lost come back empty into the restored account:"
        : code == kPicturesKeptInBackup
            ? "pictures that do not open in the account keep their earlier copies in the backup:"
            : "pictures that do not open were left as they were:";
    for (const auto& name : names)
        text += " " + name;
    core::Error error = accountError(code, std::move(text));
    error.userInfo[kPicturesLeftCountKey] = std::to_string(names.size());
    return error;
}

struct DAccount::Opened {
    std::shared_ptr<PStore> store;
    std::shared_ptr<DContext> context;
    std::shared_ptr<DUser> user;
    std::shared_ptr<DSettings> settings;
};

DAccount::Path DAccount::storeURLWithAccountURL(const Path& accountURL) {
    return accountURL / kStoreFileName;
}

DAccount::Path DAccount::imageStoreURLWithAccountURL(const Path& accountURL) {
    return accountURL / kImagesDirectoryName;
}

DAccount::Path DAccount::outboxURLWithAccountURL(const Path& accountURL) {
    return accountURL / kOutboxDirectoryName;
}

DAccount::Path DAccount::printURLWithAccountURL(const Path& accountURL) {
    return accountURL / kPrintDirectoryName;
}

core::Result<bool> DAccount::checkPassword(std::string_view password, const Path& accountURL) {
    return PStore::checkPassword(password, storeURLWithAccountURL(accountURL));
}

DAccount::DAccount(Path accountURL, const std::shared_ptr<Domain>& domain, std::int32_t passwordType,
                   std::optional<std::string> passwordHint)
    : m_accountURL(std::move(accountURL)), m_domain(domain), m_queue(domain ? domain->queue() : nullptr),
      m_passwordType(passwordType), m_passwordHint(std::move(passwordHint)) {}

DAccount::~DAccount() = default;

std::shared_ptr<DAccount> DAccount::unreadableWithURL(const Path& accountURL,
                                                      const std::shared_ptr<Domain>& domain) {
    auto account = std::make_shared<DAccount>(accountURL, domain, PPassword::master, std::nullopt);
    account->m_storeUnreadable = true;
    return account;
}

core::Result<std::shared_ptr<DAccount>> DAccount::initWithURL(const Path& accountURL,
                                                              const std::shared_ptr<Domain>& domain) {
    auto header = PStore::openAccountWithStoreURL(storeURLWithAccountURL(accountURL));
    if (!header)
        return header.error();
    return std::make_shared<DAccount>(accountURL, domain, header->passwordType(), header->passwordHint());
}

core::Result<std::shared_ptr<DAccount>>
DAccount::createAccountWithPassword(const PPassword& password, const Path& baseURL,
                                    const std::shared_ptr<Domain>& domain) {
    const Path accountURL = baseURL / core::makeUuidString();
    auto store = PStore::initCreateWithURL(storeURLWithAccountURL(accountURL), password);
    if (!store)
        return store.error();
    if (auto loaded = (*store)->loadWithError(); !loaded)
        return loaded.error();
    auto imageStore = PImageStore::initWithURL(imageStoreURLWithAccountURL(accountURL), password.password());
    if (!imageStore)
        return imageStore.error();
    auto context = DContext::create(*store, *imageStore, domain->queue());

    auto folder = std::make_shared<DFolder>();
    folder->setName(kDefaultFolderName);
    if (auto saved = folder->saveWithContext(context, PProtocol::defaultFolderRef()); !saved)
        return saved.error();
    auto user = std::make_shared<DUser>();
    user->setFolders({folder});
    if (auto saved = user->saveWithContext(context, PProtocol::userRef()); !saved)
        return saved.error();
    // The first write of "ob": until here a failed creation leaves no readable account behind.
    if (auto written = context->saveStoreWithError(); !written)
        return written.error();

    auto account = std::make_shared<DAccount>(accountURL, domain, password.type(), password.hint());
    account->becomeSignedIn({*store, context, user, DSettings::create(*store, domain->queue())});
    return account;
}

core::Result<std::shared_ptr<DAccount>>
DAccount::createAccountWithBaseURL(const Path& baseURL, const Path& sourceURL,
                                   const std::shared_ptr<Domain>& domain) {
    if (!core::files::isDirectory(sourceURL))
        return std::shared_ptr<DAccount>();
    const Path accountURL = baseURL / core::makeUuidString();
    if (auto moved = core::files::move(sourceURL, accountURL); !moved)
        return moved.error();
    return initWithURL(accountURL, domain);
}

core::Result<DAccount::Opened> DAccount::open(const Path& accountURL, std::string_view password,
                                              const std::shared_ptr<core::SerialQueue>& queue) {
    // A password change cut off between its renames is finished or undone before anything is read.
    if (auto recovered = DContext::recoverInterruptedPasswordChange(
            imageStoreURLWithAccountURL(accountURL), accountURL / kPasswordChangeDirectoryName);
        !recovered)
        return recovered.error();
    // One listing of the picture directory serves the whole opening: the temporary files among
    // them, whether each picture is there, and which pictures nothing names.
    auto imageFiles = PImageStore::listFiles(imageStoreURLWithAccountURL(accountURL));
    // Then what cut-off writes left goes: temporary copies of "ob" and of pictures, and what remains
    // of the password change. A leftover that stays costs space only, so it never stops the sign-in.
    const PLeftovers leftovers(storeURLWithAccountURL(accountURL), imageStoreURLWithAccountURL(accountURL),
                               accountURL / kPasswordChangeDirectoryName);
    if (auto removed = imageFiles ? leftovers.remove(*imageFiles) : leftovers.remove(); !removed)
        core::logLine("leftovers of an interrupted write stay: " + removed.error().describe());
    auto store = PStore::initOpenWithURL(storeURLWithAccountURL(accountURL), password);
    if (!store)
        return store.error();
    if (auto loaded = (*store)->loadWithError(); !loaded)
        return loaded.error();
    auto imageStore =
        PImageStore::initWithURL(imageStoreURLWithAccountURL(accountURL), std::string(password));
    if (!imageStore)
        return imageStore.error();
    // Every scan and photograph asks whether its picture is there: the listing answers them all.
    if (imageFiles)
        (*imageStore)->rememberFiles(std::move(*imageFiles));
    else
        (*imageStore)->rememberFiles();
    // A save cut off between its pictures and the store file leaves pictures that nothing names.
    if (const auto* data = (*store)->data()) {
        const auto& listed = (*imageStore)->rememberedFiles();
        auto removed =
            listed ? leftovers.removeUnnamedPictures(*data, *listed) : leftovers.removeUnnamedPictures(*data);
        if (!removed)
            core::logLine("unnamed pictures stay: " + removed.error().describe());
        if (!removed || *removed > 0)
            (*imageStore)->rememberFiles();
    }
    auto settings = DSettings::create(*store, queue);
    auto context = DContext::create(*store, *imageStore, queue);
    auto user = DObject::loadWithRef<DUser>(PProtocol::userRef(), context);
    (*imageStore)->forgetFiles();
    if (!user)
        return user.error();
    return Opened{*store, context, *user, settings};
}

void DAccount::becomeSignedIn(Opened&& opened) {
    const auto registry = domain();
    if (registry) {
        if (auto previous = registry->signedInAccount(); previous && previous.get() != this)
            (void)previous->signOutWithError();
    }
    {
        std::lock_guard lock(m_mutex);
        m_store = std::move(opened.store);
        m_context = std::move(opened.context);
        m_user = std::move(opened.user);
        m_settings = std::move(opened.settings);
        m_statistics.reset();
    }
    adoptStorePassword();
    if (registry)
        registry->setSignedInAccount(shared_from_this());
}

void DAccount::adoptStorePassword() {
    std::lock_guard lock(m_mutex);
    if (!m_context)
        return;
    const PPassword& password = m_context->store().password();
    m_passwordType = password.type();
    m_passwordHint = password.hint();
}

core::Result<bool> DAccount::signInWithPassword(std::string_view password) {
    const auto registry = domain();
    if (registry && registry->signedInAccount().get() == this) {
        // Already open: the password must still be the right one, but nothing is opened again.
        if (const auto open = context())
            return open->checkPassword(password);
    }
    // The data opens only with the right password (its MAC is checked before anything is
    // decrypted), so the header's hash is consulted only when it does not open: that tells a wrong
    // password, which is no error, from a damaged store. One read and parse of the file for a
    // sign-in instead of two, and two key derivations instead of three.
    auto opened = open(m_accountURL, password, m_queue);
    if (!opened) {
        auto checked = checkPassword(password, m_accountURL);
        if (!checked)
            return checked.error();
        if (!*checked)
            return false;
        return opened.error();
    }
    becomeSignedIn(std::move(*opened));
    return true;
}

std::shared_ptr<DFuture> DAccount::signInWithPassword(const std::string& password,
                                                      SignInCompletion completion) {
    auto future = DFuture::create();
    m_queue->async([self = shared_from_this(), password, completion = std::move(completion), future] {
        auto signedIn = self->signInWithPassword(password);
        const bool ok = signedIn.ok() && *signedIn;
        std::optional<core::Error> error;
        if (!signedIn.ok())
            error = signedIn.error();
        FinishFutureWithCleanups<bool>(
            future, completion, ok, error,
            [self, ok] {
                if (ok)
                    (void)self->signOutWithError();
            },
            nullptr);
    });
    return future;
}

bool DAccount::signOutWithError() {
    std::shared_ptr<DUser> user;
    std::shared_ptr<DContext> context;
    std::shared_ptr<DStatistics> statistics;
    {
        std::lock_guard lock(m_mutex);
        if (!m_user)
            return false;
        user = std::exchange(m_user, nullptr);
        context = std::exchange(m_context, nullptr);
        statistics = std::exchange(m_statistics, nullptr);
        m_store.reset();
        m_passwordHint.reset();
    }
    if (const auto registry = domain())
        registry->resignSignedInAccount(this);
    return true;
}

std::shared_ptr<BlockOperation> DAccount::checkPassword(const std::string& password, Completion completion) {
    auto operation = BlockOperation::doneAtOnce();
    std::optional<bool> matches;
    std::optional<core::Error> error;
    // The context (and with it the store) stays alive while compared with, even if the account
    // signs out or is deleted meanwhile on its queue.
    if (const auto open = context())
        matches = open->checkPassword(password);
    else
        error = notSignedInError();
    if (completion)
        dispatch::doOnUi([operation, completion = std::move(completion), matches, error = std::move(error)] {
            if (!operation->isCancelled())
                completion(matches, error);
        });
    return operation;
}

std::shared_ptr<BlockOperation> DAccount::changePassword(const PPassword& password, ProgressBlock progress,
                                                         Completion completion) {
    return BlockOperation::addTo(
        *m_queue, [self = shared_from_this(), password, progress = std::move(progress),
                   completion = std::move(completion)](const BlockOperation& operation) {
            const auto open = self->context();
            if (!open) {
                answer(completion, false, notSignedInError());
                return;
            }
            auto prepared = open->prepareChangePassword(
                password, self->m_accountURL / kPasswordChangeDirectoryName, progress);
            if (!prepared) {
                // Whatever the preparation left in "temp" goes; the account's own files were not touched.
                (void)open->cancelChangePassowrdWithError();
                if (prepared.error().isUserCancelled())
                    answer(completion, std::nullopt, prepared.error());
                else
                    answer(completion, false, prepared.error());
                return;
            }
            if (operation.isCancelled()) {
                (void)open->cancelChangePassowrdWithError();
                answer(completion, std::nullopt, errors::userCancelledError());
                return;
            }
            auto committed = open->commitChangePasswordWithError();
            if (!committed) {
                (void)open->cancelChangePassowrdWithError();
                answer(completion, false, committed.error());
                return;
            }
            self->adoptStorePassword();
            // Pictures that were damaged before stay as they were; the change is done, and says which.
            const auto& unreadable = open->imageStore().unreadablePictures();
            if (!unreadable.empty()) {
                auto error = picturesLeftError(kPicturesLeftAsTheyWere, unreadable);
                core::logLine("password changed; " + error.message);
                answer(completion, true, std::move(error));
                return;
            }
            answer(completion, true, std::nullopt);
        });
}

core::Status DAccount::deleteWithError() {
    const auto registry = domain();
    // The rename out of the listing is the step that decides: when it fails, the account stays
    // signed in and whole; once it is done, the account is gone even if the erasure is cut short
    // (a repeat or the registry at the next start finishes it).
    std::optional<Path> doomed;
    if (registry) {
        auto aside = registry->setAccountDirectoryAside(m_accountURL);
        if (!aside)
            return aside.error();
        doomed = std::move(*aside);
    }
    std::shared_ptr<DUser> user;
    std::shared_ptr<DContext> context;
    std::shared_ptr<DSettings> settings;
    std::shared_ptr<DStatistics> statistics;
    {
        std::lock_guard lock(m_mutex);
        user = std::exchange(m_user, nullptr);
        context = std::exchange(m_context, nullptr);
        m_store.reset();
        settings = std::exchange(m_settings, nullptr);
        statistics = std::exchange(m_statistics, nullptr);
    }
    if (!registry)
        return core::files::removeAll(m_accountURL);
    registry->resignSignedInAccount(this);
    // Out of the listing the account is gone for every screen; an erasure that stops here says so,
    // and a repeat (or the next start) finishes it. The directory set aside goes last: while it
    // is there, the next start knows the erasure is not done.
    return registry->eraseSetAside(*doomed);
}

void DAccount::deleteWithCompletion(Completion completion) {
    m_queue->async([self = shared_from_this(), completion = std::move(completion)] {
        auto deleted = self->deleteWithError();
        if (deleted)
            answer(completion, true, std::nullopt);
        else
            answer(completion, false, deleted.error());
    });
}

namespace {

// The count written in an attempts file; 0 for none or for anything that is not a count.
int readAttempts(const std::filesystem::path& url) {
    const auto bytes = core::files::readRegularFile(url, core::files::kSettingsFileLimit);
    if (!bytes)
        return 0;
    const std::string text(bytes->begin(), bytes->end());
    int count = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), count).ec != std::errc() || count < 0)
        return 0;
    return count;
}

} // namespace

int DAccount::failedPasswordAttempts() const {
    std::lock_guard lock(m_attemptsMutex);
    return readAttempts(failedAttemptsURL());
}

DAccount::RecordedAttempt DAccount::keepFailedAttempt() {
    std::lock_guard lock(m_attemptsMutex);
    RecordedAttempt recorded;
    recorded.attempts = readAttempts(failedAttemptsURL()) + 1;
    const std::string text = std::to_string(recorded.attempts) + "\n";
    if (auto written = core::files::writeFileAtomically(failedAttemptsURL(), text); !written)
        recorded.error = written.error();
    return recorded;
}

core::Result<int> DAccount::recordFailedPasswordAttempt() {
    auto recorded = keepFailedAttempt();
    if (recorded.error)
        return *recorded.error;
    return recorded.attempts;
}

void DAccount::recordFailedPasswordAttempt(std::function<void(RecordedAttempt)> completion) {
    // An ordinary block: a quit still keeps the count.
    core::BackgroundPool::shared().async([self = shared_from_this(), completion = std::move(completion)] {
        auto recorded = self->keepFailedAttempt();
        if (completion)
            dispatch::doOnUi([completion, recorded = std::move(recorded)] { completion(recorded); });
    });
}

core::Status DAccount::resetFailedPasswordAttempts() {
    std::lock_guard lock(m_attemptsMutex);
    if (!core::files::exists(failedAttemptsURL()))
        return {};
    return core::files::removeAll(failedAttemptsURL());
}

bool DAccount::shouldSelfDestructAfterPasswordAttempts(int failedAttempts) const {
    if (failedAttempts < DSettings::passwordAttemptsBeforeSelfDestruction())
        return false;
    if (const auto current = settings())
        return current->selfDestructionEnabled();
    auto header = PStore::openAccountWithStoreURL(storeURLWithAccountURL(m_accountURL));
    if (!header || !header->settings())
        return false;
    return header->settings()->selfDestructionEnabled();
}

core::Status DAccount::unarchiveByMovingAtURL(const Path& directory, std::string_view password) {
    const auto open = context();
    if (!open)
        return notSignedInError();
    auto checked = checkPassword(password, directory);
    if (!checked || !*checked)
        return Domain::errorWithCode(Domain::kBackupPasswordRejected);
    if (auto moved =
            open->unarchiveByMovingAtURL(directory, password, m_accountURL / kPasswordChangeDirectoryName);
        !moved)
        return moved.error();
    auto user = DObject::loadWithRef<DUser>(PProtocol::userRef(), open);
    if (!user) {
        // The files are the backup's now; objects of the old user must not be saved into them.
        (void)signOutWithError();
        return user.error();
    }
    {
        std::lock_guard lock(m_mutex);
        m_statistics.reset();
        m_user = std::move(*user);
        m_settings = DSettings::create(m_store, m_queue);
    }
    adoptStorePassword();
    return core::success();
}

std::int32_t DAccount::passwordType() const {
    std::lock_guard lock(m_mutex);
    return m_passwordType;
}

std::optional<std::string> DAccount::passwordHint() const {
    std::lock_guard lock(m_mutex);
    return m_passwordHint;
}

std::shared_ptr<DUser> DAccount::user() const {
    std::lock_guard lock(m_mutex);
    return m_user;
}

std::shared_ptr<DSettings> DAccount::settings() const {
    std::lock_guard lock(m_mutex);
    return m_settings;
}

std::shared_ptr<DContext> DAccount::context() const {
    std::lock_guard lock(m_mutex);
    return m_context;
}

std::shared_ptr<DStatistics> DAccount::statistics() {
    std::lock_guard lock(m_mutex);
    if (!m_statistics && m_user)
        m_statistics = std::make_shared<DStatistics>(m_user, m_queue);
    return m_statistics;
}

} // namespace model
