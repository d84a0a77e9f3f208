#include "DrillRunner.h"

#include "platform/core/RunLoop.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace drill {

namespace {

using Clock = std::chrono::steady_clock;

// Reads what the pipe has now (without waiting longer than `waitMs`); empty at its end.
std::string readSome(int fd, int waitMs, bool& ended) {
    pollfd poller{fd, POLLIN, 0};
    const int ready = ::poll(&poller, 1, waitMs);
    if (ready <= 0)
        return {};
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        ended = n == 0 || errno != EINTR;
        return {};
    }
    return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace

DrillRunner::DrillRunner(Options options) : m_options(std::move(options)), m_random(m_options.seed) {}

void DrillRunner::take(const std::string& text) {
    m_partialLine += text;
    std::size_t newline = 0;
    while ((newline = m_partialLine.find('\n')) != std::string::npos) {
        const std::string line = m_partialLine.substr(0, newline);
        m_partialLine.erase(0, newline + 1);
        if (!m_journal.take(line))
            std::fprintf(stderr, "drill: the worker said something unknown: %s\n", line.c_str());
        if (m_options.verbose)
            std::printf("  worker: %s\n", line.c_str());
    }
}

bool DrillRunner::killOnce(Counts& counts) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const std::string seed = std::to_string(m_random());
    const std::string documents = std::to_string(m_options.documents);
    const std::string reportFd = "3";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 3);
        const std::string root = m_options.paths.root.string();
        const std::string pin = m_journal.pin();
        const std::string scanSide = std::to_string(m_options.scanSide);
        std::vector<const char*> arguments{m_options.self.c_str(),
                                           "--work",
                                           root.c_str(),
                                           "--pin",
                                           pin.c_str(),
                                           "--seed",
                                           seed.c_str(),
                                           "--documents",
                                           documents.c_str(),
                                           "--scan-side",
                                           scanSide.c_str()};
        // A backup whose content is known may be restored.
        if (const auto& backup = m_journal.iCloudBackup())
            arguments.insert(arguments.end(), {"--icloud-pin", backup->pin.c_str()});
        if (const auto& backup = m_journal.dropboxBackup())
            arguments.insert(arguments.end(), {"--dropbox-pin", backup->pin.c_str()});
        arguments.push_back(nullptr);
        ::execv(m_options.self.c_str(), const_cast<char* const*>(arguments.data()));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    m_partialLine.clear();

    // Mostly a kill while the worker works; now and then one while it starts and opens the account.
    const bool early = m_random() % 10 == 0;
    // One kill in five waits ten times as long, so PIN changes and backups get to finish too.
    const int windowMs = m_random() % 5 == 0 ? 10 * m_options.windowMs : m_options.windowMs;
    std::uniform_int_distribution<int> window(0, windowMs);
    const auto started = Clock::now();
    auto killAt = started + std::chrono::milliseconds(early ? window(m_random) : 120'000);
    bool ready = false;
    bool ended = false;
    while (!ended && Clock::now() < killAt) {
        const int waitMs = static_cast<int>(std::max<long>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count()));
        const std::string text = readSome(pipeFds[0], std::min(waitMs, 50), ended);
        if (!ready && text.find("ready\n") != std::string::npos) {
            ready = true;
            if (!early)
                killAt = Clock::now() + std::chrono::milliseconds(window(m_random));
        }
        take(text);
    }
    const bool diedByItself = ended;
    const bool hung = !early && !ready && !ended;
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Whatever the worker wrote before it died is still in the pipe.
    for (bool drained = false; !drained;) {
        const std::string text = readSome(pipeFds[0], 0, drained);
        if (text.empty())
            break;
        take(text);
    }
    ::close(pipeFds[0]);
    ++counts.kills;
    if (!ready)
        ++counts.killsBeforeReady;
    if (diedByItself && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        std::fprintf(stderr, "drill: the worker ended by itself (status %d)\n", status);
        return false;
    }
    if (hung) {
        std::fprintf(stderr, "drill: the worker did not get ready in two minutes\n");
        return false;
    }
    return true;
}

