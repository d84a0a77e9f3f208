/*
 * Kills a worker process at chosen file-system calls and checks that the world it leaves on disk
 * still holds what the journal says it owes. run() makes one world, and drillKind() copies it
 * afresh for each life of the worker: first a counting life without a kill, then two lives for
 * each sampled call, killed before it and after it. live() forks the worker, lets KillGate watch
 * it and feeds its report lines into the journal it was given, so each life needs its own copy of
 * the journal. The world and its journal belong together and must be copied as a pair. A second
 * round starts from a world already cut short half way.
 */
#include "KillPointDrill.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/Files.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace drill {

namespace {

// The world every kind starts from: documents, a document of full-size scans, both backups under
// the first PIN, then a scan damaged that the backups hold (they keep their copy), a new document
// whose scan is damaged (the next backups leave it out and list it), a PIN change and more saves,
// so that a backup has something new to take and a restore something to replace.
const std::vector<std::string> kWorldOperations{"fill", "scans",      "icloud", "dropbox", "damage",
                                                "edit", "damage-new", "pin",    "edit",    "add"};

// The work of each kind: the worker's operations, the last of which is drilled. A backup of the
// world is made under another PIN than the backup it replaces (the whole folder is replaced); one
// made again, once the first has its PIN, updates the backup in place and keeps the copies it holds
// of the scans damaged since.
struct KindOfWork {
    std::string name;
    std::vector<std::string> operations;
};
// No list may be empty: drillKind takes size() - 1 as the operation to arm at, and run takes
// operations.back(). For icloud-again the gate is armed at index 4, the second backup, and the
// four operations before it run ungated. The order here is the order of the drill when the options
// name no kinds.
const std::vector<KindOfWork> kKindsOfWork{
    {"icloud", {"icloud"}},
    {"icloud-again", {"icloud", "damage", "edit", "damage-new", "icloud"}},
    {"dropbox", {"dropbox"}},
    {"dropbox-again", {"dropbox", "damage", "edit", "damage-new", "dropbox"}},
    {"restore-icloud", {"restore-icloud"}},
    {"restore-dropbox", {"restore-dropbox"}},
    {"pin", {"pin"}},
    {"scans", {"scans"}},
};

std::vector<std::string> kindNamesOf(const std::vector<KindOfWork>& kinds) {
    std::vector<std::string> names;
    for (const auto& kind : kinds)
        names.push_back(kind.name);
    return names;
}

// The reference points into the constant table, so it stays valid. An unknown name can come from
// the options; the exception is not caught in run, and by then the world is made and earlier kinds
// may have been drilled.
const KindOfWork& kindOfWork(const std::string& name) {
    for (const auto& kind : kKindsOfWork)
        if (kind.name == name)
            return kind;
    throw std::invalid_argument("no kind of work " + name);
}

// Moves descriptors past the ones the worker is given, so that none of them is overwritten.
int highDescriptor(int fd) {
    // Takes the lowest free descriptor from 10 up, or gives -1 on failure; the old one is closed
    // either way. A pipe end that happened to be 3 or 4 would otherwise be overwritten by the dup2
    // calls in the child, or keep its close-on-exec flag if it was duplicated onto itself.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return moved;
}

// Takes the raw status of waitpid, not an exit code: 32512 (127 * 256) reads as "ended with status
// 127", and 9 as "died of signal 9".
std::string describeStatus(int status) {
    if (WIFEXITED(status))
        return "ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "died of signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

} // namespace

const std::vector<std::string>& KillPointDrill::kindNames() {
    static const std::vector<std::string> names = kindNamesOf(kKindsOfWork);
    return names;
}

// Picks at most `most` calls out of 1..count, ascending, with the first and the last among them
// when `most` is 2 or more. Points are 1-based because the gate takes 0 as "never kill".
std::vector<long> KillPointDrill::spread(long count, long most) {
    std::vector<long> points;
    if (count <= 0 || most <= 0)
        return points;
    if (count <= most) {
        for (long point = 1; point <= count; ++point)
            points.push_back(point);
        return points;
    }
    // One point has no even step, and the formula below would divide by zero; the middle is taken,
    // 5 for a count of 10.
    if (most == 1)
        return {(count + 1) / 2};
    for (long i = 0; i < most; ++i) {
        // Adding half the divisor rounds to the nearest call instead of down. For 100 calls and 5
        // points this gives 1, 26, 51, 75 and 100.
        const long point = 1 + (i * (count - 1) + (most - 1) / 2) / (most - 1);
        if (points.empty() || points.back() != point)
            points.push_back(point);
    }
    return points;
}

// Empties the destination first, so that nothing of the previous life mixes with the copy. A
// missing destination is no failure: check() may have moved the last one away.
bool KillPointDrill::copyWorld(const DrillPaths& from, const DrillPaths& to) {
    if (core::files::exists(to.root))
        if (!core::files::removeAll(to.root))
            return false;
    return core::files::copy(from.root, to.root).ok();
}

// Runs one worker from fork to death. When the pipe, the socket pair or the fork fails, `started`
// stays false and the outcome keeps its zero status, which would read as a clean exit; callers
// must look at `started` as well. Lines the worker reports change `journal` while it runs.
KillPointDrill::Life KillPointDrill::live(const DrillPaths& root, const std::vector<std::string>& operations,
                                          int armAt, KillGate::Target target, unsigned seed,
                                          DrillJournal& journal, const std::string& signInPin) {
    Life life;
    int pipeFds[2];
    int socketFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return life;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, socketFds) != 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return life;
    }
    const core::FileDescriptor reportRead(highDescriptor(pipeFds[0]));
    core::FileDescriptor reportWrite(highDescriptor(pipeFds[1]));
    const core::FileDescriptor gateDrill(highDescriptor(socketFds[0]));
    core::FileDescriptor gateWorker(highDescriptor(socketFds[1]));

    std::string list;
    for (const auto& operation : operations)
        list += (list.empty() ? "" : ",") + operation;
    const std::string rootText = root.root.string();
    // An explicit PIN wins over the journal's: a sign-in over leftovers must use the PIN found
    // there, while its journal still describes the work cut short.
    const std::string pin = signInPin.empty() ? journal.pin() : signInPin;
    const std::string seedText = std::to_string(seed);
    const std::string documents = std::to_string(m_options.documents);
    const std::string scanSide = std::to_string(m_options.scanSide);
    const std::string armText = std::to_string(armAt);
    // Bare pointers into strings that must live until execv, which is why the numbers and the path
    // are first turned into named locals.
    std::vector<const char*> arguments{
        m_options.self.c_str(), "--work",          rootText.c_str(), "--seed",         seedText.c_str(),
        "--documents",          documents.c_str(), "--scan-side",    scanSide.c_str(), "--ops",
        list.c_str(),           "--arm-at",        armText.c_str()};
    if (!pin.empty())
        arguments.insert(arguments.end(), {"--pin", pin.c_str()});
    if (const auto& backup = journal.iCloudBackup())
        arguments.insert(arguments.end(), {"--icloud-pin", backup->pin.c_str()});
    if (const auto& backup = journal.dropboxBackup())
        arguments.insert(arguments.end(), {"--dropbox-pin", backup->pin.c_str()});
    arguments.push_back(nullptr);

    // The argument list is complete before the fork, so the child merely places its two
    // descriptors and executes. The copies at 3 and 4 lose close-on-exec and survive; the other
    // ends close at exec. If exec fails, _exit leaves without flushing stdio buffers inherited
    // from the drill, and 127 reaches the callers as a worker failure.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(reportWrite.get(), 3);
        ::dup2(gateWorker.get(), 4);
        ::execv(m_options.self.c_str(), const_cast<char* const*>(arguments.data()));
        ::_exit(127);
    }
    if (child < 0)
        return life;
    life.started = true;
    // Only the worker holds the writing ends now: the pipe ends when it dies.
    reportWrite = core::FileDescriptor(-1);
    // A worker that dies without arming then closes the last end of the socket, so the gate reads
    // its end instead of waiting for a listener, and `armed` stays false.
    gateWorker = core::FileDescriptor(-1);

    // Text arrives in pieces that can split a line, so the tail is kept for the next piece:
    // "ab\ncd" hands over "ab" and keeps "cd". A line the kill cut before its newline never
    // reaches the journal.
    std::string partial;
    KillGate gate(gateDrill.get(), reportRead.get());
    life.outcome = gate.watch(child, target, [&](const std::string& text) {
        partial += text;
        for (std::size_t newline = 0; (newline = partial.find('\n')) != std::string::npos;) {
            const std::string line = partial.substr(0, newline);
            partial.erase(0, newline + 1);
            if (!journal.take(line))
                std::fprintf(stderr, "kill points: the worker said something unknown: %s\n", line.c_str());
            if (m_options.verbose)
                std::printf("    worker: %s\n", line.c_str());
        }
    });
    return life;
}

