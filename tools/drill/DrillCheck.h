#pragma once

#include "BackupAudit.h"
#include "DrillJournal.h"
#include "DrillPaths.h"

#include <map>
#include <string>
#include <vector>

namespace drill {

// What one look at the account after a kill found.
struct DrillFindings {
    bool opened{false};
    // Before the open: temporary files and the password change's directory, and pictures that
    // the store on disk does not name (what the open is to clear).
    long leftoversBefore{0};
    long unnamedPicturesBefore{0};
    // After the open: each of these is a fault.
    long lostSaves{0};
    long orphanedPictures{0};
    long missingPictures{0};
    // Picture files named by the account that are empty or do not decrypt with its PIN.
    long unreadablePictures{0};
    long leftoversAfter{0};
    long brokenBackups{0};
    long backupsChecked{0};
    // Not faults: pictures the worker damaged that do not open in the account, and pictures kept
    // backups left out, each listed and damaged in the account.
    long damagedPictures{0};
    long leftOutPictures{0};
    // An interrupted backup's staging directory ("Temp"): cleared by the next backup, not the open.
    bool backupStagingLeft{false};
    std::vector<std::string> problems;

    // The account as found, for the journal to start from.
    std::string pin;
    std::map<std::string, long> versions;
    std::vector<std::string> order;

    bool faultless() const {
        return opened && lostSaves == 0 && orphanedPictures == 0 && missingPictures == 0 &&
               unreadablePictures == 0 && leftoversAfter == 0 && brokenBackups == 0;
    }
};

// Opens the account of a drill as the program would (which finishes or undoes what a kill cut off)
// and holds it against what the journal says is owed: every picture the account names decrypts
// with its PIN, but those the worker damaged; then looks at both backups, every picture of each kept
// one decrypting, but those its list left out that the worker damaged. Runs in the
// drill's own process, with the worker dead. Pictures found opening are remembered across runs
// (by inode, size and change times), so each check decrypts only what changed since the last.
class DrillCheck final {
public:
    explicit DrillCheck(DrillPaths paths) : m_paths(std::move(paths)) {}

    DrillFindings run(const DrillJournal& journal);

private:
    void checkBackup(const std::filesystem::path& folder, const std::set<std::string>& pins, bool kept,
                     const std::set<std::string>& damaged, const char* name, DrillFindings& findings);

    DrillPaths m_paths;
    PictureOpenings m_openings;
};

} // namespace drill
