#include "DrillCheck.h"

#include "BackupAudit.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/DropboxBackup.h"
#include "model/backup/ICloudBackup.h"
#include "model/documents/DFolder.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "model/store/DContext.h"
#include "model/store/PLeftovers.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"
#include "platform/core/Uuid.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"

#include <filesystem>
#include <set>

namespace drill {

namespace {

namespace files = core::files;
using model::DAccount;

model::PLeftovers leftoversOf(const files::Path& accountURL) {
    return model::PLeftovers(DAccount::storeURLWithAccountURL(accountURL),
                             DAccount::imageStoreURLWithAccountURL(accountURL),
                             accountURL / DAccount::kPasswordChangeDirectoryName);
}

// Files of the temporary pattern anywhere in the account, the backup's staging directory aside.
long temporaryFilesIn(const files::Path& accountURL) {
    long count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(accountURL, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == DAccount::kBackupStagingDirectoryName) {
            it.disable_recursion_pending();
            continue;
        }
        if (files::temporaryFileTarget(it->path().filename().string()))
            ++count;
    }
    return count;
}

long versionOf(const model::DDocument& document) {
    try {
        return std::stol(document.notes().value_or("0"));
    } catch (const std::exception&) {
        return -1;
    }
}

// The account found against what the journal owes when no restore landed: every confirmed save at
// least, no confirmed deletion undone, the folders in the confirmed or the begun order.
std::vector<std::string> mainContentProblems(const DrillJournal& journal, const DrillFindings& findings,
                                             const std::set<std::string>& present) {
    std::vector<std::string> problems;
    for (const auto& [name, owed] : journal.confirmedVersions()) {
        const auto found = findings.versions.find(name);
        if (found == findings.versions.end()) {
            if (!journal.pendingDeletions().contains(name))
                problems.push_back("confirmed document " + name + " is missing");
        } else if (found->second < owed) {
            problems.push_back(name + " has version " + std::to_string(found->second) + ", " +
                               std::to_string(owed) + " was confirmed");
        }
    }
    for (const auto& name : journal.confirmedDeletions())
        if (present.contains(name))
            problems.push_back("deleted document " + name + " is back");
    if (findings.order != journal.order() &&
        (!journal.pendingOrder() || findings.order != *journal.pendingOrder()))
        problems.push_back("the folder order is neither the confirmed one nor the one begun");
    return problems;
}

} // namespace

