// dorvella-drill: the crash drill. Without --work it runs the drill in a fresh directory (or the
// one given) and prints the counts; it exits non-zero on any fault. With --work it is the worker
// that the drill starts and kills.
//
//   dorvella-drill [--kills N] [--documents N] [--window-ms N] [--seed N] [--dir DIR] [--keep] [--verbose]

#include "DrillRunner.h"
#include "DrillWorker.h"
#include "platform/core/Files.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int usage() {
    std::fprintf(stderr, "usage: dorvella-drill [--kills N] [--documents N] [--window-ms N] [--seed N] "
                         "[--dir DIR] [--keep] [--verbose]\n");
    return 2;
}

std::string selfPath(const char* argv0) {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string(argv0);
}

} // namespace

int main(int argc, char** argv) {
    drill::DrillWorker::Options work;
    drill::DrillRunner::Options options;
    bool worker = false;
    bool keep = false;
    std::string directory;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        auto number = [&](long& into) {
            if (!hasValue)
                return false;
            try {
                into = std::stol(argv[++i]);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        long value = 0;
        if (argument == "--work" && hasValue) {
            worker = true;
            work.paths.root = argv[++i];
        } else if (argument == "--pin" && hasValue) {
            work.pin = argv[++i];
        } else if (argument == "--seed" && number(value)) {
            work.seed = options.seed = static_cast<unsigned>(value);
        } else if (argument == "--documents" && number(value)) {
            work.documents = options.documents = static_cast<int>(value);
        } else if (argument == "--kills" && number(value)) {
            options.kills = value;
        } else if (argument == "--window-ms" && number(value)) {
            options.windowMs = static_cast<int>(value);
        } else if (argument == "--dir" && hasValue) {
            directory = argv[++i];
        } else if (argument == "--keep") {
            keep = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else {
            return usage();
        }
    }
    if (worker) {
        work.reportFd = 3;
        drill::DrillWorker drillWorker(work);
        return drillWorker.run();
    }

    if (directory.empty()) {
        auto made = core::files::makeTemporaryDirectory("dorvella-drill");
        if (!made) {
            std::fprintf(stderr, "dorvella-drill: %s\n", made.error().describe().c_str());
            return 1;
        }
        directory = made->string();
    }
    options.paths.root = directory;
    options.self = selfPath(argv[0]);
    std::printf("crash drill in %s: %ld kills, %d documents, seed %u\n", directory.c_str(), options.kills,
                options.documents, options.seed);
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();
    drill::DrillRunner runner(options);
    const auto counts = runner.run();
    drill::DrillRunner::print(
        counts, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    // A faulty account stays for a look; a good run leaves nothing behind.
    if (counts.faultless() && !keep)
        (void)core::files::removeAll(directory);
    return counts.faultless() ? 0 : 1;
}
