#pragma once

#include "DrillCheck.h"
#include "DrillJournal.h"
#include "DrillPaths.h"

#include <random>
#include <string>

namespace drill {

// The crash drill: starts the worker, kills it with SIGKILL at a random instant, opens the account
// and checks it against the journal, again and again. Counts what it saw.
class DrillRunner final {
public:
    struct Options {
        DrillPaths paths;
        std::string self; // this program, to start as the worker
        long kills{30};
        unsigned seed{1};
        int documents{20};
        int scanSide{0};   // full-size scans of this longer side now and then; 0: none
        int windowMs{400}; // how long after the worker is ready it may be killed
        bool verbose{false};
    };
    struct Counts {
        long kills{0};
        long killsBeforeReady{0};
        long killsThatLeftLeftovers{0};
        long leftoversRemoved{0};
        long unnamedPicturesRemoved{0};
        long confirmedSaves{0};
        long confirmedPasswordChanges{0};
        long confirmedBackups{0};
        long confirmedRestores{0};
        long cancelledPasswordChanges{0};
        long backupsChecked{0};
        long damagedScans{0};
        long damagedPicturesSeen{0};
        long leftOutPicturesSeen{0};
        long backupStagingLeft{0};
        long workerFailures{0};
        long unopenable{0};
        long lostSaves{0};
        long orphanedPictures{0};
        long missingPictures{0};
        long unreadablePictures{0};
        long leftoversAfterOpen{0};
        long brokenBackups{0};

        bool faultless() const {
            return workerFailures == 0 && unopenable == 0 && lostSaves == 0 && orphanedPictures == 0 &&
                   missingPictures == 0 && unreadablePictures == 0 && leftoversAfterOpen == 0 &&
                   brokenBackups == 0;
        }
    };

    explicit DrillRunner(Options options);

    // Runs every kill, printing a line per hundred; the counts at the end. Stops at the first
    // fault so its state stays on disk to look at.
    Counts run();
    static void print(const Counts& counts, double seconds);

private:
    // One worker life: started, killed (or dead by itself), its lines taken. False when it died on
    // its own.
    bool killOnce(Counts& counts);
    void take(const std::string& lines);

    Options m_options;
    std::mt19937 m_random;
    DrillJournal m_journal;
    std::string m_partialLine;
};

} // namespace drill
