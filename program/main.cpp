// The desktop program: says which version and data directory it uses, opens the window of the
// chosen idiom and scale and runs the main run loop until the window closes, ending cleanly on
// SIGINT or SIGTERM too. `--headless` renders without a display; `--screenshot FILE` writes the
// first frame shown (read back from the window, or rendered headless) as PNG and quits
// (`--screenshot-after SECONDS`: the frame shown after that long in the window). The window
// shows the application; `--demo` shows the toolkit's demonstration screen instead;
// `--show-document FILE` shows a document's drawn pages (`--page N`: opening on page N).
#include "ShowDocument.h"
#include "app/AppDelegate.h"
#include "app/AppWiring.h"
#include "app/FirstRunScreen.h"
#include "app/FirstRunViewController.h"
#include "foundation/Environment.h"
#include "foundation/ZFKeyboardObserver.h"
#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/FontSystem.h"
#include "platform/host/DemoScreen.h"
#include "platform/host/Host.h"
#include "platform/host/HostOptions.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/NamedImages.h"
#include "templates/TemplateHost.h"
// The older release's data for the start screens.
#include "legacy/LegacyWiring.h"
#include "viewing/ScanWiring.h"
#include "viewing/ViewingWiring.h"
#include "editing/EditingWiring.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The value of "--name value" on the command line, or nullopt.
std::optional<std::string> optionValue(int argc, char** argv, std::string_view name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name)
            return std::string(argv[i + 1]);
    }
    return std::nullopt;
}

std::string defaultTemplateHost();