bool KillPointDrill::makeWorld(DrillJournal& journal) {
    const DrillPaths world{m_options.paths.root / "world"};
    (void)core::files::removeAll(world.root);
    // With -1 to arm at and a default target (point 0) no kill is asked for. The journal filled
    // here is the account that the later drills copy.
    const auto life = live(world, kWorldOperations, -1, {}, m_options.seed, journal);
    if (!life.started || !WIFEXITED(life.outcome.status) || WEXITSTATUS(life.outcome.status) != 0) {
        std::fprintf(stderr, "kill points: the world could not be made: the worker %s\n",
                     describeStatus(life.outcome.status).c_str());
        return false;
    }
    return true;
}

// Adds a row to counts.kinds only when it reaches its end; an early return leaves no row, and
// run() relies on that to tell whether the kind was drilled.
void KillPointDrill::drillKind(const std::string& kind, const std::vector<std::string>& operations,
                               const DrillPaths& world, const DrillJournal& journal,
                               const std::string& worldName, unsigned seed, Counts& counts,
                               const std::string& signInPin) {
    const int armAt = static_cast<int>(operations.size()) - 1;
    const DrillPaths run{m_options.paths.root / "run"};
    KindCounts kindCounts;
    kindCounts.kind = kind;
    kindCounts.world = worldName;
    // Counts one fault for a world, however many problems it has. It looks at the run folder, so
    // it must be called before the next copyWorld replaces that folder.
    auto check = [&](DrillJournal& owed, const std::string& where) {
        const auto findings = DrillCheck(run).run(owed);
        if (findings.faultless())
            return;
        ++kindCounts.faults;
        ++counts.faults;
        for (const auto& problem : findings.problems)
            std::fprintf(stderr, "kill points: %s %s, %s: %s\n", kind.c_str(), worldName.c_str(),
                         where.c_str(), problem.c_str());
        // The first few faulty worlds stay for a look.
        if (counts.faults <= 5) {
            // Numbered by the total over all kinds, so kept worlds do not overwrite each other
            // within a drill. Moving the folder away is harmless to the next life, which copies
            // the world anew.
            const auto kept = m_options.paths.root / ("fault-" + std::to_string(counts.faults));
            (void)core::files::removeAll(kept);
            if (core::files::move(run.root, kept))
                std::fprintf(stderr, "kill points: that world is kept in %s\n", kept.c_str());
        }
    };

    // The whole work once, counting its calls; it must succeed and leave a sound world.
    if (!copyWorld(world, run)) {
        ++counts.workerFailures;
        std::fprintf(stderr, "kill points: cannot copy the world to %s\n", run.root.c_str());
        return;
    }
    // Each life starts from the same account, so what one worker reported never counts as owed by
    // another.
    DrillJournal whole = journal;
    const auto counted = live(run, operations, armAt, {0, KillGate::Side::before, m_options.refuseExchange},
                              seed, whole, signInPin);
    // A gate that never armed would count 0 calls, and the kind would pass without a single kill;
    // that is a failure of the worker, not a result.
    if (!counted.started || !counted.outcome.armed || !WIFEXITED(counted.outcome.status) ||
        WEXITSTATUS(counted.outcome.status) != 0) {
        ++counts.workerFailures;
        std::fprintf(stderr, "kill points: %s %s: the whole work failed (the worker %s%s)\n", kind.c_str(),
                     worldName.c_str(), describeStatus(counted.outcome.status).c_str(),
                     counted.outcome.armed ? "" : ", the gate never armed");
        return;
    }
    check(whole, "the whole work");
    kindCounts.points = counted.outcome.counted;
    kindCounts.byCall = counted.outcome.byCall;

    const auto points = spread(kindCounts.points, m_options.maxPoints);
    kindCounts.sampled = static_cast<long>(points.size());
    // Each sampled call costs two lives, so 5 points mean up to 10 kills. The seed is the same as
    // in the counting life, to keep the calls as close as possible to those counted.
    for (const long point : points)
        for (const auto side : {KillGate::Side::before, KillGate::Side::after}) {
            const std::string where = std::string(side == KillGate::Side::before ? "before" : "after") +
                                      " call " + std::to_string(point) + " of " +
                                      std::to_string(kindCounts.points);
            if (!copyWorld(world, run)) {
                ++counts.workerFailures;
                return;
            }
            DrillJournal owed = journal;
            const auto life =
                live(run, operations, armAt, {point, side, m_options.refuseExchange}, seed, owed, signInPin);
            if (life.outcome.killed) {
                ++kindCounts.kills;
            } else if (life.started && WIFEXITED(life.outcome.status) &&
                       WEXITSTATUS(life.outcome.status) == 0) {
                // Finishing without a kill is no failure: the worker may make fewer calls this
                // time, or end after the last call before the same thread makes another. Its world
                // is checked all the same.
                ++kindCounts.finishedFirst;
            } else {
                ++counts.workerFailures;
                std::fprintf(stderr, "kill points: %s %s, %s: the worker %s\n", kind.c_str(),
                             worldName.c_str(), where.c_str(), describeStatus(life.outcome.status).c_str());
                // A worker that failed by itself is counted as such, and its world is not judged.
                continue;
            }
            if (m_options.verbose)
                std::printf("  %s %s, %s: %s\n", kind.c_str(), worldName.c_str(), where.c_str(),
                            life.outcome.killedAt.c_str());
            check(owed, where + " (" + life.outcome.killedAt + ")");
        }
    std::printf("kill points: %-20s %-9s %5ld calls, %4ld points, %5ld kills, %ld fault(s)\n", kind.c_str(),
                worldName.c_str(), kindCounts.points, kindCounts.sampled, kindCounts.kills,
                kindCounts.faults);
    std::fflush(stdout);
    counts.kinds.push_back(std::move(kindCounts));
}

