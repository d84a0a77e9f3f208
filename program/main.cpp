// The desktop program: for now it starts the main run loop, says which version and data
// directory it uses, and ends cleanly on SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>

#include "platform/core/RunLoop.h"

namespace {

std::string dataDirectory(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--data-dir")
            return argv[i + 1];
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/dorvella";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/dorvella";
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

    std::printf("dorvella %s\ndata directory: %s\n", "1.5", dataDirectory(argc, argv).c_str());
    std::fflush(stdout);

    // A watcher thread turns a signal into a quit of the main loop.
    std::thread watcher([&loop, signals] {
        int received = 0;
        sigwait(&signals, &received);
        loop.quit();
    });
    loop.run();
    watcher.join();
    return 0;
}
