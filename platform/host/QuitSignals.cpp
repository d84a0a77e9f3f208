#include "platform/host/QuitSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace host {
namespace {

constexpr std::array<int, 2> kQuitSignals{SIGINT, SIGTERM};
// What the destructor writes to end the watcher: no signal has the number 0.
constexpr unsigned char kStop = 0;

// The write end for the handler; -1 while no QuitSignals is installed.
std::atomic<int> g_writeEnd{-1};
std::array<struct sigaction, kQuitSignals.size()> g_earlier{};

extern "C" void onQuitSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a quit: dropping this one loses nothing.
    [[maybe_unused]] const auto written = ::write(g_writeEnd.load(), &byte, 1);
    errno = saved;
}

} // namespace

core::Result<std::unique_ptr<QuitSignals>> QuitSignals::install(std::function<void(int signal)> quit) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return core::Error::posix(errno, "making the quit signals' pipe");
    core::FileDescriptor readEnd(ends[0]);
    core::FileDescriptor writeEnd(ends[1]);
    // The handler must never block, even on a pipe filled by a storm of signals.
    if (::fcntl(writeEnd.get(), F_SETFL, O_NONBLOCK) != 0)
        return core::Error::posix(errno, "making the quit signals' pipe non-blocking");
    int none = -1;
    if (!g_writeEnd.compare_exchange_strong(none, writeEnd.get()))
        return core::Error::posix(EBUSY, "installing the quit signals twice");

    std::unique_ptr<QuitSignals> signals(
        new QuitSignals(readEnd.release(), writeEnd.release(), std::move(quit)));
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume: the signal's only effect is the byte in the pipe.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
        ::sigaction(kQuitSignals[i], &action, &g_earlier[i]);
    return signals;
}

QuitSignals::QuitSignals(int readEnd, int writeEnd, std::function<void(int)> quit)
    : m_readEnd(readEnd), m_writeEnd(writeEnd), m_quit(std::move(quit)) {
    m_watcher = std::thread([this] { watch(); });
}

QuitSignals::~QuitSignals() {
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
        ::sigaction(kQuitSignals[i], &g_earlier[i], nullptr);
    // Blocking write: the stop byte must arrive even behind a full pipe of signals.
    ::fcntl(m_writeEnd.get(), F_SETFL, 0);
    while (::write(m_writeEnd.get(), &kStop, 1) < 0 && errno == EINTR) {
    }
    m_watcher.join();
    g_writeEnd.store(-1);
}

void QuitSignals::watch() {
    for (;;) {
        unsigned char byte = kStop;
        const auto got = ::read(m_readEnd.get(), &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == kStop)
            return;
        m_received.store(byte);
        m_quit(byte);
    }
}

} // namespace host
