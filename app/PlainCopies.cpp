/*
 * Ties mail and printing to the signed-in account's folders and clears out mail already taken. The
 * folder is worked out at each request, so a change of account needs no new routing. The cleanup
 * covers every listed account, signed in or not.
 */
#include "app/PlainCopies.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "platform/core/Files.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/system/PrintInteractionController.h"

#include <optional>

void PlainCopies::routeToSignedInAccount() const {
    using Path = model::Domain::Path;
    // The sources are handed to shared services; a strong pointer in them would keep the domain
    // alive.
    const std::weak_ptr<model::Domain> weak = m_domain;
    // A source for the account's folder made by `place`: none while nobody is signed in.
    const auto signedInFolder = [weak](Path (*place)(const Path&)) {
        return [weak, place]() -> std::optional<Path> {
            const auto domain = weak.lock();
            // A domain that is gone counts the same as nobody signed in.
            const auto account = domain ? domain->signedInAccount() : nullptr;
            if (!account)
                return std::nullopt;
            return place(account->accountURL());
        };
    };
    services::MailOutbox::shared().setFolderSource(signedInFolder(&model::DAccount::outboxURLWithAccountURL));
    services::PrintInteractionController::setOutboxFolderSource(
        signedInFolder(&model::DAccount::printURLWithAccountURL));
}

core::Status PlainCopies::removeTakenMail() const {
    // The shared folders of older builds hold no marks but where mail was written.
    auto outboxes = model::Domain::sharedCopyFolders(m_domain->accountsURL().parent_path());
    if (auto names = core::files::listNames(m_domain->accountsURL()))
        for (const auto& name : *names)
            outboxes.push_back(model::DAccount::outboxURLWithAccountURL(m_domain->accountsURL() / name));
    core::Status first = core::success();
    for (const auto& outbox : outboxes) {
        // An account without an outbox has nothing to clean and is not an error.
        if (!core::files::isDirectory(outbox))
            continue;
        // A failure does not stop the loop: the remaining outboxes are still cleaned, and the
        // first failure is returned.
        if (auto removed = services::MailOutbox::removeTakenMessages(outbox); !removed && first)
            first = removed;
    }
    return first;
}
