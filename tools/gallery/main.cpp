// The toolkit gallery: the controls, a scrolling grid that reorders by drag, a paging and zooming
// picture strip and a table, in the phone-sized window, worked with the mouse (left button: a
// finger; right button: a long press; wheel: a short drag; Ctrl+wheel: a pinch). Takes the
// program's --idiom and --scale; `--headless --screenshot FILE [--page N]` writes a page as PNG.
#include "platform/core/Bundle.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/FontSystem.h"
#include "platform/host/Host.h"
#include "platform/host/HostOptions.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/ui/ViewController.h"
#include "tools/gallery/GalleryScreen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::string> optionValue(int argc, char** argv, std::string_view name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return std::string(argv[i + 1]);
    return std::nullopt;
}

bool hasFlag(int argc, char** argv, std::string_view name) {
    return std::any_of(argv + 1, argv + argc, [name](const char* arg) { return arg == name; });
}

} // namespace

int main(int argc, char** argv) {
    auto& loop = core::RunLoop::main();
    loop.bindToCurrentThread();
    core::Bundle::setDefaultMainResourcesDirectory(DV_DEFAULT_RESOURCES_DIR);
    const auto bundle = core::Bundle::main();
    if (const auto fonts = bundle->pathForResource("fonts", "conf", "fonts"))
        if (auto used = gfx::FontSystem::shared().useConfigFile(*fonts); !used)
            core::logLine(used.error().describe());

    auto options = host::HostOptions::parse(argc, const_cast<const char**>(argv));
    if (!options) {
        core::logLine(options.error().describe());
        return 2;
    }
    host::Host host(*options);
    auto screen = gallery::GalleryScreen::create(host.window()->bounds());
    // The gallery is the root screen, so that its pages can present screens over it.
    auto root = ui::ViewController::create();
    root->setView(screen);
    host.window()->setRootViewController(root);
    if (const auto page = optionValue(argc, argv, "--page"))
        screen->showPage(static_cast<std::size_t>(std::max(0, std::stoi(*page))));

    if (hasFlag(argc, argv, "--headless")) {
        host.activate();
        loop.runUntilIdle();
        if (const auto file = optionValue(argc, argv, "--screenshot"))
            if (auto saved = host.saveScreenshot(*file); !saved) {
                core::logLine(saved.error().describe());
                return 1;
            }
        return 0;
    }
    host::SdlWindowHost window(host);
    if (auto opened = window.open("Dorvella gallery"); !opened) {
        core::logLine(opened.error().describe());
        return 1;
    }
    window.run();
    return 0;
}
