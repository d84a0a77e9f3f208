#include "KillGate.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef SECCOMP_FILTER_FLAG_TSYNC_ESRCH
#define SECCOMP_FILTER_FLAG_TSYNC_ESRCH (1UL << 4)
#endif

namespace drill {

namespace {

// Descriptors up to this one are the drill's own (the standard three, the report pipe, the gate's
// socket): writes into them are never held.
constexpr unsigned kLastDrillDescriptor = 4;

// How a held call is judged and named: by the descriptor it works on (counted when that is a
// regular file or a folder), or by the path it names (always counted).
enum class CallKind { descriptor, path, openFlags };
struct GatedCall {
    long nr;
    const char* name;
    CallKind kind;
    int argument;       // the descriptor's or the path's argument
    int secondPath{-1}; // the second path of a rename or a link
};

#if defined(__x86_64__)
constexpr std::array kGatedCalls{
    GatedCall{SYS_write, "write", CallKind::descriptor, 0},
    GatedCall{SYS_pwrite64, "pwrite", CallKind::descriptor, 0},
    GatedCall{SYS_writev, "writev", CallKind::descriptor, 0},
    GatedCall{SYS_pwritev, "pwritev", CallKind::descriptor, 0},
    GatedCall{SYS_pwritev2, "pwritev2", CallKind::descriptor, 0},
    GatedCall{SYS_fsync, "fsync", CallKind::descriptor, 0},
    GatedCall{SYS_fdatasync, "fdatasync", CallKind::descriptor, 0},
    GatedCall{SYS_sync_file_range, "sync_file_range", CallKind::descriptor, 0},
    GatedCall{SYS_ftruncate, "ftruncate", CallKind::descriptor, 0},
    GatedCall{SYS_fallocate, "fallocate", CallKind::descriptor, 0},
    GatedCall{SYS_fchmod, "fchmod", CallKind::descriptor, 0},
    GatedCall{SYS_fchown, "fchown", CallKind::descriptor, 0},
    GatedCall{SYS_sendfile, "sendfile", CallKind::descriptor, 0},
    GatedCall{SYS_copy_file_range, "copy_file_range", CallKind::descriptor, 2},
    GatedCall{SYS_rename, "rename", CallKind::path, 0, 1},
    GatedCall{SYS_renameat, "renameat", CallKind::path, 1, 3},
    GatedCall{SYS_renameat2, "renameat2", CallKind::path, 1, 3},
    GatedCall{SYS_link, "link", CallKind::path, 0, 1},
    GatedCall{SYS_linkat, "linkat", CallKind::path, 1, 3},
    GatedCall{SYS_symlink, "symlink", CallKind::path, 1},
    GatedCall{SYS_symlinkat, "symlinkat", CallKind::path, 2},
    GatedCall{SYS_unlink, "unlink", CallKind::path, 0},
    GatedCall{SYS_unlinkat, "unlinkat", CallKind::path, 1},
    GatedCall{SYS_rmdir, "rmdir", CallKind::path, 0},
    GatedCall{SYS_mkdir, "mkdir", CallKind::path, 0},
    GatedCall{SYS_mkdirat, "mkdirat", CallKind::path, 1},
    GatedCall{SYS_mknod, "mknod", CallKind::path, 0},
    GatedCall{SYS_mknodat, "mknodat", CallKind::path, 1},
    GatedCall{SYS_truncate, "truncate", CallKind::path, 0},
    GatedCall{SYS_chmod, "chmod", CallKind::path, 0},
    GatedCall{SYS_fchmodat, "fchmodat", CallKind::path, 1},
    GatedCall{SYS_utimensat, "utimensat", CallKind::path, 1},
    GatedCall{SYS_utimes, "utimes", CallKind::path, 0},
    GatedCall{SYS_creat, "creat", CallKind::path, 0},
    GatedCall{SYS_openat2, "openat2", CallKind::path, 1},
    // Held only when they create or truncate (the filter looks at the flags).
    GatedCall{SYS_open, "open", CallKind::openFlags, 0},
    GatedCall{SYS_openat, "openat", CallKind::openFlags, 1},
};
#else
constexpr std::array<GatedCall, 0> kGatedCalls{};
#endif

const GatedCall* gatedCall(long nr) {
    for (const auto& call : kGatedCalls)
        if (call.nr == nr)
            return &call;
    return nullptr;
}

// The filter: the calls above are handed to the listener (descriptor calls only past the drill's
// own descriptors, opens only with O_CREAT or O_TRUNC); everything else runs.
std::vector<sock_filter> gateFilter() {
    std::vector<sock_filter> program;
#if defined(__x86_64__)
    auto statement = [&](std::uint16_t code, std::uint32_t k) { program.push_back(BPF_STMT(code, k)); };
    const std::uint32_t argumentLow0 = offsetof(seccomp_data, args[0]);
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    // One jump per call to its block; the blocks follow the final allow, in this order.
    enum Block { notify, descriptor0, descriptor2, openFlags1, openatFlags2, blocks };
    std::vector<std::pair<std::size_t, Block>> jumps;
    for (const auto& call : kGatedCalls) {
        Block block = notify;
        if (call.kind == CallKind::descriptor)
            block = call.argument == 0 ? descriptor0 : descriptor2;
        else if (call.kind == CallKind::openFlags)
            block = call.argument == 0 ? openFlags1 : openatFlags2;
        jumps.emplace_back(program.size(), block);
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call.nr), 0, 0));
    }
    statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    // Jumps go forward only: each block ends in its own two returns.
    std::array<std::size_t, blocks> start{};
    start[notify] = program.size();
    statement(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF);
    auto block = [&](Block which, std::uint16_t test, std::uint32_t value, int argument) {
        start[which] = program.size();
        statement(BPF_LD | BPF_W | BPF_ABS, argumentLow0 + 8 * static_cast<std::uint32_t>(argument));
        program.push_back(BPF_JUMP(BPF_JMP | test | BPF_K, value, 0, 1));
        statement(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF);
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    };
    // Descriptor calls past the drill's own; opens that create or truncate.
    block(descriptor0, BPF_JGT, kLastDrillDescriptor, 0);
    block(descriptor2, BPF_JGT, kLastDrillDescriptor, 2);
    block(openFlags1, BPF_JSET, O_CREAT | O_TRUNC, 1);
    block(openatFlags2, BPF_JSET, O_CREAT | O_TRUNC, 2);
    for (const auto& [at, target] : jumps)
        program[at].jt = static_cast<std::uint8_t>(start[target] - (at + 1));