DrillRunner::Counts DrillRunner::run() {
    Counts counts;
    core::RunLoop::main().bindToCurrentThread();
    DrillCheck check(m_options.paths);
    for (long i = 0; i < m_options.kills; ++i) {
        if (!killOnce(counts)) {
            ++counts.workerFailures;
            break;
        }
        const auto findings = check.run(m_journal);
        if (findings.leftoversBefore + findings.unnamedPicturesBefore > 0)
            ++counts.killsThatLeftLeftovers;
        counts.leftoversRemoved += findings.leftoversBefore;
        counts.unnamedPicturesRemoved += findings.unnamedPicturesBefore;
        counts.backupsChecked += findings.backupsChecked;
        counts.damagedPicturesSeen += findings.damagedPictures;
        counts.leftOutPicturesSeen += findings.leftOutPictures;
        counts.backupStagingLeft += findings.backupStagingLeft ? 1 : 0;
        counts.unopenable += findings.opened ? 0 : 1;
        counts.lostSaves += findings.lostSaves;
        counts.orphanedPictures += findings.orphanedPictures;
        counts.missingPictures += findings.missingPictures;
        counts.unreadablePictures += findings.unreadablePictures;
        counts.leftoversAfterOpen += findings.leftoversAfter;
        counts.brokenBackups += findings.brokenBackups;
        for (const auto& problem : findings.problems)
            std::fprintf(stderr, "drill: kill %ld: %s\n", counts.kills, problem.c_str());
        if (!findings.faultless()) {
            std::fprintf(stderr, "drill: stopped at the first fault; the account is in %s\n",
                         m_options.paths.root.c_str());
            break;
        }
        if (!findings.pin.empty())
            m_journal.settle(findings.pin, findings.versions, findings.order);
        if (counts.kills % 100 == 0)
            std::printf("drill: %ld kills, %ld confirmed saves, no fault\n", counts.kills,
                        m_journal.confirmedSaves());
        std::fflush(stdout);
    }
    counts.confirmedSaves = m_journal.confirmedSaves();
    counts.confirmedPasswordChanges = m_journal.confirmedPasswordChanges();
    counts.confirmedBackups = m_journal.confirmedBackups();
    counts.confirmedRestores = m_journal.confirmedRestores();
    counts.cancelledPasswordChanges = m_journal.cancelledPasswordChanges();
    counts.damagedScans = static_cast<long>(m_journal.damaged().size());
    return counts;
}

void DrillRunner::print(const Counts& c, double seconds) {
    std::printf("crash drill: %ld kills in %.0f s\n", c.kills, seconds);
    std::printf("  killed while starting or opening      %ld\n", c.killsBeforeReady);
    std::printf("  kills that left leftovers             %ld\n", c.killsThatLeftLeftovers);
    std::printf("  leftovers removed by the open         %ld\n", c.leftoversRemoved);
    std::printf("  unnamed pictures removed by the open  %ld\n", c.unnamedPicturesRemoved);
    std::printf("  backup staging left for the next one  %ld\n", c.backupStagingLeft);
    std::printf("  confirmed saves                       %ld\n", c.confirmedSaves);
    std::printf("  confirmed PIN changes                 %ld\n", c.confirmedPasswordChanges);
    std::printf("  PIN changes stopped part way          %ld\n", c.cancelledPasswordChanges);
    std::printf("  confirmed backups                     %ld\n", c.confirmedBackups);
    std::printf("  confirmed restores                    %ld\n", c.confirmedRestores);
    std::printf("  backups checked after kills           %ld\n", c.backupsChecked);
    std::printf("  scans damaged in the account          %ld\n", c.damagedScans);
    std::printf("  damaged scans met by the checks       %ld\n", c.damagedPicturesSeen);
    std::printf("  left-out scans met in kept backups    %ld\n", c.leftOutPicturesSeen);
    std::printf("  worker failures                       %ld\n", c.workerFailures);
    std::printf("  unopenable accounts                   %ld\n", c.unopenable);
    std::printf("  lost confirmed saves                  %ld\n", c.lostSaves);
    std::printf("  orphaned picture files                %ld\n", c.orphanedPictures);
    std::printf("  missing picture files                 %ld\n", c.missingPictures);
    std::printf("  empty or undecryptable pictures       %ld\n", c.unreadablePictures);
    std::printf("  leftovers after the open              %ld\n", c.leftoversAfterOpen);
    std::printf("  broken backups                        %ld\n", c.brokenBackups);
    std::printf("%s\n", c.faultless() ? "no fault" : "FAULTS FOUND");
}

} // namespace drill
