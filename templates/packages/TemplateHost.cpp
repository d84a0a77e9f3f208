#include "templates/packages/TemplateHost.h"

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
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    std::lock_guard lock(hostMutex());
    hostURL() = std::move(url);
}

} // namespace templates
