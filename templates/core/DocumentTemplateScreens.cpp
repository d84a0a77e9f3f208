#include "templates/core/DocumentTemplateScreens.h"

#include <mutex>

namespace templates {

namespace {

// Installed at start and read from any thread afterwards (cards are made off the main thread too).
struct InstalledScreens {
    std::mutex mutex;
    std::shared_ptr<const DocumentTemplateScreens> screens;
};

InstalledScreens& installedScreens() {
    static InstalledScreens installed;
    return installed;
}

} // namespace

void DocumentTemplateScreens::install(std::shared_ptr<const DocumentTemplateScreens> screens) {
    auto& installed = installedScreens();
    const std::lock_guard lock(installed.mutex);
    installed.screens = std::move(screens);
}

std::shared_ptr<const DocumentTemplateScreens> DocumentTemplateScreens::installed() {
    auto& installed = installedScreens();
    const std::lock_guard lock(installed.mutex);
    return installed.screens;
}

} // namespace templates
