// The desktop program: for now it starts the main run loop, says which version and data
// directory it uses, and ends cleanly on SIGINT or SIGTERM.
#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"

#include <csignal>
#include <cstdio>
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

void applyOptions(int argc, char** argv) {
    // The resources of the source tree, unless DORVELLA_RESOURCES names others.
    core::Bundle::setDefaultMainResourcesDirectory(DV_DEFAULT_RESOURCES_DIR);
    if (auto dataDir = optionValue(argc, argv, "--data-dir"))
        core::paths::setDataDirectoryOption(std::filesystem::path(*dataDir));
    if (auto language = optionValue(argc, argv, "--language"))
        core::locale::setLanguageOverride(*language);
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

    // A watcher thread turns a signal into a quit of the main loop.
    std::thread watcher([&loop, signals] {
        int received = 0;
        sigwait(&signals, &received);
        loop.quit();
    });
    loop.run();
    watcher.join();

    if (auto saved = core::Defaults::standard()->synchronize(); !saved)
        core::logLine("defaults not saved: " + saved.error().describe());
    return 0;
}