DrillFindings DrillCheck::run(const DrillJournal& journal) {
    DrillFindings findings;
    auto problem = [&findings](std::string text) { findings.problems.push_back(std::move(text)); };

    const auto domain = model::Domain::create(m_paths.documents());
    const auto accounts = domain->accounts();
    if (!accounts || accounts->empty()) {
        // A kill during the sign-up leaves no account; one was owed only once it was confirmed.
        findings.opened = !journal.signedUp();
        if (journal.signedUp())
            problem("the account is gone");
        return findings;
    }
    if (accounts->size() != 1) {
        problem("more than one account");
        return findings;
    }
    const auto account = accounts->front();
    const auto accountURL = account->accountURL();

    // What the kill left, before the open clears it.
    findings.leftoversBefore = static_cast<long>(leftoversOf(accountURL).find().size());
    std::vector<std::string> pins{journal.pin()};
    if (journal.pendingPin())
        pins.push_back(*journal.pendingPin());
    if (journal.pendingRestore())
        pins.push_back(journal.pendingRestore()->pin);
    for (const auto& pin : pins) {
        if (!DAccount::checkPassword(pin, accountURL).valueOr(false))
            continue;
        if (auto store = model::PStore::initOpenWithURL(DAccount::storeURLWithAccountURL(accountURL), pin);
            store && (*store)->loadWithError())
            findings.unnamedPicturesBefore =
                static_cast<long>(leftoversOf(accountURL).findUnnamedPictures(*(*store)->data()).size());
        break;
    }

    for (const auto& pin : pins) {
        core::Result<bool> signedIn = false;
        domain->queue()->sync([&] { signedIn = account->signInWithPassword(pin); });
        if (signedIn.ok() && *signedIn) {
            findings.opened = true;
            findings.pin = pin;
            break;
        }
        if (!signedIn.ok())
            problem("signing in with " + pin + ": " + signedIn.error().describe());
    }
    if (!findings.opened) {
        problem("the account opens with neither " + journal.pin() +
                " nor the PIN of a change or a restore begun");
        return findings;
    }

    // The content against what was confirmed.
    std::set<std::string> namedPictures;
    std::set<std::string> present;
    for (const auto& folder : account->user()->folders()) {
        findings.order.push_back(folder->name().value_or(""));
        for (const auto& document : folder->documents()) {
            const std::string name = document->name().value_or("");
            const long version = versionOf(*document);
            findings.versions[name] = version;
            present.insert(name);
            for (const auto& scan : document->scans())
                if (scan && scan->image() && scan->image()->ref())
                    namedPictures.insert(scan->image()->ref()->uid());
        }
    }
    std::vector<std::string> contentProblems = mainContentProblems(journal, findings, present);
    // A restore cut off may have landed: then the account is exactly what its backup held.
    if (!contentProblems.empty() && journal.pendingRestore() &&
        findings.versions == journal.pendingRestore()->versions &&
        findings.order == journal.pendingRestore()->order && findings.pin == journal.pendingRestore()->pin)
        contentProblems.clear();
    findings.lostSaves += static_cast<long>(contentProblems.size());
    for (auto& text : contentProblems)
        problem(std::move(text));

    // Pictures: every name has its file and every file its name.
    const auto imagesURL = DAccount::imageStoreURLWithAccountURL(accountURL);
    std::set<std::string> files;
    if (auto names = files::listNames(imagesURL); names)
        for (const auto& name : *names)
            if (core::isUuidString(name))
                files.insert(name);
    for (const auto& name : namedPictures)
        if (!files.contains(name)) {
            ++findings.missingPictures;
            problem("picture " + name + " is named but has no file");
        }
    for (const auto& name : files)
        if (!namedPictures.contains(name)) {
            ++findings.orphanedPictures;
            problem("picture file " + name + " is named by nothing");
        }
    // Every picture named and there decrypts with the PIN the account opened with: an empty or
    // damaged file would be a scan the user can no longer see. Those the worker damaged itself may
    // not (a restore gives them back empty when the backup had no copy of them).
    for (const auto& name : namedPictures)
        if (files.contains(name))
            if (const auto wrong = m_openings.problemWith(imagesURL / name, findings.pin)) {
                if (journal.damaged().contains(name)) {
                    ++findings.damagedPictures;
                    continue;
                }
                ++findings.unreadablePictures;
                problem("picture " + name + " " + *wrong);
            }

    // Nothing of an interrupted write stays.
    findings.leftoversAfter =
        static_cast<long>(leftoversOf(accountURL).find().size()) + temporaryFilesIn(accountURL);
    if (findings.leftoversAfter > 0)
        problem(std::to_string(findings.leftoversAfter) + " leftovers after the open");
    findings.backupStagingLeft = files::exists(accountURL / DAccount::kBackupStagingDirectoryName);

    domain->queue()->sync([&] { (void)account->signOutWithError(); });
    domain->queue()->drain();

    // So is an iCloud hand-over cut between its renames where the file system cannot swap two
    // entries: its earlier backup waits aside until the next backup or restore brings it back.
    if (auto container = files::OpenFolder::open(m_paths.iCloud()); container)
        if (auto finished = files::finishInterruptedReplace(*container, model::ICloudBackup::kFolderName);
            !finished)
            problem("iCloud: the interrupted hand-over cannot be finished: " + finished.error().describe());
    checkBackup(m_paths.iCloud() / model::ICloudBackup::kFolderName, journal.iCloudPins(),
                journal.iCloudKept(), journal.damaged(), "iCloud", findings);
    // A Dropbox backup killed while it swapped in its replacement is finished by the next backup
    // or restore before either reads the folder; the check sees the folder as they would.
    if (files::isDirectory(m_paths.dropbox())) {
        auto dropbox = services::dropbox::DropboxFileSystem::create(
            std::make_shared<services::dropbox::DropboxAccount>(m_paths.dropbox()));
        if (auto finished = model::DropboxBackup::finishInterruptedReplacement(dropbox); !finished)
            problem("Dropbox: the interrupted replacement cannot be finished: " +
                    finished.error().describe());
    }
    checkBackup(m_paths.dropbox() / model::DropboxBackup::kFolderName, journal.dropboxPins(),
                journal.dropboxKept(), journal.damaged(), "Dropbox", findings);
    return findings;
}

void DrillCheck::checkBackup(const std::filesystem::path& folder, const std::set<std::string>& pins,
                             bool kept, const std::set<std::string>& damaged, const char* name,
                             DrillFindings& findings) {
    // Before the first backup was confirmed there is none to keep: a first one cut off may leave
    // part of itself, which a restore then refuses.
    if (!kept)
        return;
    // Every scan's picture is there to restore and opens with the PIN.
    const auto look =
        lookAtBackup(folder, std::vector<std::string>(pins.begin(), pins.end()), &m_openings, damaged);
    if (look.present)
        ++findings.backupsChecked;
    findings.leftOutPictures += look.leftOut;
    std::vector<std::string> problems = look.problems;
    if (!look.present)
        problems = {"the backup is gone"};
    else if (!look.pin)
        problems = {"the backup opens with none of the PINs it may have"};
    if (problems.empty())
        return;
    ++findings.brokenBackups;
    for (const auto& problem : problems)
        findings.problems.push_back(std::string(name) + ": " + problem);
}

} // namespace drill
