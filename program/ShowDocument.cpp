#include "ShowDocument.h"

#include "DocumentShowcaseViewController.h"
#include "foundation/DorvellaNavigationController.h"
#include "foundation/Environment.h"
#include "foundation/Theme.h"
#include "model/documents/DDocument.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/ui/Window.h"
#include "templates/DocumentSample.h"
#include "templates/DocumentTemplateInstaller.h"
#include "templates/DocumentTemplateManager.h"
#include "templates/TemplateHost.h"

namespace {

constexpr std::string_view kFileScheme = "file://";

// Installs the template unless it is up to date: at once from a local host, else through the
// installer, whose answer reloads the screen's pages.
void installTemplate(const templates::DocumentTemplate::Pointer& documentTemplate,
                     const std::weak_ptr<DocumentShowcaseViewController>& screen) {
    if (!documentTemplate || documentTemplate->isUpToDate())
        return;
    const std::string url = templates::DocumentTemplateInstaller::downloadURL(
        templates::TemplateHost::baseURL(), *documentTemplate);
    if (url.starts_with(kFileScheme)) {
        if (auto installed = documentTemplate->installWithZipURL(url.substr(kFileScheme.size())); !installed)
            core::logLine("template not installed: " + installed.error().describe());
        return;
    }
    const auto installer = templates::DocumentTemplateInstaller::create({documentTemplate});
    installer->startWithCompletion([installer, screen](int, const std::optional<core::Error>& error) {
        if (error)
            core::logLine("template not installed: " + error->describe());
        if (const auto shown = screen.lock())
            shown->reloadPages();
    });
}

} // namespace

int showDocument(const std::filesystem::path& file, const host::HostOptions& options, bool headless,
                 const std::optional<std::string>& screenshot, const std::string& windowTitle,
                 std::size_t firstPage) {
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
    installTemplate(templates::DocumentTemplateManager::templateFor(**document), screen);
    auto navigation = DorvellaNavigationController::create(screen);
    Theme::setNavigationControllerStyleDefault(*navigation);
    host.window()->setRootViewController(std::move(navigation));

    if (headless) {
        host.activate();
        loop.runUntilIdle();
        if (screenshot) {
            if (auto saved = host.saveScreenshot(*screenshot); !saved) {
                core::logLine("screenshot not saved: " + saved.error().describe());
                return 1;
            }
        }
        return 0;
    }
    host::SdlWindowHost window(host);
    int status = 0;
    if (screenshot) {
        window.onPresented = [&] {
            if (auto saved = host.saveScreenshot(*screenshot); !saved) {
                core::logLine("screenshot not saved: " + saved.error().describe());
                status = 1;
            }
            window.onPresented = nullptr;
            loop.quit();
        };
    }
    if (auto opened = window.open(windowTitle); !opened) {
        core::logLine(opened.error().describe());
        return 1;
    }
    window.run();
    return status;
}
