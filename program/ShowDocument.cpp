#include "ShowDocument.h"

#include "DocumentShowcaseViewController.h"
#include "WindowScreenshot.h"
#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DDocument.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/ui/Window.h"
#include "templates/core/DocumentSample.h"
#include "templates/core/DocumentTemplateInstaller.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/packages/TemplateHost.h"

#include <chrono>
#include <thread>

namespace {

constexpr std::string_view kFileScheme = "file://";

// How long a headless run waits for a download before it draws without it.
constexpr std::chrono::seconds kHeadlessInstallWait{120};

// Installs the template unless it is up to date: at once from a local host, else through the
// installer, whose answer reloads the screen's pages. True while such a download runs.
using InstallRunning = std::shared_ptr<bool>;

InstallRunning installTemplate(const templates::DocumentTemplate::Pointer& documentTemplate,
                               const std::weak_ptr<DocumentShowcaseViewController>& screen) {
    auto running = std::make_shared<bool>(false);
    if (!documentTemplate || documentTemplate->isUpToDate())
        return running;
    const std::string url = templates::DocumentTemplateInstaller::downloadURL(
        templates::TemplateHost::baseURL(), *documentTemplate);
    if (url.starts_with(kFileScheme)) {
        if (auto host = templates::TemplateHost::checkLocalFolder(); !host) {
            core::logLine("template not installed: " + host.error().describe());
            return running;
        }
        if (auto installed = documentTemplate->installWithZipURL(url.substr(kFileScheme.size())); !installed)
            core::logLine("template not installed: " + installed.error().describe());
        return running;
    }
    *running = true;
    const auto installer = templates::DocumentTemplateInstaller::create({documentTemplate});
    installer->startWithCompletion(
        [installer, screen, running](int, const std::optional<core::Error>& error) {
            *running = false;
            if (error)
                core::logLine("template not installed: " + error->describe());
            if (const auto shown = screen.lock())
                shown->reloadPages();
        });
    return running;
}

} // namespace

int showDocument(const std::filesystem::path& file, const host::HostOptions& options, bool headless,
                 const ScreenshotRequest& screenshot, const std::string& windowTitle, std::size_t firstPage) {
    auto document = templates::DocumentSample::read(file);
    if (!document) {
        core::logLine("no document in " + file.string() + ": " + document.error().describe());
        return 1;
    }
    // The idiom of --idiom reaches the templates (which pages, which art) and the bar through the
    // environment, as in the application.
    Environment::setSharedEnvironment(std::make_shared<Environment>());
    auto& loop = core::RunLoop::main();
    host::Host host(options);
    const auto screen = DocumentShowcaseViewController::create(*document, firstPage);
    const auto installing =
        installTemplate(templates::DocumentTemplateManager::templateFor(**document), screen);
    auto navigation = DorvellaNavigationController::create(screen);
    Theme::setNavigationControllerStyleDefault(*navigation);
    host.window()->setRootViewController(std::move(navigation));

    if (headless) {
        host.activate();
        loop.runUntilIdle();
        // The download's answer comes from another thread: the picture waits for it.
        const auto giveUp = std::chrono::steady_clock::now() + kHeadlessInstallWait;
        while (*installing && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            loop.runUntilIdle();
        }
        if (screenshot.file) {
            if (auto saved = host.saveScreenshot(*screenshot.file); !saved) {
                core::logLine("screenshot not saved: " + saved.error().describe());
                return 1;
            }
        }
        return 0;
    }
    host::SdlWindowHost window(host);
    int status = 0;
    if (screenshot.file)
        armWindowScreenshot(window, host, *screenshot.file, screenshot.afterSeconds, status);
    // A quit asked for while the document was read needs no window.
    if (loop.isQuitting())
        return status;
    if (auto opened = window.open(windowTitle); !opened) {
        core::logLine(opened.error().describe());
        return 1;
    }
    window.run();
    return status;
}