void applyOptions(int argc, char** argv) {
    // The resources of the source tree, unless DORVELLA_RESOURCES names others.
    core::Bundle::setDefaultMainResourcesDirectory(DV_DEFAULT_RESOURCES_DIR);
    if (auto dataDir = optionValue(argc, argv, "--data-dir"))
        core::paths::setDataDirectoryOption(std::filesystem::path(*dataDir));
    if (auto language = optionValue(argc, argv, "--language"))
        core::locale::setLanguageOverride(*language);
    if (auto idiom = optionValue(argc, argv, "--idiom"))
        setDeviceIdiomSetting(parseIdiomOption(*idiom));
    // Packages from a local folder are always within reach; otherwise the machine's routes decide,
    // unless DORVELLA_REACHABILITY forces an answer.
    const auto templateHost = optionValue(argc, argv, "--template-host").value_or(defaultTemplateHost());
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

bool hasFlag(int argc, char** argv, std::string_view name) {
    return std::any_of(argv + 1, argv + argc, [name](const char* arg) { return arg == name; });
}

// `--page N` with --show-document: the page to open on, counted from 1 (the first when absent or
// not a page number).
std::size_t firstPageOption(int argc, char** argv) {
    const int page = std::atoi(optionValue(argc, argv, "--page").value_or("1").c_str());
    return page > 1 ? static_cast<std::size_t>(page - 1) : 0;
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

core::Status saveImage(const gfx::Image& image, const std::string& path) {
    auto png = image.encodePng();
    if (!png)
        return png.error();
    return core::files::writeFileAtomically(path, *png);
}

// Shows the screen in the window (or renders it headless); the exit status of the program.
int runWindow(int argc, char** argv, const host::HostOptions& options, const core::Bundle& bundle) {
    auto& loop = core::RunLoop::main();
    host::Host host(options);
    // The application, or with --demo the toolkit's demonstration screen.
    std::shared_ptr<host::DemoScreen> screen;
    if (hasFlag(argc, argv, "--demo")) {
        screen = host::DemoScreen::create(host.window()->bounds());
        host.window()->addSubview(screen);
        screen->attach(host);
    } else {
        AppDelegate::Options options;
        options.window = host.window();
        ui::Application::shared().setDelegate(std::make_shared<AppDelegate>(std::move(options)));
    }
    const auto screenshot = optionValue(argc, argv, "--screenshot");

    if (hasFlag(argc, argv, "--headless")) {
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
    if (screenshot) {
        auto take = [&] {
            auto pixels = window.readBack();
            auto saved = pixels ? saveImage(**pixels, *screenshot) : core::Status(pixels.error());
            if (!saved) {
                core::logLine("screenshot not saved: " + saved.error().describe());
                status = 1;
            }
            window.onPresented = nullptr;
            loop.quit();
        };
        // `--screenshot-after SECONDS`: the frame shown once the application has had that long.
        const double after = std::atof(optionValue(argc, argv, "--screenshot-after").value_or("0").c_str());
        if (after > 0) {
            loop.postAfter(after, [&, take] {
                window.onPresented = take;
                host.window()->setNeedsRedraw();
            });
        } else {
            window.onPresented = take;
        }
    }
    if (auto opened = window.open(bundle.productDisplayName().value_or("Dorvella")); !opened) {
        core::logLine(opened.error().describe());
        return 1;
    }
    window.run();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    auto& loop = core::RunLoop::main();
    loop.bindToCurrentThread();

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    applyOptions(argc, argv);
    const auto bundle = core::Bundle::main();
    const auto version = bundle->productDisplayVersion();
    if (!version)
        core::logLine("no version in " + (bundle->resourcesDirectory() / "Info.json").string());
    std::printf("%s %s\ndata directory: %s\n", bundle->productDisplayName().value_or("dorvella").c_str(),
                version.value_or("(unknown version)").c_str(), core::paths::dataDirectory().c_str());
    std::fflush(stdout);

    const auto hostOptions = host::HostOptions::parse(argc, argv);
    if (!hostOptions) {
        std::fprintf(stderr, "%s\n", hostOptions.error().message.c_str());
        return 2;
    }
    useProjectFonts(*bundle);
    // The start screen's background decodes once; later starts read its kept pixels.
    ui::keepDecodedImagesIn(core::paths::dataDirectory() / "Caches" / "Images");
    // The document container's switch and folder are settings of the user defaults.
    services::CloudContainer::shared().applySettings(*core::Defaults::standard());
    legacy::LegacyWiring::installForProgram();
    // The documents list, the document viewer and the text page.
    viewing::wireScreens();
    // The scan gallery editor.
    viewing::wireScanScreens();
    // The editors and the create-document screen.
    editing::wireScreens();
    // The settings screens behind the gear, the sync and package pages and the first run's packages.
    installAppWiring();
    // The welcome, restore and update pages of the start sequences.
    FirstRunScreen::factory() = [] {
        return std::static_pointer_cast<FirstRunScreen>(FirstRunViewController::create());
    };

    // A watcher thread turns a signal into a quit of the main loop.
    std::thread watcher([&loop, signals] {
        int received = 0;
        sigwait(&signals, &received);
        loop.quit();
    });
    const auto shownDocument = optionValue(argc, argv, "--show-document");
    const int status =
        shownDocument
            ? showDocument(*shownDocument, *hostOptions, hasFlag(argc, argv, "--headless"),
                           optionValue(argc, argv, "--screenshot"),
                           bundle->productDisplayName().value_or("Dorvella"), firstPageOption(argc, argv))
            : runWindow(argc, argv, *hostOptions, *bundle);
    // The application's objects go now, while the process-wide services they leave are still there.
    ui::Application::shared().setDelegate(nullptr);
    ZFKeyboardObserver::sharedKeyboardObserver().stop();
    // The window may have closed without a signal: give the watcher one to end on.
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();

    // Work still running in the background (a listing, a save) ends before the process does: past
    // this point the libraries it needs, OpenSSL among them, may already be shut down.
    core::BackgroundPool::shared().waitUntilIdle();
    if (auto saved = core::Defaults::standard()->synchronize(); !saved)
        core::logLine("defaults not saved: " + saved.error().describe());
    return status;
}
