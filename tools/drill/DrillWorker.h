#pragma once

#include "DrillPaths.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace gfx {
class Image;
}

namespace model {
class DAccount;
class DDocument;
class Domain;
} // namespace model

namespace drill {

class BackupWatcher;

// The process the drill kills: signs up (or in with the PIN it is given), fills the account with
// documents that carry a scan, then saves, deletes, reorders folders, changes the PIN (now and then
// stopping the change half way), backs up into both clouds, restores from them, saves documents
// with many full-size scans and damages a scan's file now and then (a new document's, which no
// backup holds yet, or any one's), in a random mix until it is killed. It works as the program does, through
// the account's public operations and the main loop, and tells the drill each step on a descriptor:
// "<what>-begin" before, "<what>" once the operation has answered success.
class DrillWorker final {
public:
    struct Options {
        DrillPaths paths;
        std::string pin; // empty: sign up
        unsigned seed{1};
        int documents{200}; // how many the account is filled with
        // The longer side of the full-size scans of the many-scans documents, in pixels; 0: none.
        int scanSide{0};
        // The PIN each cloud's backup is sealed with, when its content is known: it may be restored.
        std::string iCloudPin;
        std::string dropboxPin;
        int reportFd{1};
        // When given, the worker does these operations in order (each named as operationNames()
        // lists them) and ends with status 0, instead of a random mix until killed. Before the one
        // at `armAt`, with everything earlier settled, it arms the kill gate on `gateFd`.
        std::vector<std::string> operations;
        int armAt{-1};
        int gateFd{-1};
    };

    // The operations a worker can be given by name: "open" (first only: the sign-in, otherwise
    // made before the operations), "fill" (documents until the account holds
    // `documents`), "add", "edit", "delete", "order", "damage" (any scan), "damage-new" (a new
    // document whose scan is then damaged: no backup holds it), "scans" (a document of several
    // full-size scans), "pin" (a whole PIN change), "icloud", "dropbox" (backups),
    // "restore-icloud", "restore-dropbox".
    static const std::vector<std::string>& operationNames();

    explicit DrillWorker(Options options);
    ~DrillWorker();
    DrillWorker(const DrillWorker&) = delete;
    DrillWorker& operator=(const DrillWorker&) = delete;

    // Runs until killed; returns a non-zero status (with a message on standard error) only when an
    // operation fails or never answers.
    int run();

private:
    bool setUp();
    int runOperations();
    bool perform(const std::string& operation);
    // Runs the main loop and the account's queue until neither has anything left to do.
    void settle();
    bool signUpOrIn();
    bool step();
    bool addDocument();
    bool addScannedDocument();
    bool saveNew(const std::shared_ptr<model::DDocument>& document, const std::string& name);
    bool editDocument();
    bool deleteDocument();
    bool reorderFolders();
    // Damages the file of the document's first scan in the account, as a failing disk would.
    bool damageScan(const std::shared_ptr<model::DDocument>& document);
    bool damageAnyScan();
    bool changePin(bool mayStop = true);
    bool backUp(bool iCloud);
    bool restore(bool iCloud);
    std::vector<std::shared_ptr<model::DDocument>> allDocuments() const;
    void report(const std::string& line) const;
    // Runs the main loop until the flag is set; false (with a message) after the time limit.
    bool waitFor(const bool& done, const std::string& what, double seconds = 60) const;
    std::shared_ptr<const gfx::Image> picture();
    // A photograph-like picture `side` pixels on its longer side: blocks of random colour, so its
    // JPEG is of a camera picture's size.
    std::shared_ptr<const gfx::Image> fullSizePicture(int side);

    Options m_options;
    std::mt19937 m_random;
    std::shared_ptr<model::Domain> m_domain;
    std::shared_ptr<model::DAccount> m_account;
    std::shared_ptr<BackupWatcher> m_backups;
    long m_nextDocument{1};
    // The PIN in force, and what each cloud's backup is sealed with (empty: not to be restored).
    std::string m_pin;
    std::string m_iCloudPin;
    std::string m_dropboxPin;
};

} // namespace drill
