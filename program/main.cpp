// The desktop program: says which version and data directory it uses, opens the window of the
// chosen idiom and scale and runs the main run loop until the window closes, ending cleanly on
// SIGINT or SIGTERM too. `--headless` renders without a display; `--screenshot FILE` writes the
// first frame shown (read back from the window, or rendered headless) as PNG and quits
// (`--screenshot-after SECONDS`: the frame shown after that long in the window). The window
// shows the application; `--demo` shows the toolkit's demonstration screen instead;
// `--show-document FILE` shows a document's drawn pages (`--page N`: opening on page N).
// `--help` lists the options, `--version` prints the version; a command line it cannot read is
// named on standard error with the usage, and the program exits with status 2.
#include "ShowDocument.h"
#include "WindowScreenshot.h"
#include "app/AppDelegate.h"
#include "app/PlainCopies.h"
#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "model/account/Domain.h"
#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/core/Paths.h"
#include "platform/core/PrivateFolders.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/host/CommandLine.h"
#include "platform/host/DemoScreen.h"
#include "platform/host/Host.h"
#include "platform/host/HostOptions.h"
#include "platform/host/QuitSignals.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DownloadSessionEngine.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/MailOutbox.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Application.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/packages/TemplateHost.h"
// The slots of the lower libraries, filled by the higher ones.
#include "program/Wiring.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

std::string defaultTemplateHost();

void applyOptions(const host::CommandLine& line) {
    // The resources of the source tree, unless DORVELLA_RESOURCES names others.
    core::Bundle::setDefaultMainResourcesDirectory(DV_DEFAULT_RESOURCES_DIR);
    if (auto dataDir = line.value("--data-dir"))
        core::paths::setDataDirectoryOption(std::filesystem::path(*dataDir));
    if (auto idiom = line.value("--idiom"))
        setDeviceIdiomSetting(parseIdiomOption(*idiom));
    // Packages from a local folder are always within reach; otherwise the machine's routes decide,
    // unless DORVELLA_REACHABILITY forces an answer.
    const auto templateHost = line.value("--template-host").value_or(defaultTemplateHost());
    templates::TemplateHost::setBaseURL(templateHost);
    services::Reachability::setShared(
        std::make_shared<services::SystemReachability>(services::reachabilityModeForTemplateHost(
            templateHost, services::reachabilityModeFromEnvironment())));
}

// The archives built beside the program (<build>/template-host), as a file:// base address.
std::string defaultTemplateHost() {
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const auto folder = (executable.parent_path() / DV_TEMPLATE_HOST_RELATIVE).lexically_normal();
    return "file://" + folder.string();
}

// `--page N` with --show-document: the page to open on, counted from 1 (the first when absent or
// not a page number).
// `--screenshot-after SECONDS`: the frame shown once the program has had that long.
double screenshotAfterOption(const host::CommandLine& line) {
    return std::atof(line.value("--screenshot-after").value_or("0").c_str());
}

std::size_t firstPageOption(const host::CommandLine& line) {
    const int page = std::atoi(line.value("--page").value_or("1").c_str());
    return page > 1 ? static_cast<std::size_t>(page - 1) : 0;
}

// What backups and restores of the last run left (a killed backup's staging, a download never
// restored, an old iCloud backup set aside, the files a killed Dropbox upload had staged) goes
// before anything could start another. The container's settings are applied already.
void removeBackupLeftovers() {
    if (auto removed = model::Domain::sharedDomain()->removeBackupLeftovers(services::CloudContainer::shared());
        !removed)
        core::logLine("backup leftovers stay: " + removed.error().describe());
    if (auto removed = services::dropbox::DropboxFileSystem::removeStagingLeftovers(); !removed)
        core::logLine("Dropbox staging leftovers stay: " + removed.error().describe());
}

