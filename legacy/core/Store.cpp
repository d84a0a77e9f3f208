/*
 * Loads a store file into memory and hands out copies of its documents. The atomic state admits
 * one load at a time, and the mutex guards the contents. Subclasses say where the file is and what
 * the store is called; loadWithError() must succeed in bringing the state to loaded before
 * documents can be fetched.
 */
#include "legacy/core/Store.h"

namespace legacy {

Store::Store(LegacyPasswords passwords, std::shared_ptr<core::Defaults> defaults)
    : m_passwords(std::move(passwords)), m_defaults(std::move(defaults)) {}

core::files::Path Store::applicationSandboxStoresDirectory(const core::files::Path& documentsDirectory) {
    return documentsDirectory / "SandboxStores";
}

std::string Store::datesResavedKey() const {
    // For the class name "LocalStore" the key is "--dates resaved in LocalStore".
    return "--dates resaved in " + std::string(className());
}

bool Store::existsOnDisk() const {
    const auto file = existingURL();
    return file && core::files::exists(*file);
}

core::Status Store::loadWithError() {
    int expected = static_cast<int>(State::notLoaded);
    // Only the caller that moves the state from notLoaded to loading goes on. Others get success
    // at once, perhaps while the load is still running, so success alone does not mean loaded;
    // state() tells.
    if (!m_state.compare_exchange_strong(expected, static_cast<int>(State::loading)))
        return core::success();
    const auto file = url();
    if (!file) {
        // Each failure puts the state back, or later calls would take a load to be running and
        // never try again.
        m_state = static_cast<int>(State::notLoaded);
        return core::Error(std::string(kErrorDomain), notAvailable,
                           std::string(className()) + " has no file here");
    }
    auto contents = CoreDataStoreReader::read(*file, m_passwords);
    if (!contents) {
        m_state = static_cast<int>(State::notLoaded);
        return contents.error();
    }
    const bool alreadyRepaired = m_defaults && m_defaults->boolForKey(datesResavedKey());
    if (!alreadyRepaired)
        for (auto& document : contents->documents)
            document.fixDatesInVer1_1();
    {
        // The contents are stored before the state becomes loaded, so a fetch that sees loaded
        // finds them in place.
        const std::lock_guard lock(m_mutex);
        m_contents = std::move(*contents);
    }
    m_state = static_cast<int>(State::loaded);
    return core::success();
}

void Store::unload() {
    {
        const std::lock_guard lock(m_mutex);
        m_contents = {};
    }
    m_state = static_cast<int>(State::notLoaded);
}

core::Status Store::removeFromDisk() {
    unload();
    const auto file = existingURL();
    if (!file)
        return core::success();
    std::vector<core::files::Path> items{*file};
    // Suffixes are added to the whole file name, extension included, as SQLite does: "x.sqlite"
    // has "x.sqlite-wal".
    for (const auto suffix : CoreDataStoreReader::kCompanionSuffixes)
        items.emplace_back(file->string() + std::string(suffix));
    // The store file goes first, and the first failure ends the loop with the later items left in
    // place.
    for (const auto& item : items)
        if (core::files::exists(item))
            if (auto status = core::files::removeAll(item); !status)
                return status;
    return core::success();
}

core::Result<std::vector<Document>> Store::fetchWithPositionOrder() const {
    if (state() != State::loaded)
        return core::Error(std::string(kErrorDomain), notLoaded, std::string(className()) + " is not loaded");
    const std::lock_guard lock(m_mutex);
    // The result is a copy made under the lock, so it outlives a later unload().
    return m_contents.documents;
}

std::vector<std::string> Store::problems() const {
    auto problems = placeProblems();
    const std::lock_guard lock(m_mutex);
    // Problems from the read are put ahead of those met finding the file.
    problems.insert(problems.begin(), m_contents.problems.begin(), m_contents.problems.end());
    return problems;
}

} // namespace legacy
