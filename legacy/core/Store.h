#pragma once

#include "legacy/core/CoreDataStoreReader.h"
#include "legacy/core/Document.h"
#include "legacy/core/LegacyPasswords.h"
#include "platform/core/Defaults.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace legacy {

// One store of the older release, read once into memory for the conversion. Nothing here writes
// to the old files, except removeFromDisk(), which the conversion calls at its very end.
//
// Load: state 0 (not loaded) -> 1 (loading) -> 2 (loaded), or back to 0 with the error. The
// version 1.1 date repair runs on the values read unless the user-defaults flag made with
// "--dates resaved in %@" and the class name is YES; the flag is read, never written, as nothing
// is written back. A failing read is an error result, never an exception.
class Store {
public:
    enum class State : int { notLoaded = 0, loading = 1, loaded = 2 };

    static constexpr std::string_view kErrorDomain{"LegacyStoreErrorDomain"};
    enum ErrorCode : long { notAvailable = 100, notLoaded = 101 };

    virtual ~Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // "SandboxStores" in the documents directory. Asking creates nothing.
    static core::files::Path applicationSandboxStoresDirectory(const core::files::Path& documentsDirectory);

    // The store file; nullopt when this kind has none on this system.
    virtual std::optional<core::files::Path> url() const = 0;
    // "LocalStore" or "ICloudStore": the name in the repair flag's key.
    virtual std::string_view className() const = 0;
    std::string datesResavedKey() const;

    // Whether the store file is there. Creates nothing, not even "SandboxStores".
    bool existsOnDisk() const;
    // The store file as it is now, creating nothing; nullopt when there is none to look at.
    virtual std::optional<core::files::Path> existingURL() const { return url(); }

    // Does nothing while loading or loaded.
    core::Status loadWithError();
    void unload();
    // Unloads, then removes the store file and its "-wal", "-shm" and "-journal" companions.
    core::Status removeFromDisk();

    State state() const { return static_cast<State>(m_state.load()); }
    // Every document in ascending position (none first, as SQLite sorts NULL; ties by row key); an error
    // before a load.
    core::Result<std::vector<Document>> fetchWithPositionOrder() const;
    // What the read went around (unknown rows, unreadable values) and what this kind met finding
    // its file, for the conversion's report.
    std::vector<std::string> problems() const;

protected:
    Store(LegacyPasswords passwords, std::shared_ptr<core::Defaults> defaults);
    // What the kind met finding its file (a damaged map of folders, say).
    virtual std::vector<std::string> placeProblems() const { return {}; }

private:
    const LegacyPasswords m_passwords;
    const std::shared_ptr<core::Defaults> m_defaults;
    std::atomic<int> m_state{static_cast<int>(State::notLoaded)};
    mutable std::mutex m_mutex;
    CoreDataStoreReader::Contents m_contents;
};

} // namespace legacy
