/*
 * Decides by scheme whether a link may be opened and, for the desktop opener, starts a handler
 * program on it. openURL asks canOpenURL, which compares the result of urlScheme with a fixed
 * list, and only then goes through startDetached to startWatched, where the forking happens. The
 * process-wide opener lives in a mutex-guarded slot that is filled on first use.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace services {

namespace {

constexpr std::array<std::string_view, 3> kDesktopSchemes{"http", "https", "mailto"};

std::mutex& openerMutex() {
    static std::mutex mutex;
    return mutex;
}

// A function-local static is built at first use, so the slot is ready even when another static's
// initialiser asks for it. Access it only with openerMutex held.
std::shared_ptr<UrlOpener>& openerSlot() {
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}

} // namespace

// Runs the program in a grandchild so that nothing waits for it past `grace` and no zombie is
// left: the child forks it, watches it for at most `grace` and exits with what it saw (0: ended
// well or still running; 1: ended with a failure), and is reaped here. Everything the children
// use is made before the fork (only async-signal-safe calls follow it); a close-on-exec pipe tells
// whether the exec happened.
bool startWatched(const std::string& program, const std::string& argument, std::chrono::milliseconds grace) {
    std::string programCopy = program;
    std::string urlCopy = argument;
    char* argv[] = {programCopy.data(), urlCopy.data(), nullptr};
    constexpr long kLookEveryNanoseconds = 20'000'000;
    // The number of polls, rounded down: a grace of 500 ms gives 25 looks 20 ms apart, while 0 ms
    // gives none and the child exits at once.
    const long looks = static_cast<long>(grace.count()) * 1'000'000 / kLookEveryNanoseconds;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        // A session of its own detaches the program from the caller's terminal, so Ctrl-C there
        // does not reach it.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            const int devNull = open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                dup2(devNull, STDIN_FILENO);
                dup2(devNull, STDOUT_FILENO);
            }
            execvp(argv[0], argv);
            const char failed = 1;
            (void)!write(pipeEnds[1], &failed, 1);
            // _exit skips the atexit handlers and stdio buffers inherited from the parent, which
            // exit would run or flush a second time.
            _exit(127);
        }
        if (grandchild < 0)
            _exit(127);
        for (long look = 0; look < looks; ++look) {
            int status = 0;
            const pid_t ended = waitpid(grandchild, &status, WNOHANG);
            if (ended == grandchild)
                _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
            const timespec pause{0, kLookEveryNanoseconds};
            nanosleep(&pause, nullptr);
        }
        _exit(0);
    }
    // The parent's own write end must be closed before the read below, or end-of-file could never
    // arrive.
    close(pipeEnds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Zero bytes means exec closed the last write end; one byte means it failed. This matters most
    // with a zero grace, where the child may exit 0 before the grandchild has tried exec.
    char failed = 0;
    ssize_t got = 0;
    do {
        got = read(pipeEnds[0], &failed, 1);
    } while (got < 0 && errno == EINTR);
    close(pipeEnds[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

bool startDetached(const std::string& program, const std::string& argument) {
    return startWatched(program, argument, std::chrono::milliseconds(0));
}

// "MailTo:x" gives "mailto"; ":x", "1a:b" and text without a colon give an empty string.
std::string urlScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string scheme(url.substr(0, colon));
    // RFC 3986: a letter, then letters, digits, "+", "-" or ".".
    if (!std::isalpha(static_cast<unsigned char>(scheme.front())))
        return {};
    for (auto& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.')
            return {};
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}

// A URL without a scheme yields an empty string, which matches no entry and is refused.
bool UrlOpener::canOpenURL(std::string_view url) const {
    const auto scheme = urlScheme(url);
    return std::find(kDesktopSchemes.begin(), kDesktopSchemes.end(), scheme) != kDesktopSchemes.end();
}

std::shared_ptr<UrlOpener> UrlOpener::shared() {
    std::lock_guard lock(openerMutex());
    auto& slot = openerSlot();
    if (!slot)
        slot = std::make_shared<DesktopUrlOpener>();
    return slot;
}

void UrlOpener::setShared(std::shared_ptr<UrlOpener> opener) {
    std::lock_guard lock(openerMutex());
    openerSlot() = std::move(opener);
}

bool DesktopUrlOpener::openURL(const std::string& url) {
    if (!canOpenURL(url))
        return false;
    // Success here means the program was executed, not that it handled the link, since a zero
    // grace does not wait for its exit status.
    if (!startDetached(m_program, url)) {
        core::logLine("could not start " + m_program + " for a link");
        return false;
    }
    return true;
}

bool RecordingUrlOpener::openURL(const std::string& url) {
    if (!canOpenURL(url))
        return false;
    std::lock_guard lock(m_mutex);
    m_opened.push_back(url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::openedURLs() const {
    std::lock_guard lock(m_mutex);
    return m_opened;
}

} // namespace services
