/*
 * Links the program to a local app folder and remembers the link in the settings.
 * linkFromController gives the presenter two addresses with a fresh state; the chosen one comes
 * back through handleOpenURL, which checks the state, makes the folder, saves it and tells the
 * observers. m_mutex guards the link, observers, presenter and pending states, while a separate
 * global mutex guards the shared manager and the folder override. Observers and the presenter are
 * called with neither lock held.
 */
#include "platform/services/DropboxAccountManager.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Uuid.h"
#include "platform/services/DropboxFileSystem.h"

#include <algorithm>

namespace services::dropbox {

namespace {

std::mutex g_sharedManagerMutex;
std::shared_ptr<DropboxAccountManager> g_sharedManager;
std::optional<Path> g_appFolderOverride;

} // namespace

core::Result<std::shared_ptr<DropboxAccountManager>>
DropboxAccountManager::createFromSettings(std::shared_ptr<core::Defaults> defaults,
                                          const Registration& shipped) {
    if (!defaults)
        return clientError(kErrorNotLinked, "no settings");
    // An empty setting counts as unset and does not hide the shipped value.
    auto setting = [&defaults](const char* key, const std::string& fallback) {
        auto value = defaults->stringForKey(key);
        return value && !value->empty() ? *value : fallback;
    };
    const auto key = setting(kAppKeySetting, shipped.appKey);
    const auto secret = setting(kAppSecretSetting, shipped.appSecret);
    if (key.empty() || secret.empty())
        return clientError(kErrorNotLinked, "the application key and secret are not set");
    return std::make_shared<DropboxAccountManager>(key, secret, std::move(defaults));
}

DropboxAccountManager::DropboxAccountManager(std::string appKey, std::string appSecret,
                                             std::shared_ptr<core::Defaults> defaults)
    : m_appKey(std::move(appKey)), m_appSecret(std::move(appSecret)), m_defaults(std::move(defaults)) {
    // Restores the link saved by an earlier run; observers are not told of it.
    if (m_defaults)
        if (auto folder = m_defaults->stringForKey(kLinkedAppFolderSetting); folder && !folder->empty())
            m_linked = std::make_shared<DropboxAccount>(Path(*folder));
}

std::shared_ptr<DropboxAccountManager> DropboxAccountManager::shared() {
    std::lock_guard lock(g_sharedManagerMutex);
    return g_sharedManager;
}

void DropboxAccountManager::setShared(std::shared_ptr<DropboxAccountManager> manager) {
    std::lock_guard lock(g_sharedManagerMutex);
    g_sharedManager = std::move(manager);
}

std::string DropboxAccountManager::callbackScheme() const {
    return "db-" + m_appKey;
}

Path DropboxAccountManager::defaultAppFolder() {
    {
        std::lock_guard lock(g_sharedManagerMutex);
        if (g_appFolderOverride)
            return *g_appFolderOverride;
    }
    return core::paths::homeDirectory() / "Dropbox" / "Apps" / kProductFolderName;
}

Path DropboxAccountManager::dataDirectoryAppFolder() {
    return core::paths::resolvedDataDirectory() / "Dropbox" / "Apps" / kProductFolderName;
}

// The first match wins: an absolute folder from the settings, the override, the data directory's
// folder if it alone has a backup, then the default one. A relative setting is passed over, and
// /a/b/../c is used as /a/c.
Path DropboxAccountManager::appFolder() const {
    if (m_defaults)
        if (const auto chosen = m_defaults->stringForKey(kAppFolderSetting);
            chosen && Path(*chosen).is_absolute())
            return Path(*chosen).lexically_normal();
    {
        // The lock ends with this block because defaultAppFolder takes the same mutex, which one
        // thread cannot lock twice.
        std::lock_guard lock(g_sharedManagerMutex);
        if (g_appFolderOverride)
            return *g_appFolderOverride;
    }
    const Path folder = defaultAppFolder();
    const Path earlier = dataDirectoryAppFolder();
    const std::string_view backup = "AccountBackup";
    // Anything named AccountBackup in the default folder settles the choice for it; the earlier
    // folder counts only with a directory of that name.
    if (!core::files::exists(folder / backup) && core::files::isDirectory(earlier / backup))
        return earlier;
    return folder;
}

void DropboxAccountManager::setAppFolderOverrideForTesting(std::optional<Path> folder) {
    std::lock_guard lock(g_sharedManagerMutex);
    g_appFolderOverride = std::move(folder);
}

std::shared_ptr<DropboxAccount> DropboxAccountManager::linkedAccount() const {
    std::lock_guard lock(m_mutex);
    return m_linked;
}

void DropboxAccountManager::unlink() {
    std::shared_ptr<DropboxAccount> previous;
    {
        std::lock_guard lock(m_mutex);
        // Taken out in one step under the lock, so of two calls at once only one goes on.
        previous = std::exchange(m_linked, nullptr);
    }
    if (!previous)
        return;
    // Only a file system of this very account is dropped; one set for another account stays.
    if (auto fileSystem = DropboxFileSystem::shared(); fileSystem && fileSystem->account() == previous)
        DropboxFileSystem::setShared(nullptr);
    if (m_defaults) {
        m_defaults->removeObjectForKey(kLinkedAppFolderSetting);
        // The account is already unlinked in memory, so a failed save is logged and the observers
        // are still told.
        if (auto written = m_defaults->synchronize(); !written)
            core::logLine("Dropbox: the unlink was not saved: " + written.error().describe());
    }
    notifyObservers(nullptr);
}

void DropboxAccountManager::addObserver(const std::string& key, AccountObserver observer) {
    std::lock_guard lock(m_mutex);
    m_observers[key] = std::move(observer);
}

void DropboxAccountManager::removeObserver(const std::string& key) {
    std::lock_guard lock(m_mutex);
    m_observers.erase(key);
}

void DropboxAccountManager::notifyObservers(std::shared_ptr<DropboxAccount> account) {
    std::vector<std::string> keys;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [key, observer] : m_observers)
            keys.push_back(key);
    }
    // Looked up again when they run, so an observer removed meanwhile is not called.
    core::RunLoop::main().post([weak = weak_from_this(), keys, account] {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& key : keys) {
            // Copied under the lock and called without it, so an observer may itself add or remove
            // observers or ask for the linked account.
            AccountObserver observer;
            {
                std::lock_guard lock(self->m_mutex);
                if (auto it = self->m_observers.find(key); it != self->m_observers.end())
                    observer = it->second;
            }
            if (observer)
                observer(account);
        }
    });
}

