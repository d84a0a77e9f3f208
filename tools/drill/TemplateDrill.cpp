/*
 * Kills a template-installing worker process after a random delay and audits the directory it
 * leaves, round after round. run() is the parent: it serves the archives, starts this program
 * again for each round and listens on a pipe. work() is the child: it reports "ready" once and
 * "installed" after each finished install run, and the parent times the kill from the first and
 * counts the second. The data directory carries over between rounds, so each new worker starts on
 * what the last kill left.
 */
#include "TemplateDrill.h"

#include "DataAudit.h"
#include "SlowFileServer.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "templates/core/DocumentTemplateInstaller.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/core/TemplateValues.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace drill {

namespace {

using TemplateClock = std::chrono::steady_clock;

void say(int fd, const std::string& line) {
    // The newline goes out in the same write as the text, because run() searches for whole lines
    // such as "ready\n".
    const std::string text = line + "\n";
    (void)!::write(fd, text.data(), text.size());
}

// Every template of the registry, each directory once (two types may share one).
std::vector<templates::DocumentTemplate::Pointer> everyTemplate() {
    std::vector<templates::DocumentTemplate::Pointer> all;
    for (const auto& values : templates::kTemplateValues)
        if (auto found = templates::DocumentTemplateManager::templateForDocumentType(values.typeCode))
            all.push_back(std::move(found));
    return all;
}

} // namespace

int TemplateDrill::work(const std::filesystem::path& dataDirectory, const std::string& hostURL, unsigned seed,
                        int reportFd) {
    auto& loop = core::RunLoop::main();
    loop.bindToCurrentThread();
    core::paths::setDataDirectoryOption(dataDirectory);
    // As the program's start does: what a kill cut off goes first.
    (void)templates::DocumentTemplateManager::removeInterruptedInstalls(dataDirectory);
    std::mt19937 random(seed);
    // Said only after the leftovers are cleared: run() starts its random delay at this line, so
    // start-up time does not eat into the kill window.
    say(reportFd, "ready");
    for (;;) {
        const auto all = everyTemplate();
        // Each installed template has an even chance of being removed, which gives the coming
        // install run directories to fill again.
        for (const auto& documentTemplate : all)
            if (documentTemplate->isInstalled() && random() % 2 == 0)
                (void)documentTemplate->uninstall();
        templates::DocumentTemplateInstaller::Options options;
        options.hostBaseURL = hostURL;
        const auto installer = templates::DocumentTemplateInstaller::create(all, options);
        bool done = false;
        std::optional<core::Error> failure;
        // The callback writes to locals of this pass, and the loop below turns the run loop until
        // it has set done.
        installer->startWithCompletion([&](int, const std::optional<core::Error>& error) {
            failure = error;
            done = true;
        });
        // Five minutes bound one install run, so a stalled one ends the worker with status 4
        // instead of hanging it. An idle turn sleeps a millisecond to spare the processor.
        const auto deadline = TemplateClock::now() + std::chrono::minutes(5);
        while (!done && TemplateClock::now() < deadline)
            if (!loop.runTurn())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!done || failure) {
            std::fprintf(stderr, "template drill worker: %s\n",
                         failure ? failure->describe().c_str() : "the install never finished");
            return 4;
        }
        say(reportFd, "installed");
    }
}

