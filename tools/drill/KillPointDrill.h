#pragma once

#include "DrillCheck.h"
#include "DrillJournal.h"
#include "DrillPaths.h"
#include "KillGate.h"

#include <map>
#include <string>
#include <vector>

namespace drill {

// The crash drill at exact instants. It makes one world (an account of documents with damaged
// scans and a document of full-size scans, an earlier iCloud and Dropbox backup under another PIN),
// then for each kind of durable work (a backup into either cloud replacing one of another PIN or
// updating one of the same, a restore from either over the account, a PIN change, a save of a
// document of scans) counts the file-system-changing calls the
// work makes (KillGate) and kills a worker doing it at each of them in turn, before the call and
// just after it, every one from a copy of the world; after each kill DrillCheck holds the copy
// against what the worker confirmed. Each kind runs twice: on the clean world, and on the world a
// kill half way through the same work left, leftovers in place; the sign-in over those leftovers,
// which finishes or undoes the work, is killed at each of its calls as well ("<kind>/open"). With more points
// than asked for, a spread of them is taken.
class KillPointDrill final {
public:
    struct Options {
        DrillPaths paths; // the drill's folder
        std::string self; // this program, to start as the worker
        unsigned seed{1};
        int documents{6};
        int scanSide{800};
        // At most this many points of each kind and world are killed at (each on both sides).
        long maxPoints{150};
        std::vector<std::string> kinds; // empty: all
        // The work runs as on a file system that cannot exchange two entries in one rename.
        bool refuseExchange{false};
        bool verbose{false};
    };
    struct KindCounts {
        std::string kind;
        std::string world; // "clean" or "leftovers"
        long points{0};    // the calls the whole work made
        long sampled{0};   // the points killed at
        long kills{0};
        long finishedFirst{0}; // the work ended before the point came (it made fewer calls)
        long faults{0};
        std::map<std::string, long> byCall;
    };
    struct Counts {
        std::vector<KindCounts> kinds;
        long workerFailures{0};
        long faults{0};
        bool faultless() const { return workerFailures == 0 && faults == 0; }
    };

    // The kinds of work drilled, by name.
    static const std::vector<std::string>& kindNames();

    explicit KillPointDrill(Options options) : m_options(std::move(options)) {}

    Counts run();
    static void print(const Counts& counts, double seconds);
    // The points killed at among `count`: every one up to `most`, else `most` spread evenly (the
    // first and the last among them; the middle one alone when one is asked for).
    static std::vector<long> spread(long count, long most);

private:
    struct Life {
        KillGate::Outcome outcome;
        bool started{false};
    };
    // One worker on `root` doing `operations`, the gate armed before the one at `armAt` (none
    // when negative); its lines go into `journal`.
    // The worker signs in with `signInPin`, or the journal's PIN when it is empty.
    Life live(const DrillPaths& root, const std::vector<std::string>& operations, int armAt,
              KillGate::Target target, unsigned seed, DrillJournal& journal,
              const std::string& signInPin = {});
    bool makeWorld(DrillJournal& journal);
    // Drills the last of `operations` (those before it run first, unwatched) on copies of `world`.
    void drillKind(const std::string& kind, const std::vector<std::string>& operations,
                   const DrillPaths& world, const DrillJournal& journal, const std::string& worldName,
                   unsigned seed, Counts& counts, const std::string& signInPin = {});
    // A copy of `from` in `to` (anything there first removed).
    static bool copyWorld(const DrillPaths& from, const DrillPaths& to);

    Options m_options;
};

} // namespace drill