void DropboxAccountManager::setLinkPresenter(LinkPresenter presenter) {
    std::lock_guard lock(m_mutex);
    m_presenter = std::move(presenter);
}

void DropboxAccountManager::linkFromController() {
    std::string state = core::makeUuidString();
    state.erase(std::remove(state.begin(), state.end(), '-'), state.end());
    LinkPresenter presenter;
    {
        std::lock_guard lock(m_mutex);
        // Only the newest request may complete: an older confirmation screen is stale.
        m_pendingStates = {state};
        m_lastLinkError.reset();
        presenter = m_presenter;
    }
    const std::string base = callbackScheme() + "://1/";
    // Called without the lock, so the presenter may pass an address to handleOpenURL straight
    // away.
    if (presenter)
        presenter(appFolder(), base + "connect?state=" + state, base + "cancel?state=" + state);
}

std::optional<core::Error> DropboxAccountManager::lastLinkError() const {
    std::lock_guard lock(m_mutex);
    return m_lastLinkError;
}

std::shared_ptr<DropboxAccount> DropboxAccountManager::handleOpenURL(const std::string& url) {
    const std::string prefix = callbackScheme() + "://1/";
    if (!url.starts_with(prefix))
        return nullptr;
    const std::string_view rest = std::string_view(url).substr(prefix.size());
    const auto question = rest.find('?');
    if (question == std::string_view::npos)
        return nullptr;
    const std::string_view action = rest.substr(0, question);
    const std::string_view query = rest.substr(question + 1);
    // The state must be the whole query: state=ab passes, state=ab&x=1 does not. The 6 below is
    // the length of "state=".
    if (!query.starts_with("state=") || query.find('&') != std::string_view::npos)
        return nullptr;
    const std::string state(query.substr(6));
    {
        std::lock_guard lock(m_mutex);
        if (state.empty() || !m_pendingStates.contains(state))
            return nullptr;
        // Used up whatever the action is, so a cancel address ends the request and no address
        // works twice.
        m_pendingStates.erase(state);
    }
    if (action != "connect")
        return nullptr;
    const Path folder = appFolder();
    // Done before m_linked changes, so a failure leaves the earlier link in place and its cause in
    // lastLinkError().
    if (auto made = core::files::createDirectories(folder); !made) {
        core::logLine("Dropbox: the app folder cannot be made: " + made.error().describe());
        std::lock_guard lock(m_mutex);
        m_lastLinkError = made.error();
        return nullptr;
    }
    auto account = std::make_shared<DropboxAccount>(folder);
    {
        std::lock_guard lock(m_mutex);
        m_linked = account;
    }
    if (m_defaults) {
        // The constructor reads this setting at the next run. If the save fails, the link still
        // holds for this one.
        m_defaults->setString(folder.string(), kLinkedAppFolderSetting);
        if (auto written = m_defaults->synchronize(); !written)
            core::logLine("Dropbox: the link was not saved: " + written.error().describe());
    }
    notifyObservers(account);
    return account;
}

} // namespace services::dropbox
