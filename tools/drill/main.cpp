// dorvella-drill: the crash drill. Without --work it runs the drill in a fresh directory (or the
// one given) and prints the counts; it exits non-zero on any fault. With --work it is the worker
// that the drill starts and kills.
//
// It also serves the quit drill (scripts/quit-drill.sh):
//   --serve FOLDER --rate BYTES_PER_SECOND --seconds N   serves the folder slowly on 127.0.0.1 for N
//                                                       seconds at most; prints its address first
//   --audit DATA_DIR --pin PIN [--pin PIN] --template-folder FOLDER [--icloud FOLDER] [--dropbox FOLDER]
//                                                       checks what a quit left (DataAudit): the account
//                                                       opens with one of the PINs; the backups in the
//                                                       iCloud container and the Dropbox app folder are
//                                                       whole; prints what it found on a "state:" line
//   --close-window WINDOW_ID                             asks the window to close, as its close button
//
// With --templates --template-folder FOLDER it is the crash drill of template installs instead
// (TemplateDrill); --template-work is that drill's worker.
//
// With --kill-points it is the drill at exact instants instead (KillPointDrill): each kind of
// durable work killed at every file-system-changing call it makes, before and after the call;
// --points N caps the points of each kind (a spread of them), --kinds a,b names the kinds
// (icloud, icloud-again, dropbox, dropbox-again, restore-icloud, restore-dropbox, pin, scans);
// --no-exchange runs the work as on a file system that cannot exchange two entries in a rename. Its worker is
// given --ops and
// --arm-at.
//
//   dorvella-drill [--kills N] [--documents N] [--scan-side PIXELS] [--window-ms N] [--seed N] [--dir DIR]
//                  [--keep] [--verbose]

#include "CloseWindow.h"
#include "DataAudit.h"
#include "DrillRunner.h"
#include "DrillWorker.h"
#include "KillPointDrill.h"
#include "SlowFileServer.h"
#include "TemplateDrill.h"
#include "platform/core/Files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: dorvella-drill [--kills N] [--documents N] [--scan-side PIXELS] [--window-ms N] [--seed N] "
        "[--dir DIR] [--keep] [--verbose]\n"
        "       dorvella-drill --templates --template-folder FOLDER [--kills N] [--seed N] [--dir DIR]\n"
        "       dorvella-drill --kill-points [--no-exchange] [--points N] [--kinds KIND,KIND] [--documents "
        "N] [--scan-side "
        "PIXELS] "
        "[--seed N] [--dir DIR] [--keep] [--verbose]\n");
    return 2;
}

std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty())
            items.push_back(item);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

