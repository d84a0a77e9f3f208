#pragma once

// Someone else on the machine who watches a folder the program works in (inotify) and, at the very
// instant an entry of a chosen name is created, moved in or opened there, exchanges it in one rename
// (RENAME_EXCHANGE) with a link to something elsewhere: the program's next step by that name meets
// the link, and its own entry now lies under the link's name. A later event of the name exchanges
// them again. Reacting to the program's own steps reaches the narrow instants a thread that swaps
// on a timer only now and then falls into.

#include "support/FileTestSupport.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

class ExchangeOnEvent final {
public:
    // Watches `folder` for `events` (IN_CREATE, IN_MOVED_TO, IN_OPEN...) of entries whose name
    // `matches` accepts, and exchanges each with a link to `elsewhere` kept beside it
    // ("<folder>/.exchange-bait"). Quietly does nothing when the folder cannot be watched.
    ExchangeOnEvent(std::filesystem::path folder, const std::filesystem::path& elsewhere,
                    std::uint32_t events, std::function<bool(const std::string&)> matches)
        : m_folder(std::move(folder)), m_bait(m_folder / ".exchange-bait"), m_matches(std::move(matches)) {
        std::error_code ignored;
        std::filesystem::create_symlink(elsewhere, m_bait, ignored);
        m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0 || ::inotify_add_watch(m_inotify, m_folder.c_str(), events) < 0)
            return;
        m_thread = std::thread([this] { watch(); });
    }
    ~ExchangeOnEvent() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_inotify >= 0)
            ::close(m_inotify);
    }
    ExchangeOnEvent(const ExchangeOnEvent&) = delete;
    ExchangeOnEvent& operator=(const ExchangeOnEvent&) = delete;

    long exchanges() const { return m_exchanges.load(); }
    // The name the exchanged entries lie under meanwhile.
    const std::filesystem::path& bait() const { return m_bait; }

private:
    void watch() {
        alignas(inotify_event) char buffer[64 * 1024];
        while (!m_stop.load()) {
            pollfd ready{m_inotify, POLLIN, 0};
            if (::poll(&ready, 1, 5) <= 0)
                continue;
            const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->len == 0)
                    continue;
                const std::string name = event->name;
                if (name == m_bait.filename().string() || !m_matches(name))
                    continue;
                // Each exchange of ours moves an entry out from under the name and another in: those
                // are no steps of the program's (reacting to them, a racer watching both would swap
                // on by itself for as long as it watched).
                if ((event->mask & IN_MOVED_TO) != 0 && m_ownMovesIn > 0) {
                    --m_ownMovesIn;
                    continue;
                }
                if ((event->mask & IN_MOVED_FROM) != 0 && m_ownMovesOut > 0) {
                    --m_ownMovesOut;
                    continue;
                }
                const auto entry = m_folder / name;
                if (::renameat2(AT_FDCWD, entry.c_str(), AT_FDCWD, m_bait.c_str(), RENAME_EXCHANGE) == 0) {
                    m_exchanges.fetch_add(1);
                    ++m_ownMovesIn;
                    ++m_ownMovesOut;
                }
            }
        }
    }

    const std::filesystem::path m_folder;
    const std::filesystem::path m_bait;
    const std::function<bool(const std::string&)> m_matches;
    int m_inotify{-1};
    // The watching thread's own: the moves in and out under the name its exchanges made.
    long m_ownMovesIn{0};
    long m_ownMovesOut{0};
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_exchanges{0};
    std::thread m_thread;
};

// Every entry below `top` (links not followed): its kind and mode, and a regular file's content. What
// a racer's link points at must read the same after the race.
inline std::map<std::string, std::string> entriesBelow(const std::filesystem::path& top) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(top, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0)
            continue;
        auto& described = entries[it->path().lexically_relative(top).string()];
        described = std::to_string(info.st_mode);
        if (S_ISREG(info.st_mode))
            described += " " + contentOf(it->path());
    }
    return entries;
}

// One race of a backup's or a restore's step against an ExchangeOnEvent: the folder watched, what
// the link put in the entry's place points at, the events and the names that set the racer off.
struct ExchangeRace {
    const char* name;
    bool restoring; // the restore (a download) runs against the racer, else a backup
    std::filesystem::path watched;
    std::filesystem::path bait;
    std::uint32_t events;
    std::function<bool(const std::string&)> matches;

    // Runs `work` while the racer watches, then takes the racer's link away; answers what the work
    // answered and how many exchanges it met.
    template <class Work> std::pair<bool, long> run(Work&& work) const {
        bool answered = false;
        long exchanges = 0;
        {
            ExchangeOnEvent racer(watched, bait, events, matches);
            answered = work();
            exchanges = racer.exchanges();
        }
        // Whatever lies under the link's name now (the link, or the program's entry it took) goes
        // as the program's own leftovers go: never followed.
        (void)core::files::removeAll(watched / ".exchange-bait");
        return {answered, exchanges};
    }
};

} // namespace testing_support
