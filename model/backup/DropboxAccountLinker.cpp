/*
 * Joins the two halves of a link through one stored completion: linkFromController stores it and
 * starts the manager, and didReceiveAccountLinkResultURL takes it out when the callback URL
 * arrives. The mutex guards only that slot and is released before the manager is called or a
 * completion is scheduled. After a successful link the shared file system is set before the
 * completion is scheduled, so the completion runs with it in place.
 */
#include "model/backup/DropboxAccountLinker.h"

#include "foundation/core/Dispatch.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/services/DropboxFileSystem.h"

namespace model {

using services::dropbox::DropboxAccountManager;
using services::dropbox::DropboxFileSystem;

DropboxAccountLinker& DropboxAccountLinker::sharedLinker() {
    static DropboxAccountLinker linker;
    return linker;
}

void DropboxAccountLinker::linkFromController(Completion completion) {
    auto manager = DropboxAccountManager::shared();
    if (!manager) {
        if (completion)
            dispatch::doOnUi([completion] {
                completion(nullptr,
                           core::Error{services::dropbox::kErrorDomain, services::dropbox::kErrorNotLinked,
                                       "no Dropbox account manager"});
            });
        return;
    }
    {
        // Stored before the manager is asked, so that a callback arriving at once finds it.
        std::lock_guard lock(m_mutex);
        m_pending = std::move(completion);
    }
    manager->linkFromController();
}

bool DropboxAccountLinker::didReceiveAccountLinkResultURL(const std::string& url) {
    auto manager = DropboxAccountManager::shared();
    // Only our own callbacks touch a pending link; other URLs that open the program pass by.
    if (!manager || !url.starts_with(manager->callbackScheme() + "://"))
        return false;
    auto account = manager->handleOpenURL(url);
    if (account) {
        if (auto shared = DorvellaAnalytics::sharedAnalytics())
            shared->trackButtonTapEventWithLabel(::analytics::kButtonDropboxSyncActivated);
        DropboxFileSystem::setShared(DropboxFileSystem::create(account));
    }
    Completion pending;
    {
        std::lock_guard lock(m_mutex);
        // Taken out under the lock, so a repeated callback finds nothing and the completion runs
        // once. The explicit null is needed because a moved-from std::function is left in an
        // unspecified state.
        pending = std::move(m_pending);
        m_pending = nullptr;
    }
    // A confirmed link that made no account says why; a declined one has nothing to say.
    const auto error = account ? std::nullopt : manager->lastLinkError();
    if (pending)
        dispatch::afterDelay(kCompletionDelay, [pending, account, error] { pending(account, error); });
    return account != nullptr;
}

void DropboxAccountLinker::resetForTesting() {
    std::lock_guard lock(m_mutex);
    m_pending = nullptr;
}

} // namespace model
