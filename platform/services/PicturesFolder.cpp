/*
 * Settles the pictures folder by trying sources in order: the override, the environment, the
 * user-dirs.dirs file, then "Pictures" under the home directory. An environment or file value that
 * is not an absolute path is passed over for the next source. The mutex guards the override alone.
 */
#include "platform/services/PicturesFolder.h"

#include "platform/core/FileLimits.h"

#include <cstdlib>
#include <mutex>
#include <sstream>

namespace services {

namespace {

std::mutex g_lock;
std::optional<core::files::Path> g_override;

core::files::Path home() {
    const char* value = std::getenv("HOME");
    return value && *value ? core::files::Path(value) : core::files::Path("/");
}

} // namespace

void PicturesFolder::setOverride(std::optional<core::files::Path> path) {
    const std::scoped_lock lock(g_lock);
    g_override = std::move(path);
}

std::optional<core::files::Path> PicturesFolder::fromUserDirs(const std::string& text,
                                                              const core::files::Path& home) {
    std::istringstream lines(text);
    std::string line;
    std::optional<core::files::Path> found;
    while (std::getline(lines, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home /home/u, "$HOME/Photos" loses its first five characters and becomes
        // /home/u/Photos.
        if (value.rfind("$HOME", 0) == 0)
            value = home.string() + value.substr(5);
        // The last assignment in the text decides, so a relative or empty value also cancels a
        // folder found on an earlier line.
        if (!value.empty() && value.front() == '/')
            found = core::files::Path(value);
        else
            found.reset();
    }
    return found;
}

core::files::Path PicturesFolder::path() {
    {
        // The inner block ends the lock before the environment and the file are read.
        const std::scoped_lock lock(g_lock);
        if (g_override)
            return *g_override;
    }
    const auto base = home();
    if (const char* value = std::getenv("XDG_PICTURES_DIR"); value && value[0] == '/')
        return core::files::Path(value);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const core::files::Path configDir =
        config && config[0] == '/' ? core::files::Path(config) : base / ".config";
    if (auto text = core::files::readRegularFile(configDir / "user-dirs.dirs", core::files::kSystemFileLimit);
        text.ok()) {
        const std::string content(reinterpret_cast<const char*>(text->data()), text->size());
        if (auto found = fromUserDirs(content, base))
            return *found;
    }
    return base / "Pictures";
}

} // namespace services