#else
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
#endif
    return program;
}

// A path the stopped thread passed, read from its memory; empty when it cannot be read.
std::string pathArgument(pid_t thread, std::uint64_t address) {
    if (address == 0)
        return {};
    char buffer[512] = {};
    iovec local{buffer, sizeof buffer - 1};
    iovec remote{reinterpret_cast<void*>(address), sizeof buffer - 1};
    if (::process_vm_readv(thread, &local, 1, &remote, 1, 0) <= 0)
        return {};
    return std::string(buffer);
}

std::string descriptorTarget(pid_t thread, std::uint64_t fd) {
    const std::string link = "/proc/" + std::to_string(thread) + "/fd/" + std::to_string(fd);
    char buffer[1024];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Whether a held descriptor call changes the file system: it works on a regular file or a folder.
bool changesFiles(pid_t thread, std::uint64_t fd) {
    const std::string link = "/proc/" + std::to_string(thread) + "/fd/" + std::to_string(fd);
    struct stat info {};
    return ::stat(link.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
}

std::string describe(const GatedCall& call, const seccomp_notif& held) {
    if (call.kind == CallKind::descriptor)
        return std::string(call.name) + " " +
               descriptorTarget(static_cast<pid_t>(held.pid), held.data.args[call.argument]);
    std::string text = std::string(call.name) + " " +
                       pathArgument(static_cast<pid_t>(held.pid), held.data.args[call.argument]);
    if (call.secondPath >= 0)
        text += " -> " + pathArgument(static_cast<pid_t>(held.pid), held.data.args[call.secondPath]);
    return text;
}

// A message over the gate's socket: a word, and room for the one descriptor it carries.
struct DescriptorMessage {
    char text[16] = "armed";
    iovec part{};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr header{};

    explicit DescriptorMessage(std::size_t textSize) : part{text, textSize} {
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
    }
    DescriptorMessage(const DescriptorMessage&) = delete;
    DescriptorMessage& operator=(const DescriptorMessage&) = delete;
};

} // namespace

core::Status KillGate::arm(int socketFd) {
    auto program = gateFilter();
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return core::Error::posix(errno, "no_new_privs");
    const long listener = ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                    SECCOMP_FILTER_FLAG_NEW_LISTENER | SECCOMP_FILTER_FLAG_TSYNC |
                                        SECCOMP_FILTER_FLAG_TSYNC_ESRCH,
                                    &filter);
    if (listener < 0)
        return core::Error::posix(errno, "the kill gate's filter");
    const core::FileDescriptor owned(static_cast<int>(listener));
    DescriptorMessage sent(5);
    msghdr& message = sent.header;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    const int fd = owned.get();
    std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    if (::sendmsg(socketFd, &message, MSG_NOSIGNAL) < 0)
        return core::Error::posix(errno, "handing the kill gate over");
    return core::success();
}

KillGate::KillGate(int socketFd, int reportFd) : m_socketFd(socketFd), m_reportFd(reportFd) {}

bool KillGate::receiveListener() {
    DescriptorMessage received(sizeof DescriptorMessage::text);
    msghdr& message = received.header;
    if (::recvmsg(m_socketFd, &message, MSG_CMSG_CLOEXEC) <= 0)
        return false;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
            m_listener = core::FileDescriptor(fd);
            return true;
        }
    return false;
}

