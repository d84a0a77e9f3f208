#include "platform/core/PrivateFolders.h"

#include "platform/core/DataFolderNames.h"
#include "platform/core/Files.h"

PrivateFolders::PrivateFolders(std::filesystem::path dataDirectory,
                               std::optional<std::filesystem::path> outbox)
    : m_dataDirectory(std::move(dataDirectory)), m_outbox(std::move(outbox)) {}

std::vector<std::filesystem::path> PrivateFolders::existing() const {
    namespace files = core::files;
    std::vector<std::filesystem::path> folders;
    const auto add = [&folders](const std::filesystem::path& folder) {
        if (files::isDirectory(folder))
            folders.push_back(folder);
    };
    add(m_dataDirectory);
    const auto accounts = m_dataDirectory / core::paths::kAccountsFolderName;
    add(accounts);
    if (auto names = files::listNames(accounts))
        for (const auto& name : *names) {
            add(accounts / name);
            add(accounts / name / core::paths::kOutboxFolderName);
            add(accounts / name / core::paths::kPrintFolderName);
        }
    // The plain copies of older builds, kept for all accounts at once.
    add(m_dataDirectory / core::paths::kOutboxFolderName);
    add(m_dataDirectory / core::paths::kPrintFolderName);
    const auto caches = m_dataDirectory / core::paths::kCachesFolderName;
    add(caches);
    if (auto names = files::listNames(caches))
        for (const auto& name : *names)
            add(caches / name);
    // The templates of both window sizes live under the data directory the program was given.
    for (const auto name : core::paths::kTemplateFolderNames)
        add(m_dataDirectory / name);
    if (m_outbox)
        add(*m_outbox);
    return folders;
}

core::Status PrivateFolders::tighten() const {
    core::Status first = core::success();
    for (const auto& folder : existing()) {
        if (auto tightened = core::files::makePrivate(folder); !tightened && first)
            first = tightened;
    }
    return first;
}
