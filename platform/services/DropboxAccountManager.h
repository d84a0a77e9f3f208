#pragma once

#include "platform/core/Defaults.h"
#include "platform/core/Result.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccount.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace services::dropbox {

// Made at start-up from the application's key and secret; keeps the linked account between runs.
class DropboxAccountManager final : public std::enable_shared_from_this<DropboxAccountManager> {
public:
    using AccountObserver = std::function<void(std::shared_ptr<DropboxAccount>)>;
    // Shows our link screen; confirming (or cancelling) hands the callback URL to the program's
    // incoming-URL path.
    using LinkPresenter = std::function<void(const Path& appFolder, const std::string& confirmURL,
                                             const std::string& cancelURL)>;

    // The application's registration as the program ships it.
    struct Registration {
        std::string appKey;
        std::string appSecret;
    };
    // Key and secret from the settings, each one missing or empty there taken from `shipped`; an
    // error when either is still empty.
    static core::Result<std::shared_ptr<DropboxAccountManager>>
    createFromSettings(std::shared_ptr<core::Defaults> defaults, const Registration& shipped = {});
    DropboxAccountManager(std::string appKey, std::string appSecret,
                          std::shared_ptr<core::Defaults> defaults);

    static std::shared_ptr<DropboxAccountManager> shared();
    static void setShared(std::shared_ptr<DropboxAccountManager> manager);

    const std::string& appKey() const { return m_appKey; }
    // "db-<app key>": the scheme of our callback URLs.
    std::string callbackScheme() const;

    // Where a link puts the app folder, so that it outlives any data directory: the test override,
    // else ~/Dropbox/Apps/Dorvella (the home of core::paths).
    static Path defaultAppFolder();
    static void setAppFolderOverrideForTesting(std::optional<Path> folder);
    // Where an earlier build kept the app folder: Dropbox/Apps/Dorvella in the data directory.
    static Path dataDirectoryAppFolder();
    // The folder the next link uses: kAppFolderSetting when it holds an absolute path; else the
    // test override; else the earlier build's folder when it holds a backup ("AccountBackup") and
    // the default one holds none, so that backups written there are still found; else
    // defaultAppFolder().
    Path appFolder() const;

    std::shared_ptr<DropboxAccount> linkedAccount() const;
    void unlink();

    // Observers under a key run on the main thread after each link and unlink.
    void addObserver(const std::string& key, AccountObserver observer);
    void removeObserver(const std::string& key);

    // Starts linking: a fresh one-time state is pending and the presenter is shown.
    void linkFromController();
    void setLinkPresenter(LinkPresenter presenter);
    // Completes a link from a callback URL of our scheme whose state is pending (each state once);
    // null for any other URL, a cancelled link, or a folder that cannot be made.
    std::shared_ptr<DropboxAccount> handleOpenURL(const std::string& url);
    // Why the last confirmed link made no account (its app folder could not be made); cleared by
    // the next link request.
    std::optional<core::Error> lastLinkError() const;

private:
    void notifyObservers(std::shared_ptr<DropboxAccount> account);

    const std::string m_appKey;
    const std::string m_appSecret;
    const std::shared_ptr<core::Defaults> m_defaults;
    mutable std::mutex m_mutex;
    std::shared_ptr<DropboxAccount> m_linked;
    std::set<std::string> m_pendingStates;
    std::optional<core::Error> m_lastLinkError;
    std::map<std::string, AccountObserver> m_observers;
    LinkPresenter m_presenter;
};

} // namespace services::dropbox