void KillGate::readReport(const std::function<void(const std::string&)>& onText) {
    char buffer[4096];
    const ssize_t n = ::read(m_reportFd, buffer, sizeof buffer);
    if (n > 0)
        onText(std::string(buffer, static_cast<std::size_t>(n)));
    else if (n == 0 || errno != EINTR)
        m_reportEnded = true;
}

KillGate::Outcome KillGate::watch(pid_t pid, Target target,
                                  const std::function<void(const std::string&)>& onText) {
    using Clock = std::chrono::steady_clock;
    Outcome outcome;
    seccomp_notif_sizes sizes{};
    if (::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0)
        sizes = {sizeof(seccomp_notif), sizeof(seccomp_notif_resp), sizeof(seccomp_data)};
    std::vector<std::byte> heldBytes(std::max<std::size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)));
    std::vector<std::byte> answerBytes(
        std::max<std::size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)));
    auto* held = reinterpret_cast<seccomp_notif*>(heldBytes.data());
    auto* answer = reinterpret_cast<seccomp_notif_resp*>(answerBytes.data());
    auto letGo = [&](std::uint64_t id) {
        std::memset(answerBytes.data(), 0, answerBytes.size());
        answer->id = id;
        answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        (void)::ioctl(m_listener.get(), SECCOMP_IOCTL_NOTIF_SEND, answer);
    };
    auto kill = [&] {
        ::kill(pid, SIGKILL);
        outcome.killed = true;
    };
    // After the call to kill after ran: the thread that made it, and how long to wait for its next.
    std::optional<std::uint32_t> afterThread;
    Clock::time_point afterDeadline;
    bool socketEnded = false;
    while (!outcome.killed) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            outcome.ended = true;
            outcome.status = status;
            break;
        }
        if (afterThread && Clock::now() > afterDeadline) {
            kill();
            break;
        }
        std::vector<pollfd> watched;
        if (!m_reportEnded)
            watched.push_back({m_reportFd, POLLIN, 0});
        if (m_listener.get() >= 0)
            watched.push_back({m_listener.get(), POLLIN, 0});
        // The worker sends the gate once; its end of the socket then stays open until it dies.
        else if (!socketEnded)
            watched.push_back({m_socketFd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), 20) <= 0)
            continue;
        for (const auto& polled : watched) {
            if (polled.revents == 0 || outcome.killed)
                continue;
            if (polled.fd == m_reportFd) {
                readReport(onText);
            } else if (polled.fd == m_socketFd) {
                outcome.armed = receiveListener();
                socketEnded = true;
            } else if (polled.revents & POLLIN) {
                std::memset(heldBytes.data(), 0, heldBytes.size());
                if (::ioctl(m_listener.get(), SECCOMP_IOCTL_NOTIF_RECV, held) != 0)
                    continue;
                if (afterThread) {
                    // The thread that made the call is past it: nothing else has changed since.
                    // Any other thread's call waits, unanswered, for the kill.
                    if (held->pid == *afterThread)
                        kill();
                    continue;
                }
#if defined(__x86_64__)
                if (target.refuseExchange && held->data.nr == SYS_renameat2 &&
                    (held->data.args[4] & RENAME_EXCHANGE) != 0) {
                    std::memset(answerBytes.data(), 0, answerBytes.size());
                    answer->id = held->id;
                    answer->error = -EINVAL;
                    (void)::ioctl(m_listener.get(), SECCOMP_IOCTL_NOTIF_SEND, answer);
                    ++outcome.exchangesRefused;
                    continue;
                }
#endif
                const GatedCall* call = gatedCall(held->data.nr);
                const bool counted =
                    call && (call->kind != CallKind::descriptor ||
                             changesFiles(static_cast<pid_t>(held->pid), held->data.args[call->argument]));
                if (counted) {
                    ++outcome.counted;
                    ++outcome.byCall[call->name];
                    if (outcome.counted == target.point) {
                        outcome.killedAt = describe(*call, *held);
                        if (target.side == Side::before) {
                            kill();
                            continue;
                        }
                        afterThread = held->pid;
                        afterDeadline = Clock::now() + std::chrono::seconds(2);
                    }
                }
                letGo(held->id);
            } else {
                // Every thread of the worker has gone: it is ending.
                m_listener = core::FileDescriptor(-1);
            }
        }
    }
    if (!outcome.ended) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        outcome.ended = true;
        outcome.status = status;
    }
    // What the worker wrote before it died is still in the pipe.
    while (!m_reportEnded) {
        pollfd polled{m_reportFd, POLLIN, 0};
        if (::poll(&polled, 1, 0) <= 0)
            break;
        readReport(onText);
    }
    return outcome;
}

} // namespace drill
