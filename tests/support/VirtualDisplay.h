#pragma once

#include "platform/core/FileDescriptor.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

// A virtual X server of the test's own, so no other program's windows or clipboard meddle; DISPLAY points at
// it while the object lives.
class VirtualDisplay final {
public:
    // `screen`: the screen's size and depth, as Xvfb takes it.
    explicit VirtualDisplay(const char* screen = "64x64x24") {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        core::FileDescriptor reading(ends[0]);
        core::FileDescriptor writing(ends[1]);
        const std::string fd = std::to_string(writing.get());
        const char* argv[] = {"Xvfb",    "-displayfd", fd.c_str(), "-nolisten", "tcp",
                              "-screen", "0",          screen,     nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, reading.get());
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&m_server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            m_server = 0;
            return;
        }
        writing = core::FileDescriptor(-1);
        std::string number;
        pollfd watched{reading.get(), POLLIN, 0};
        char c = 0;
        while (poll(&watched, 1, 10000) > 0 && read(reading.get(), &c, 1) == 1 && c != '\n')
            number += c;
        if (number.empty())
            return;
        if (const char* before = std::getenv("DISPLAY"))
            m_previous = before;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        m_name = ":" + number;
    }
    ~VirtualDisplay() {
        stop();
        if (m_name.empty())
            return;
        if (m_previous)
            setenv("DISPLAY", m_previous->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    bool isUp() const { return !m_name.empty(); }
    // Ends the server, as when the desktop session ends under the program.
    void stop() {
        if (m_server <= 0)
            return;
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
        m_server = 0;
    }

private:
    pid_t m_server{0};
    std::string m_name;
    std::optional<std::string> m_previous;
};

} // namespace testing_support