TemplateDrill::Counts TemplateDrill::run() {
    Counts counts;
    // One server outlives all the rounds, so every worker is given the same address.
    const SlowFileServer server(m_options.hostFolder, m_options.bytesPerSecond);
    if (server.port() == 0) {
        std::fprintf(stderr, "template drill: no loopback port to serve on\n");
        ++counts.workerFailures;
        return counts;
    }
    const DataAudit audit(m_options.dataDirectory, std::vector<std::string>(), m_options.hostFolder);
    for (long i = 0; i < m_options.kills; ++i) {
        int pipeFds[2];
        // Close-on-exec keeps the original pipe ends out of the new program; the worker writes to
        // the copy at descriptor 3, which main() hands to work(). With no other writer left, the
        // worker's end shows up here as end of file.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            ++counts.workerFailures;
            break;
        }
        // Drawn from the drill's own generator, so the drill's seed determines the seeds handed to
        // the workers.
        const std::string seed = std::to_string(m_random());
        const std::string url = server.baseURL();
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipeFds[1], 3);
            const std::string data = m_options.dataDirectory.string();
            const char* arguments[] = {m_options.self.c_str(),
                                       "--template-work",
                                       data.c_str(),
                                       "--template-host",
                                       url.c_str(),
                                       "--seed",
                                       seed.c_str(),
                                       nullptr};
            ::execv(m_options.self.c_str(), const_cast<char* const*>(arguments));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        std::uniform_int_distribution<int> window(0, m_options.windowMs);
        std::string said;
        bool ended = false;
        // Two minutes is the limit for getting ready; once "ready" is read, killAt is replaced by
        // a random instant within the window, 0 to 3000 ms from then by default.
        auto killAt = TemplateClock::now() + std::chrono::minutes(2);
        bool ready = false;
        while (!ended && TemplateClock::now() < killAt) {
            pollfd poller{pipeFds[0], POLLIN, 0};
            // The short timeout brings the loop back to check killAt even when the worker is
            // silent, so a kill comes roughly 20 ms late at most.
            if (::poll(&poller, 1, 20) > 0) {
                char buffer[256];
                const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
                // End of file or a real read error ends the wait early; an interrupted read is
                // simply tried again.
                if (n <= 0)
                    ended = n == 0 || errno != EINTR;
                else
                    said.append(buffer, static_cast<std::size_t>(n));
            }
            // The search covers everything said so far, so a line split over two reads, "rea" then
            // "dy\n", is still found.
            if (!ready && said.find("ready\n") != std::string::npos) {
                ready = true;
                killAt = TemplateClock::now() + std::chrono::milliseconds(window(m_random));
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping the worker before the audit means it can no longer change the directory while
        // that is being checked.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(pipeFds[0]);
        ++counts.kills;
        for (std::size_t at = 0; (at = said.find("installed\n", at)) != std::string::npos; ++at)
            ++counts.completedRuns;
        // Death by SIGKILL is the expected end. A worker that never got ready, or whose pipe
        // closed early and whose status shows another end, such as exit 4 from a failed install,
        // stops the drill without an audit of this round.
        if (!ready || (ended && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))) {
            std::fprintf(stderr, "template drill: the worker %s (status %d)\n",
                         ready ? "ended by itself" : "never got ready", status);
            ++counts.workerFailures;
            break;
        }
        const auto findings = audit.run();
        counts.templatesChecked += findings.templates;
        // Staging left behind is counted apart from the faults, since the next worker clears
        // interrupted installs at its start.
        if (findings.templateStagingLeft > 0)
            ++counts.killsThatLeftStaging;
        for (const auto& problem : findings.problems)
            std::fprintf(stderr, "template drill: kill %ld: %s\n", counts.kills, problem.c_str());
        if (!findings.problems.empty()) {
            // Every problem counts as one fault, so a single kill can add several. Stopping here
            // keeps the next worker from changing the evidence, and main() removes the directory
            // only after a faultless run.
            counts.faults += static_cast<long>(findings.problems.size());
            std::fprintf(stderr, "template drill: stopped at the first fault; the templates are in %s\n",
                         m_options.dataDirectory.c_str());
            break;
        }
    }
    return counts;
}

void TemplateDrill::print(const Counts& c, double seconds) {
    std::printf("template drill: %ld kills in %.0f s\n", c.kills, seconds);
    std::printf("  install runs completed                %ld\n", c.completedRuns);
    std::printf("  kills that left an install staging    %ld\n", c.killsThatLeftStaging);
    std::printf("  template directories checked          %ld\n", c.templatesChecked);
    std::printf("  worker failures                       %ld\n", c.workerFailures);
    std::printf("  templates neither old nor new whole   %ld\n", c.faults);
    // The verdict uses the same two counts as main()'s exit status; staging left by a kill does
    // not affect it.
    std::printf("%s\n", c.workerFailures == 0 && c.faults == 0 ? "no fault" : "FAULTS FOUND");
}

} // namespace drill
