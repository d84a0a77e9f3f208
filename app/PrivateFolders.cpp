/*
 * Gathers the folders that hold the program's data and makes each of them private. The list is
 * read from disk at every call, so accounts and caches added since the last one are included.
 * Tightening works on that list alone and creates no folder from it.
 */
#include "app/PrivateFolders.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "platform/core/Files.h"
#include "templates/core/DocumentTemplateManager.h"

namespace {

constexpr const char* kCachesDirectoryName = "Caches";

} // namespace

// The outbox is an extra folder outside the fixed layout and may be left out.
PrivateFolders::PrivateFolders(std::filesystem::path dataDirectory,
                               std::optional<std::filesystem::path> outbox)
    : m_dataDirectory(std::move(dataDirectory)), m_outbox(std::move(outbox)) {}

std::vector<std::filesystem::path> PrivateFolders::existing() const {
    namespace files = core::files;
    std::vector<std::filesystem::path> folders;
    // Drops plain files and paths that do not exist, so the code below can offer every candidate
    // without checking it.
    const auto add = [&folders](const std::filesystem::path& folder) {
        if (files::isDirectory(folder))
            folders.push_back(folder);
    };
    add(m_dataDirectory);
    const auto accounts = m_dataDirectory / model::Domain::kAccountsDirectoryName;
    add(accounts);
    if (auto names = files::listNames(accounts))
        for (const auto& name : *names) {
            // An account gives up to three entries: its own directory, its outbox and its print
            // folder.
            add(accounts / name);
            add(model::DAccount::outboxURLWithAccountURL(accounts / name));
            add(model::DAccount::printURLWithAccountURL(accounts / name));
        }
    // The plain copies of older builds, kept for all accounts at once.
    for (const auto& folder : model::Domain::sharedCopyFolders(m_dataDirectory))
        add(folder);
    const auto caches = m_dataDirectory / kCachesDirectoryName;
    add(caches);
    // Goes one level down: folders nested deeper in a cache are not listed.
    if (auto names = files::listNames(caches))
        for (const auto& name : *names)
            add(caches / name);
    // The templates of both window sizes live under the data directory the program was given.
    for (const auto name : templates::DocumentTemplateManager::rootFolderNames())
        add(m_dataDirectory / name);
    if (m_outbox)
        add(*m_outbox);
    return folders;
}

core::Status PrivateFolders::tighten() const {
    core::Status first = core::success();
    for (const auto& folder : existing()) {
        // Goes on after a failure so that the other folders are still tightened; the first failure
        // is the one returned.
        if (auto tightened = core::files::makePrivate(folder); !tightened && first)
            first = tightened;
    }
    return first;
}