int killPoints(drill::KillPointDrill::Options options, const std::string& directory, bool keep) {
    for (const auto& kind : options.kinds)
        if (std::ranges::find(drill::KillPointDrill::kindNames(), kind) ==
            drill::KillPointDrill::kindNames().end()) {
            std::fprintf(stderr, "dorvella-drill: no kind of work %s\n", kind.c_str());
            return 2;
        }
    options.paths.root = directory;
    std::printf("kill-point drill in %s: at most %ld points a kind, %d documents, full-size scans %d px, "
                "seed %u%s\n",
                directory.c_str(), options.maxPoints, options.documents, options.scanSide, options.seed,
                options.refuseExchange ? ", renames never exchange" : "");
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();
    const auto counts = drill::KillPointDrill(options).run();
    drill::KillPointDrill::print(
        counts, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (counts.faultless() && !keep)
        (void)core::files::removeAll(directory);
    return counts.faultless() ? 0 : 1;
}

std::string selfPath(const char* argv0) {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string(argv0);
}

int serve(const std::string& folder, long rate, long seconds) {
    const drill::SlowFileServer server(folder, rate);
    if (server.port() == 0) {
        std::fprintf(stderr, "dorvella-drill: no loopback port to serve on\n");
        return 1;
    }
    std::printf("%s\n", server.baseURL().c_str());
    std::fflush(stdout);
    // Bounded: the server ends by itself even when nobody stops it.
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 0;
}

int audit(const std::string& data, const std::vector<std::string>& pins, const std::string& templateFolder,
          const std::string& iCloudFolder, const std::string& dropboxFolder) {
    drill::DataAudit auditor(data, pins, templateFolder);
    if (!iCloudFolder.empty() || !dropboxFolder.empty())
        auditor.setBackupFolders(iCloudFolder, dropboxFolder);
    const auto findings = auditor.run();
    for (const auto& problem : findings.problems)
        std::fprintf(stderr, "audit: %s\n", problem.c_str());
    std::printf(
        "audit: %ld documents, %ld pictures, %ld templates, %ld install staging left, %zu problem(s)\n",
        findings.documents, findings.pictures, findings.templates, findings.templateStagingLeft,
        findings.problems.size());
    // For the drill to hold against the round before: "-" for a PIN not found or a backup absent.
    auto backup = [](const std::optional<drill::BackupLook>& look) {
        if (!look || !look->present)
            return std::string("- 0");
        return look->pin.value_or("-") + " " + std::to_string(look->pictures);
    };
    std::printf("state: pin %s documents %ld pictures %ld icloud %s dropbox %s\n",
                findings.pin.empty() ? "-" : findings.pin.c_str(), findings.documents, findings.pictures,
                backup(findings.iCloud).c_str(), backup(findings.dropbox).c_str());
    return findings.problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    drill::DrillWorker::Options work;
    drill::DrillRunner::Options options;
    bool worker = false;
    bool keep = false;
    std::string directory;
    enum class Mode { drill, serve, audit, closeWindow, templateWork } mode = Mode::drill;
    bool templateDrill = false;
    bool killPointDrill = false;
    drill::KillPointDrill::Options killPointOptions;
    std::string hostURL;
    std::string folder;
    long rate = 200 * 1024;
    long seconds = 120;
    unsigned long window = 0;
    std::vector<std::string> pins;
    std::string iCloudFolder;
    std::string dropboxFolder;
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
        if (argument == "--serve" && hasValue) {
            mode = Mode::serve;
            folder = argv[++i];
        } else if (argument == "--rate" && number(value)) {
            rate = value;
        } else if (argument == "--seconds" && number(value)) {
            seconds = value;
        } else if (argument == "--audit" && hasValue) {
            mode = Mode::audit;
            directory = argv[++i];
        } else if (argument == "--kill-points") {
            killPointDrill = true;
        } else if (argument == "--no-exchange") {
            killPointOptions.refuseExchange = true;
        } else if (argument == "--points" && number(value)) {
            killPointOptions.maxPoints = value;
        } else if (argument == "--kinds" && hasValue) {
            killPointOptions.kinds = commaList(argv[++i]);
        } else if (argument == "--ops" && hasValue) {
            work.operations = commaList(argv[++i]);
        } else if (argument == "--arm-at" && number(value)) {
            work.armAt = static_cast<int>(value);
        } else if (argument == "--templates") {
            templateDrill = true;
        } else if (argument == "--template-work" && hasValue) {
            mode = Mode::templateWork;
            directory = argv[++i];
        } else if (argument == "--template-host" && hasValue) {
            hostURL = argv[++i];
        } else if (argument == "--template-folder" && hasValue) {
            folder = argv[++i];
        } else if (argument == "--close-window" && number(value)) {
            mode = Mode::closeWindow;
            window = static_cast<unsigned long>(value);
        } else if (argument == "--work" && hasValue) {
            worker = true;
            work.paths.root = argv[++i];
        } else if (argument == "--pin" && hasValue) {
            work.pin = argv[++i];
            pins.push_back(work.pin);
        } else if (argument == "--icloud" && hasValue) {
            iCloudFolder = argv[++i];
        } else if (argument == "--dropbox" && hasValue) {
            dropboxFolder = argv[++i];
        } else if (argument == "--seed" && number(value)) {
            work.seed = options.seed = static_cast<unsigned>(value);
        } else if (argument == "--documents" && number(value)) {
            work.documents = options.documents = static_cast<int>(value);
        } else if (argument == "--scan-side" && number(value)) {
            work.scanSide = options.scanSide = static_cast<int>(value);
        } else if (argument == "--icloud-pin" && hasValue) {
            work.iCloudPin = argv[++i];
        } else if (argument == "--dropbox-pin" && hasValue) {
            work.dropboxPin = argv[++i];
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
    switch (mode) {
    case Mode::serve:
        return serve(folder, rate, seconds);
    case Mode::audit:
        return audit(directory, pins, folder, iCloudFolder, dropboxFolder);
    case Mode::closeWindow:
        if (const auto failed = drill::askWindowToClose(window); !failed.empty()) {
            std::fprintf(stderr, "dorvella-drill: %s\n", failed.c_str());
            return 1;
        }
        return 0;
    case Mode::templateWork:
        return drill::TemplateDrill::work(directory, hostURL, work.seed, 3);
    case Mode::drill:
        break;
    }
    if (worker) {
        work.reportFd = 3;
        work.gateFd = 4;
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
    if (killPointDrill) {
        killPointOptions.self = selfPath(argv[0]);
        killPointOptions.seed = options.seed;
        killPointOptions.documents = work.documents == drill::DrillWorker::Options{}.documents
                                         ? killPointOptions.documents
                                         : work.documents;
        if (options.scanSide > 0)
            killPointOptions.scanSide = options.scanSide;
        killPointOptions.verbose = options.verbose;
        return killPoints(killPointOptions, directory, keep);
    }
    if (templateDrill) {
        if (folder.empty())
            return usage();
        drill::TemplateDrill::Options templateOptions;
        templateOptions.dataDirectory = directory;
        templateOptions.hostFolder = folder;
        templateOptions.self = selfPath(argv[0]);
        templateOptions.kills = options.kills;
        templateOptions.seed = options.seed;
        std::printf("template drill in %s: %ld kills, seed %u\n", directory.c_str(), options.kills,
                    options.seed);
        std::fflush(stdout);
        const auto started = std::chrono::steady_clock::now();
        const auto counts = drill::TemplateDrill(templateOptions).run();
        drill::TemplateDrill::print(
            counts, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        const bool faultless = counts.workerFailures == 0 && counts.faults == 0;
        if (faultless && !keep)
            (void)core::files::removeAll(directory);
        return faultless ? 0 : 1;
    }
    options.paths.root = directory;
    options.self = selfPath(argv[0]);
    std::printf("crash drill in %s: %ld kills, %d documents, full-size scans %d px, seed %u\n",
                directory.c_str(), options.kills, options.documents, options.scanSide, options.seed);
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
