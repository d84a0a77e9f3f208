/*
 * Locates files and information values in a resources directory and keeps one shared bundle for
 * the program's own. The directory settings and the cached bundle sit behind one mutex. A setter
 * only records a directory; the next main() compares the resolved directory with the cached
 * bundle's and builds a new bundle when they differ. A bundle reads its information file once, in
 * the constructor, and does not change afterwards, so whoever still holds an earlier pointer keeps
 * a consistent bundle.
 */
#include "platform/core/Bundle.h"

#include "platform/core/FileLimits.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/StringTable.h"

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

namespace core {
namespace {

constexpr const char* kInfoFile = "Info.json";

struct MainBundleState {
    std::mutex mutex;
    std::optional<Bundle::Path> override;
    std::optional<Bundle::Path> builtInDefault;
    std::shared_ptr<const Bundle> current;
};

// Built on first use, so a setter called while another source file's statics are being initialised
// still finds a constructed mutex.
MainBundleState& mainState() {
    static MainBundleState state;
    return state;
}

// Reads the settings without locking: the caller must hold state.mutex.
Bundle::Path resolvedMainDirectory(const MainBundleState& state) {
    if (state.override)
        return *state.override;
    // A variable set to empty text counts as unset, so the built-in default still gets its turn.
    if (const char* variable = std::getenv(Bundle::kResourcesVariable); variable && *variable)
        return variable;
    if (state.builtInDefault)
        return *state.builtInDefault;
    return {};
}

// A single plain name: no separators, not "." or "..".
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// A relative path that stays inside the directory it is taken from.
bool staysInside(std::string_view subdirectory) {
    const Bundle::Path path(subdirectory);
    if (path.is_absolute())
        return false;
    // Normalising first lets harmless detours through: "a/../b" becomes "b" and passes, while
    // "a/../../b" becomes "../b" and is refused.
    for (const auto& part : path.lexically_normal()) {
        if (part == "..")
            return false;
    }
    return subdirectory.find('\0') == std::string_view::npos;
}

} // namespace

std::shared_ptr<const Bundle> Bundle::main() {
    auto& state = mainState();
    std::lock_guard lock(state.mutex);
    const Path directory = resolvedMainDirectory(state);
    if (!state.current || state.current->resourcesDirectory() != directory)
        state.current = std::make_shared<const Bundle>(directory);
    return state.current;
}

void Bundle::setMainResourcesDirectory(std::optional<Path> directory) {
    auto& state = mainState();
    {
        std::lock_guard lock(state.mutex);
        state.override = std::move(directory);
    }
    // Called after the lock has ended: std::mutex is not recursive, so a call of main() from in
    // here on this thread would otherwise deadlock.
    string_tables::languageSettingsDidChange();
}

void Bundle::setDefaultMainResourcesDirectory(Path directory) {
    auto& state = mainState();
    {
        std::lock_guard lock(state.mutex);
        state.builtInDefault = std::move(directory);
    }
    string_tables::languageSettingsDidChange();
}

Bundle::Bundle(Path resourcesDirectory)
    : m_directory(std::move(resourcesDirectory)),
      m_info(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    // m_info is already an empty object, so this and each later early return leaves the lookups
    // something valid to search.
    if (m_directory.empty())
        return;
    const Path infoFile = m_directory / kInfoFile;
    if (!files::exists(infoFile))
        return;
    auto bytes = files::readRegularFile(infoFile, files::kSettingsFileLimit);
    if (!bytes) {
        logLine("bundle: cannot read " + infoFile.string() + ": " + bytes.error().describe());
        return;
    }
    auto parsed = json::parse(*bytes);
    if (!parsed || !parsed->is_object()) {
        logLine("bundle: " + infoFile.string() + " is not a JSON object");
        return;
    }
    *m_info = std::move(*parsed);
}

Bundle::~Bundle() = default;

std::optional<Bundle::Path> Bundle::pathForResource(std::string_view name, std::string_view extension,
                                                    std::string_view subdirectory) const {
    // With an empty directory the joined path would be relative and would be looked up in the
    // working directory.
    if (m_directory.empty() || !isPlainName(name) || !staysInside(subdirectory))
        return std::nullopt;
    std::string fileName(name);
    if (!extension.empty()) {
        // Dots are allowed, so "tar.gz" works; a "/" would turn the file name into a longer path.
        if (extension.find('/') != std::string_view::npos || extension.find('\0') != std::string_view::npos)
            return std::nullopt;
        fileName += '.';
        fileName += extension;
    }
    const Path path = subdirectory.empty() ? m_directory / fileName : m_directory / subdirectory / fileName;
    if (!files::isFile(path))
        return std::nullopt;
    return path;
}

const nlohmann::json* Bundle::infoDictionaryObjectForKey(std::string_view key) const {
    return json::memberAt(*m_info, key);
}

std::optional<std::string> Bundle::infoString(std::string_view key) const {
    return json::stringAt(*m_info, key);
}

} // namespace core
