/*
 * Keeps one address for the whole process behind a mutex; readers get a copy made under the lock,
 * and the folder check works on such a copy, so the disk is never touched while the lock is held.
 */
#include "templates/packages/TemplateHost.h"

#include "platform/core/Files.h"

#include <cerrno>
#include <mutex>

namespace templates {

namespace {

std::mutex& hostMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& hostURL() {
    static std::string url;
    return url;
}

} // namespace

std::string TemplateHost::baseURL() {
    std::lock_guard lock(hostMutex());
    return hostURL();
}

void TemplateHost::setBaseURL(std::string url) {
    // Drops all trailing slashes, not just one: "base//" is stored as "base".
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    std::lock_guard lock(hostMutex());
    hostURL() = std::move(url);
}

core::Status TemplateHost::checkLocalFolder() {
    constexpr std::string_view kFileScheme = "file://";
    const auto url = baseURL();
    if (!url.starts_with(kFileScheme))
        return core::success();
    const core::files::Path folder = url.substr(kFileScheme.size());
    if (!core::files::isDirectory(folder))
        return core::Error::posix(ENOENT, "the template host " + folder.string() + " is missing");
    return core::success();
}

} // namespace templates