void useProjectFonts(const core::Bundle& bundle) {
    const auto file = bundle.pathForResource("fonts", "conf", "fonts");
    if (!file) {
        core::logLine("no fonts/fonts.conf in " + bundle.resourcesDirectory().string());
        return;
    }
    if (auto status = gfx::FontSystem::shared().useConfigFile(*file); !status)
        core::logLine(status.error().describe());
}

// Shows the screen in the window (or renders it headless); the exit status of the program.
int runWindow(const host::CommandLine& line, const host::HostOptions& options, const core::Bundle& bundle) {
    auto& loop = core::RunLoop::main();
    host::Host host(options);
    // The application, or with --demo the toolkit's demonstration screen.
    std::shared_ptr<host::DemoScreen> screen;
    if (line.has("--demo")) {
        screen = host::DemoScreen::create(host.window()->bounds());
        host.window()->addSubview(screen);
        screen->attach(host);
    } else {
        // Drawn while the window opens and the application launches.
        DorvellaBackgroundView::drawBackgroundAhead(host.window()->bounds().size);
        // The heap that the next screens' labels and keys take, grown and touched once the first
        // frame is drawn: touched beside it, on two busy processors, it took that frame's time.
        host.window()->afterNextRedraw([] { gfx::growHeapAhead(); });
        AppDelegate::Options options;
        options.window = host.window();
        ui::Application::shared().setDelegate(std::make_shared<AppDelegate>(std::move(options)));
    }
    const auto screenshot = line.value("--screenshot");

    if (line.has("--headless")) {
        host.activate();
        // The start screen decides off the main thread: give its answer a moment to arrive.
        for (int turn = 0; turn < 50; ++turn) {
            loop.runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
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
    if (screenshot)
        armWindowScreenshot(window, host, *screenshot, screenshotAfterOption(line), status);
    // A quit asked for during the start needs no window.
    if (loop.isQuitting())
        return status;
    if (auto opened = window.open(bundle.productDisplayName().value_or("Dorvella")); !opened) {
        core::logLine(opened.error().describe());
        return 1;
    }
    window.run();
    return status;
}

// Mail the desktop's mail program took in an earlier run is not kept past this start.
void removeTakenMail(const PlainCopies& plainCopies) {
    if (auto removed = plainCopies.removeTakenMail(); !removed)
        core::logLine("mail the mail program took stays: " + removed.error().describe());
}

} // namespace

int main(int argc, char** argv) {
    core::memory::returnLargeBlocksToTheSystem();
    // SIGINT and SIGTERM quit the main loop from the first instant: a quit during the start is
    // answered once the loop runs, and everything started by then ends in order.
    auto& loop = core::RunLoop::main();
    loop.bindToCurrentThread();
    auto quitSignals = host::QuitSignals::install([&loop](int) { loop.quit(); });
    if (!quitSignals)
        core::logLine("quit signals not handled: " + quitSignals.error().describe());

    const std::string program = std::filesystem::path(argc > 0 ? argv[0] : "dorvella").filename().string();
    const auto parsed = host::CommandLine::parse(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error().message.c_str(),
                     host::CommandLine::usage(program).c_str());
        return 2;
    }
    const host::CommandLine& line = *parsed;
    if (line.has("--help")) {
        std::fputs(host::CommandLine::usage(program).c_str(), stdout);
        return 0;
    }

    applyOptions(line);
    const auto bundle = core::Bundle::main();
    const auto version = bundle->productDisplayVersion();
    if (!version)
        core::logLine("no version in " + (bundle->resourcesDirectory() / "Info.json").string());
    if (line.has("--version")) {
        std::printf("%s %s\n", bundle->productDisplayName().value_or("Dorvella").c_str(),
                    version.value_or("(unknown version)").c_str());
        return version ? 0 : 1;
    }
    const auto hostOptions = host::HostOptions::parse(argc, argv);
    if (!hostOptions) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), hostOptions.error().message.c_str(),
                     host::CommandLine::usage(program).c_str());
        return 2;
    }
    if (hostOptions->language)
        core::locale::setLanguageOverride(*hostOptions->language);
    // A folder that can hold nothing would show the welcome page and fail only at the sign-up, for
    // good: it is said now, naming the folder, and the program goes no further.
    if (auto usable = core::files::checkWritableDirectory(core::paths::resolvedDataDirectory()); !usable) {
        std::fprintf(stderr, "%s: the data directory cannot be used: %s\n", program.c_str(),
                     usable.error().message.c_str());
        return 1;
    }
    std::printf("%s %s\ndata directory: %s\n", bundle->productDisplayName().value_or("dorvella").c_str(),
                version.value_or("(unknown version)").c_str(), core::paths::dataDirectory().c_str());
    std::fflush(stdout);
    // Sent mail is written into the signed-in account's outbox, then handed to the desktop's mail
    // program; printed scans go to its print folder.
    const PlainCopies plainCopies(model::Domain::sharedDomain());
    plainCopies.routeToSignedInAccount();
    services::MailOutbox::shared().setHandOff(services::MailOutbox::desktopHandOff());
    // Folders an older build made open to everyone are closed before anything is read from them.
    if (auto tightened = PrivateFolders(core::paths::dataDirectory()).tighten(); !tightened)
        core::logLine("data directory not made private: " + tightened.error().describe());
    removeTakenMail(plainCopies);
    // An install the end of the last run cut off left its staging directory; nothing installs yet.
    if (auto swept =
            templates::DocumentTemplateManager::removeInterruptedInstalls(core::paths::dataDirectory());
        !swept)
        core::logLine("template install leftovers stay: " + swept.error().describe());
    // The partial downloads of a run that was killed; those of another running instance stay.
    if (auto swept = services::DownloadSessionEngine::removeAbandonedScratch(); !swept)
        core::logLine("download leftovers stay: " + swept.error().describe());
    // The document container's switch and folder are settings of the user defaults.
    services::CloudContainer::shared().applySettings(*core::Defaults::standard());
    removeBackupLeftovers();
    useProjectFonts(*bundle);
    // The start screen's background decodes once; later starts read its kept pixels.
    gfx::keepDecodedImagesIn(core::paths::dataDirectory() / "Caches" / "Images");
    // Those of templates removed or replaced by a release that left them.
    gfx::pruneKeptDecodedImages();
    // Every slot of the lower libraries filled by the higher ones.
    program::wireProgram();

    const auto shownDocument = line.value("--show-document");
    const int status =
        shownDocument ? showDocument(*shownDocument, *hostOptions, line.has("--headless"),
                                     {line.value("--screenshot"), screenshotAfterOption(line)},
                                     bundle->productDisplayName().value_or("Dorvella"), firstPageOption(line))
                      : runWindow(line, *hostOptions, *bundle);
    // Pictures decoding for a screen nobody will see again stop now, beside the rest of the end,
    // rather than holding up its last step.
    core::BackgroundPool::shared().dropDiscardable();
    // The application's objects go now, while the process-wide services they leave are still there.
    ui::Application::shared().setDelegate(nullptr);
    ZFKeyboardObserver::sharedKeyboardObserver().stop();

    // Work still running in the background (a download's install, a listing, a save) ends before
    // the process does, and so do the threads of the download sessions, the account queues and the
    // pool: past main the libraries they use, OpenSSL among them, shut down, and a thread's own
    // OpenSSL state is freed only when it ends before that.
    services::DownloadSessionEngine::endEverySession();
    model::Domain::sharedDomain()->finishWork();
    // A Dropbox backup's uploads run on the client's own thread, and their last reports finish the
    // backup: they end here, before the teardown frees what that thread uses. The account queues
    // are shut down by now and run what the reports hand them at once.
    if (const auto dropbox = services::dropbox::DropboxFileSystem::shared())
        dropbox->finishOnCaller();
    core::BackgroundPool::shared().shutdown();
    if (auto saved = core::Defaults::standard()->synchronize(); !saved)
        core::logLine("defaults not saved: " + saved.error().describe());
    return status;
}
