#pragma once

// What anyone who can write into a folder may put where the program expects a file or a folder of
// its own (a pipe, a socket, a device, links to what lies elsewhere), and a bound for work that
// must not wait on any of them.

#include "platform/core/Uuid.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

struct OddEntry {
    const char* name;
    // Puts the entry at `at`; false (with why) when this machine does not let the test make it.
    std::function<bool(const std::filesystem::path& at, std::string& whyNot)> make;
};

inline bool makePipe(const std::filesystem::path& at, std::string& whyNot) {
    if (::mkfifo(at.c_str(), 0600) == 0)
        return true;
    whyNot = "mkfifo failed";
    return false;
}

// A socket a process listens on (bound, then the descriptor closed: the entry stays).
inline bool makeSocket(const std::filesystem::path& at, std::string& whyNot) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (at.string().size() >= sizeof(address.sun_path)) {
        whyNot = "the path is too long for a socket";
        return false;
    }
    at.string().copy(address.sun_path, at.string().size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!bound)
        whyNot = "bind failed";
    return bound;
}

// The null device, under the entry's name; only a process that may make devices can.
inline bool makeDevice(const std::filesystem::path& at, std::string& whyNot) {
    if (::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        return true;
    whyNot = "this process may not make a device";
    return false;
}

inline std::function<bool(const std::filesystem::path&, std::string&)> linkTo(std::filesystem::path target) {
    return [target = std::move(target)](const std::filesystem::path& at, std::string& whyNot) {
        std::error_code ec;
        std::filesystem::create_symlink(target, at, ec);
        if (ec)
            whyNot = ec.message();
        return !ec;
    };
}

// Every kind, with `outside` a folder elsewhere on the machine that must never be reached. The
// pipes that links lead to are kept beside it, in "<outside>.pipes", so that `outside` itself holds
// only what a test put there.
inline std::vector<OddEntry> oddEntries(const std::filesystem::path& outside) {
    return {
        {"a pipe", makePipe},
        {"a socket", makeSocket},
        {"a device", makeDevice},
        {"a link to /dev/zero", linkTo("/dev/zero")},
        {"a link to a pipe",
         [outside](const std::filesystem::path& at, std::string& whyNot) {
             const auto pipes = outside.parent_path() / (outside.filename().string() + ".pipes");
             std::error_code ec;
             std::filesystem::create_directories(pipes, ec);
             const auto pipe = pipes / core::makeUuidString();
             return makePipe(pipe, whyNot) && linkTo(pipe)(at, whyNot);
         }},
        {"a link to a folder elsewhere", linkTo(outside)},
    };
}

// Runs `work` on a thread of its own and answers what it answered, or nothing when it did not
// answer within `bound`: work that waits on a pipe never comes back, and is left there so that the
// test fails instead of hanging. (A generous bound, for the sanitizers' build on a busy machine.)
template <typename T>
std::optional<T> answerInTime(std::function<T()> work,
                              std::chrono::seconds bound = std::chrono::seconds(60)) {
    auto promise = std::make_shared<std::promise<T>>();
    auto answer = promise->get_future();
    std::thread([promise, work = std::move(work)] { promise->set_value(work()); }).detach();
    if (answer.wait_for(bound) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

} // namespace testing_support