KillPointDrill::Counts KillPointDrill::run() {
    Counts counts;
    core::RunLoop::main().bindToCurrentThread();
    DrillJournal journal;
    if (!makeWorld(journal)) {
        ++counts.workerFailures;
        return counts;
    }
    const DrillPaths world{m_options.paths.root / "world"};
    const DrillPaths leftovers{m_options.paths.root / "leftovers"};
    const DrillPaths look{m_options.paths.root / "run"};
    const auto& kinds = m_options.kinds.empty() ? kindNames() : m_options.kinds;
    unsigned seed = m_options.seed;
    for (const auto& kind : kinds) {
        ++seed;
        const auto& operations = kindOfWork(kind).operations;
        drillKind(kind, operations, world, journal, "clean", seed, counts);
        // No row for this kind means drillKind gave up, and 0 points means that the gate held
        // nothing; neither leaves a middle to cut at.
        if (counts.kinds.empty() || counts.kinds.back().kind != kind || counts.kinds.back().points == 0)
            continue;
        // The same work killed half way leaves its leftovers; the account as found is what the
        // next worker signs in to.
        ++seed;
        DrillJournal left = journal;
        if (!copyWorld(world, leftovers))
            continue;
        // Half of the points counted on the clean world: 9 give call 4. A single point would give
        // 0, which asks for no kill, hence the lower bound of 1.
        const auto cut = live(
            leftovers, operations, static_cast<int>(operations.size()) - 1,
            {std::max(1L, counts.kinds.back().points / 2), KillGate::Side::before, m_options.refuseExchange},
            seed, left);
        // The check runs on a copy, so that the leftovers stay as the kill left them for both
        // drills below.
        if (!cut.outcome.killed || !copyWorld(leftovers, look))
            continue;
        const auto findings = DrillCheck(look).run(left);
        for (const auto& problem : findings.problems)
            std::fprintf(stderr, "kill points: %s, the cut that leaves leftovers: %s\n", kind.c_str(),
                         problem.c_str());
        if (!findings.faultless()) {
            // This fault belongs to no row, so the total can exceed the sum of the rows.
            ++counts.faults;
            continue;
        }
        // Must be copied before settle() changes `left`: the repeated work starts from the account
        // as found, the sign-in drill from what was owed at the cut.
        const DrillJournal cutShort = left;
        left.settle(findings.pin, findings.versions, findings.order);
        // What came before the work is done: the work alone runs again over what it left.
        drillKind(kind, {operations.back()}, leftovers, left, "leftovers", seed, counts);
        // The sign-in that finds the leftovers finishes or undoes the work: it is killed at each of
        // its calls too, and owes what the work cut short owed.
        drillKind(kind + "/open", {"open"}, leftovers, cutShort, "leftovers", seed, counts, findings.pin);
    }
    return counts;
}

// The "killed" column shows the points sampled and "kills" the lives killed, up to two for each
// point; "ran out" counts lives that finished first.
void KillPointDrill::print(const Counts& counts, double seconds) {
    long kills = 0;
    std::printf("kill-point drill in %.0f s\n", seconds);
    std::printf("  %-20s %-9s %6s %6s %6s %9s %6s  calls\n", "work", "world", "points", "killed", "kills",
                "ran out", "faults");
    for (const auto& kind : counts.kinds) {
        std::string calls;
        for (const auto& [name, count] : kind.byCall)
            calls += (calls.empty() ? "" : " ") + name + " " + std::to_string(count);
        std::printf("  %-20s %-9s %6ld %6ld %6ld %9ld %6ld  %s\n", kind.kind.c_str(), kind.world.c_str(),
                    kind.points, kind.sampled, kind.kills, kind.finishedFirst, kind.faults, calls.c_str());
        kills += kind.kills;
    }
    std::printf("  kills %ld, worker failures %ld, faults %ld\n", kills, counts.workerFailures,
                counts.faults);
    std::printf("%s\n", counts.faultless() ? "no fault" : "FAULTS FOUND");
}

} // namespace drill
