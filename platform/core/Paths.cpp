#include "platform/core/Paths.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/StringTable.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace core::paths {
namespace {

constexpr const char* kApplicationFolder = "dorvella";

struct Settings {
    std::mutex mutex;
    std::optional<Path> option;
    std::optional<Path> testOverride;
};

Settings& settings() {
    static Settings instance;
    return instance;
}

Path userHomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // No HOME (a service or a stripped environment): ask the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    // Nor that: the current directory, else the root, where no folder can be made, so that the
    // failure shows in the file operations as for any data directory that cannot be made.
    std::error_code ec;
    Path current = std::filesystem::current_path(ec);
    return ec ? Path("/") : current;
}

Path fromEnvironment() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && Path(xdg).is_absolute())
        return Path(xdg) / kApplicationFolder;
    return userHomeDirectory() / ".local" / "share" / kApplicationFolder;
}

Path resolvedLocked(const Settings& s) {
    if (s.testOverride)
        return *s.testOverride;
    if (s.option)
        return *s.option;
    return fromEnvironment();
}

} // namespace

Path resolvedDataDirectory() {
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    return resolvedLocked(s);
}

Path dataDirectory() {
    const Path directory = resolvedDataDirectory();
    (void)files::createDirectories(directory);
    return directory;
}

Path homeDirectory() {
    {
        auto& s = settings();
        std::lock_guard lock(s.mutex);
        if (s.testOverride)
            return *s.testOverride / "home";
    }
    return userHomeDirectory();
}

void setDataDirectoryOption(std::optional<Path> directory) {
    if (directory && !directory->empty()) {
        // A current directory that is gone leaves a relative path as given: the file operations
        // in it then fail and say so.
        std::error_code ec;
        if (Path absolute = std::filesystem::absolute(*directory, ec); !ec)
            directory = std::move(absolute);
        directory = directory->lexically_normal();
    } else {
        directory.reset();
    }
    {
        auto& s = settings();
        std::lock_guard lock(s.mutex);
        s.option = std::move(directory);
    }
    // The defaults there may prefer other languages.
    string_tables::languageSettingsDidChange();
}

ScopedDataDirectoryForTesting::ScopedDataDirectoryForTesting() {
    auto made = files::makeTemporaryDirectory("dv-data");
    if (!made)
        stopProgram("no temporary data directory for a test: " + made.error().describe());
    m_path = *made;
    {
        auto& s = settings();
        std::lock_guard lock(s.mutex);
        m_previous = s.testOverride;
        s.testOverride = m_path;
    }
    string_tables::languageSettingsDidChange();
}

ScopedDataDirectoryForTesting::~ScopedDataDirectoryForTesting() {
    {
        auto& s = settings();
        std::lock_guard lock(s.mutex);
        s.testOverride = m_previous;
    }
    string_tables::languageSettingsDidChange();
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace core::paths
