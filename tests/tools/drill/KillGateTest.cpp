/*
 * Forks children that change files under a KillGate and checks what the gate counted, where it
 * killed and what was left on disk. A child arms the gate on its end of a socket pair while the
 * parent watches through the other end and a report pipe; the disk is looked at only after watch
 * has returned. One test counts without a kill, one kills around chosen calls, and one kills a
 * folder replacement around each call that a first, uncut run counted. The last test needs no
 * child: it checks which points are picked when there are more than may be tried.
 */
#include "KillGate.h"

#include "KillPointDrill.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/Files.h"
#include "support/FileTestSupport.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using drill::KillGate;

// A child that arms the gate and then makes six file-system changes, a write into a pipe among
// them (which changes no file and is not counted):
//   1 mkdir a   2 open a/f.tmp (creating)   3 write it   4 fsync it   5 rename it to a/f   6 unlink a/f
class KillGateTest : public ::testing::Test {
protected:
    struct Run {
        KillGate::Outcome outcome;
        bool folder{false};
        bool temporary{false};
        bool file{false};
    };

    Run run(KillGate::Target target) {
        Run result;
        // A new folder for each run, so what an earlier kill left behind can neither fail the next
        // mkdir nor pass for this run's result.
        const auto top = root.path() / std::to_string(++m_runs);
        fs::create_directories(top);
        int sockets[2];
        int report[2];
        int pipeFds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
        EXPECT_EQ(::pipe2(report, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        const core::FileDescriptor drillEnd(sockets[0]);
        const core::FileDescriptor reportRead(report[0]);
        const core::FileDescriptor pipeRead(pipeFds[0]);
        // The paths are built before the fork, so the child goes from arming straight to the calls
        // under test.
        const std::string folder = (top / "a").string();
        const std::string temporary = (top / "a" / "f.tmp").string();
        const std::string file = (top / "a" / "f").string();
        const pid_t child = ::fork();
        // The child leaves by _exit on each path, so it never returns into GoogleTest or runs the
        // destructors of objects the fork copied. Its code tells the failing step: 3 arming, 4 the
        // folder, 5 the temporary file, 6 what follows.
        if (child == 0) {
            ::close(report[0]);
            if (!KillGate::arm(sockets[1]).ok())
                ::_exit(3);
            if (::mkdir(folder.c_str(), 0700) != 0)
                ::_exit(4);
            const int fd = ::open(temporary.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0 || ::write(fd, "x", 1) != 1 || ::fsync(fd) != 0 || ::close(fd) != 0)
                ::_exit(5);
            // The pipe write comes before the rename, so counting it would make the rename call 6
            // instead of 5 and shift the kill points the tests use.
            if (::write(pipeFds[1], "p", 1) != 1 || ::rename(temporary.c_str(), file.c_str()) != 0 ||
                ::unlink(file.c_str()) != 0)
                ::_exit(6);
            ::_exit(0);
        }
        ::close(sockets[1]);
        ::close(report[1]);
        ::close(pipeFds[1]);
        // The parent has closed its copies of the child's ends by now; while it held them, the
        // child's exit would not show as an end of file on the socket or the report pipe.
        KillGate gate(drillEnd.get(), reportRead.get());
        result.outcome = gate.watch(child, target, [](const std::string&) {});
        result.folder = fs::exists(folder);
        result.temporary = fs::exists(temporary);
        result.file = fs::exists(file);
        return result;
    }

    testing_support::TemporaryDirectory root{"dv-kill-gate"};

private:
    int m_runs{0};
};

TEST_F(KillGateTest, CountsEveryFileChangeAcrossCallsAndNotAWriteIntoAPipe) {
    const auto whole = run({});
    ASSERT_TRUE(whole.outcome.armed);
    EXPECT_FALSE(whole.outcome.killed);
    ASSERT_TRUE(WIFEXITED(whole.outcome.status));
    EXPECT_EQ(WEXITSTATUS(whole.outcome.status), 0);
    EXPECT_EQ(whole.outcome.counted, 6);
    // The counts by name must add up to the same six, so no call is counted without a name or
    // under two.
    long total = 0;
    for (const auto& [name, count] : whole.outcome.byCall)
        total += count;
    EXPECT_EQ(total, 6);
    // Only the write into the file may be here; the one into the pipe would make it 2.
    EXPECT_EQ(whole.outcome.byCall.count("write"), 1u);
    EXPECT_EQ(whole.outcome.byCall.at("write"), 1);
    EXPECT_EQ(whole.outcome.byCall.at("fsync"), 1);
    EXPECT_TRUE(whole.folder);
    EXPECT_FALSE(whole.file);
}

// A kill before a call leaves the world as the call found it; a kill after it, as the call left it.
TEST_F(KillGateTest, KillsBeforeOrJustAfterTheCallAsked) {
    using Side = KillGate::Side;
    struct Case {
        long point;
        Side side;
        bool killed;
        bool folder, temporary, file;
    };
    // The flags follow the child's numbered calls: before call 5 the file is still f.tmp, after it
    // f. After call 1 and before call 2 look alike, since nothing changes the disk between them.
    const Case cases[] = {
        {1, Side::before, true, false, false, false},
        {1, Side::after, true, true, false, false},
        {2, Side::before, true, true, false, false},
        {2, Side::after, true, true, true, false},
        {5, Side::before, true, true, true, false},
        {5, Side::after, true, true, false, true},
        {6, Side::before, true, true, false, true},
        // The last call has no next one: the child ends by itself, the file gone.
        {6, Side::after, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("call " + std::to_string(c.point) + (c.side == Side::before ? " before" : " after"));
        const auto result = run({c.point, c.side});
        ASSERT_TRUE(result.outcome.armed);
        EXPECT_EQ(result.outcome.killed, c.killed);
        EXPECT_TRUE(result.outcome.ended);
        // A killed child must have died of SIGKILL, not left through one of its own exit codes.
        if (c.killed) {
            EXPECT_TRUE(WIFSIGNALED(result.outcome.status) && WTERMSIG(result.outcome.status) == SIGKILL);
            EXPECT_FALSE(result.outcome.killedAt.empty());
        }
        EXPECT_EQ(result.folder, c.folder);
        EXPECT_EQ(result.temporary, c.temporary);
        EXPECT_EQ(result.file, c.file);
    }
}

// replaceItem of a folder on a file system that cannot swap two entries, killed before and after
// each of its calls: once the next reader has finished what the kill cut off, the target is the old
// folder or the new one, whole, and nothing else of the replace stays but the replacement not yet
// placed.
TEST_F(KillGateTest, AReplaceWithoutExchangeLeavesTheOldOrTheNewAtEveryKill) {
    // Lays out an old "backup" and a new "incoming" folder, told apart by the text in their file
    // "ob", and lets a child replace the one by the other under the gate.
    auto replaceOnce = [this](KillGate::Target target, const fs::path& top) {
        fs::create_directories(top / "backup");
        fs::create_directories(top / "incoming");
        std::ofstream(top / "backup" / "ob") << "old";
        std::ofstream(top / "incoming" / "ob") << "new";
        int sockets[2];
        int report[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
        EXPECT_EQ(::pipe2(report, O_CLOEXEC), 0);
        const core::FileDescriptor drillEnd(sockets[0]);
        const core::FileDescriptor reportRead(report[0]);
        const pid_t child = ::fork();
        if (child == 0) {
            if (!KillGate::arm(sockets[1]).ok())
                ::_exit(3);
            ::_exit(core::files::replaceItem(top / "backup", top / "incoming").ok() ? 0 : 4);
        }
        ::close(sockets[1]);
        ::close(report[1]);
        KillGate gate(drillEnd.get(), reportRead.get());
        return gate.watch(child, target, [](const std::string&) {});
    };
    // Calls are numbered from 1, so point 0 matches none and this run goes to its end, giving the
    // number of calls. The one refusal expected below shows that the exchange was tried and the
    // replacement still succeeded without it.
    const auto whole = replaceOnce({0, KillGate::Side::before, true}, root.path() / "whole");
    ASSERT_TRUE(whole.armed);
    ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0);
    EXPECT_EQ(whole.exchangesRefused, 1);
    ASSERT_GE(whole.counted, 2) << "the old folder aside, the new one in";

    for (long point = 1; point <= whole.counted; ++point)
        for (const auto side : {KillGate::Side::before, KillGate::Side::after}) {
            SCOPED_TRACE("call " + std::to_string(point) +
                         (side == KillGate::Side::before ? " before" : " after"));
            const auto top = root.path() / ("kill-" + std::to_string(point) + "-" +
                                            (side == KillGate::Side::before ? "before" : "after"));
            const auto outcome = replaceOnce({point, side, true}, top);
            // Only the end is asked for, not a kill: after the last call there is no next one to
            // stop at, and the child may finish by itself.
            EXPECT_TRUE(outcome.ended);
            auto folder = core::files::OpenFolder::open(top);
            ASSERT_TRUE(folder.ok());
            // Must come before the content is read: a kill between the two moves can leave no
            // "backup" entry at all until this has run.
            ASSERT_TRUE(core::files::finishInterruptedReplace(*folder, "backup").ok());
            const auto found = testing_support::contentOf(top / "backup" / "ob");
            EXPECT_TRUE(found == "old" || found == "new") << "the target holds " << found;
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(top))
                names.push_back(entry.path().filename().string());
            // Directory order is not fixed, hence the sort. With the old content "incoming" must
            // still be waiting; with the new it has become "backup" and must be gone.
            std::sort(names.begin(), names.end());
            if (found == "old")
                EXPECT_EQ(names, (std::vector<std::string>{"backup", "incoming"}));
            else
                EXPECT_EQ(names, std::vector<std::string>{"backup"});
        }
}

TEST(KillPointSpread, EveryPointUpToTheCapElseAnEvenSpread) {
    struct Case {
        long count, most;
        std::vector<long> points;
    };
    // Above the cap the first and last points stay and the steps are even: 9 points with 3 allowed
    // step by (9 - 1) / (3 - 1) = 4 to 1, 5, 9, and 100 with 4 by 99 / 3 = 33. A single point
    // falls in the middle, 4 of 7.
    const Case cases[] = {
        {0, 5, {}},        {3, 5, {1, 2, 3}},          {5, 5, {1, 2, 3, 4, 5}},
        {9, 3, {1, 5, 9}}, {100, 4, {1, 34, 67, 100}}, {7, 1, {4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drill::KillPointDrill::spread(c.count, c.most), c.points)
            << c.count << " points, at most " << c.most;
}

} // namespace
