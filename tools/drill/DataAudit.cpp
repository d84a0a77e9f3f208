/*
 * Audits a data directory as a whole: the account and its pictures, the installed templates, and
 * the backups in both clouds. The parts run one after another and append to the same Findings, so
 * a failure in one does not keep the next from running. Without PINs only the templates can be
 * checked. The audit is not purely a reader: it signs in to the account and finishes interrupted
 * backup replacements before it looks at the folders.
 */
#include "DataAudit.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/DropboxBackup.h"
#include "model/backup/ICloudBackup.h"
#include "model/documents/DFolder.h"
#include "model/documents/DImage.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "model/store/PLeftovers.h"
#include "platform/core/Files.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"
#include "templates/packages/TemplateArchive.h"

#include <map>

namespace drill {

namespace {

namespace files = core::files;

// The leading decimal digits of a name; 0 for none.
long leadingVersion(const std::string& name) {
    // "12" and "12b" both give 12, while "v3" gives 0 because its first character already ends the
    // loop.
    long value = 0;
    for (const char c : name) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Regular files below `directory`, by path relative to it, with their sizes.
std::map<std::string, std::uintmax_t> filesBelow(const std::filesystem::path& directory) {
    // An error ends the walk and leaves what was found so far; a directory that does not exist
    // gives an empty map. Neither is reported here, but shows as a difference when the caller
    // compares the map with an archive.
    std::map<std::string, std::uintmax_t> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(directory, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec))
            found[std::filesystem::relative(it->path(), directory).generic_string()] = it->file_size(ec);
    return found;
}

} // namespace

DataAudit::Findings DataAudit::run() const {
    Findings findings;
    if (!m_pins.empty())
        auditAccount(findings);
    // Needs no PIN, so it runs even when the account and backups are passed over.
    auditTemplates(findings);
    if (!m_pins.empty())
        auditBackups(findings);
    return findings;
}

void DataAudit::auditAccount(Findings& findings) const {
    auto problem = [&findings](std::string text) { findings.problems.push_back(std::move(text)); };
    const auto domain = model::Domain::create(m_data);
    const auto accounts = domain->accounts();
    if (!accounts || accounts->size() != 1) {
        problem("not exactly one account");
        return;
    }
    const auto account = accounts->front();
    // The password is checked before a sign-in is tried: a wrong PIN would count as a failed
    // attempt towards the self-destruction.
    for (const auto& pin : m_pins)
        if (model::DAccount::checkPassword(pin, account->accountURL()).valueOr(false)) {
            // The first PIN that matches wins. If none does, findings.pin stays empty, which is
            // what the test below relies on.
            findings.pin = pin;
            break;
        }
    // Joins the PINs for the message, as in "1234 or 5678".
    std::string tried;
    for (const auto& pin : m_pins)
        tried += (tried.empty() ? "" : " or ") + pin;
    if (findings.pin.empty()) {
        problem("the account opens with none of " + tried);
        return;
    }
    core::Result<bool> signedIn = false;
    // sync returns after the lambda has run, so capturing the local by reference is sound and its
    // value is set when it is tested below.
    domain->queue()->sync([&] { signedIn = account->signInWithPassword(findings.pin); });
    // Sign-in can fail in two ways: with an error, whose description is added to the message, or
    // with a plain false, which has none.
    if (!signedIn.ok() || !*signedIn) {
        problem("the account does not open with " + findings.pin +
                (signedIn.ok() ? std::string() : ": " + signedIn.error().describe()));
        return;
    }
    for (const auto& folder : account->user()->folders())
        for (const auto& document : folder->documents()) {
            ++findings.documents;
            for (const auto& scan : document->scans()) {
                // A scan without an image is no finding and is left out of the picture count.
                if (!scan || !scan->image())
                    continue;
                ++findings.pictures;
                bool opens = false;
                // Like sign-in and sign-out, opening a picture runs on the domain's queue. One
                // that fails is reported by its document's name, and the walk goes on.
                domain->queue()->sync([&] { opens = scan->image()->fullImageWithError().ok(); });
                if (!opens)
                    problem("a picture of " + document->name().value_or("a document") + " does not open");
            }
        }
    const auto accountURL = account->accountURL();
    const model::PLeftovers leftovers(model::DAccount::storeURLWithAccountURL(accountURL),
                                      model::DAccount::imageStoreURLWithAccountURL(accountURL),
                                      accountURL / model::DAccount::kPasswordChangeDirectoryName);
    // Looked for only after a successful sign-in, so what is found here has outlasted the opening
    // of the account.
    if (const auto left = leftovers.find(); !left.empty())
        problem(std::to_string(left.size()) + " leftovers of interrupted writes after the open");
    // The early returns above all come before a successful sign-in, so this is the one place that
    // has to sign out. The result is dropped, as the findings are complete by then.
    domain->queue()->sync([&] { (void)account->signOutWithError(); });
    domain->queue()->drain();
}

void DataAudit::auditBackups(Findings& findings) const {
    // Passes no set of damaged pictures, so a missing picture is a problem here even when the
    // backup's list excuses it. It passes no openings either, so the pictures are decrypted anew.
    // A folder without a store file adds no problem; the caller sees that in the returned look.
    auto look = [&findings, this](const std::filesystem::path& folder, const char* name) {
        auto found = lookAtBackup(folder, m_pins);
        if (found.present && !found.pin)
            findings.problems.push_back(std::string(name) + ": the backup opens with none of the PINs");
        for (const auto& text : found.problems)
            findings.problems.push_back(std::string(name) + ": " + text);
        return found;
    };
    // An empty path means that this cloud is not audited, and its findings keep their defaults.
    if (!m_iCloudFolder.empty()) {
        // An iCloud hand-over ended between its renames is finished by the next backup or restore.
        if (auto container = files::OpenFolder::open(m_iCloudFolder); container)
            if (auto finished = files::finishInterruptedReplace(*container, model::ICloudBackup::kFolderName);
                !finished)
                findings.problems.push_back("iCloud: the interrupted hand-over cannot be finished: " +
                                            finished.error().describe());
        // Has to come after the finishing step above, which may still put the backup folder in its
        // final place. If that step failed, the folder is looked at as it stands.
        findings.iCloud = look(m_iCloudFolder / model::ICloudBackup::kFolderName, "iCloud");
    }
    if (m_dropboxAppFolder.empty())
        return;
    // A Dropbox backup ended while it swapped in its replacement is finished by the next backup or
    // restore before either reads the folder; the audit sees the folder as they would.
    if (files::isDirectory(m_dropboxAppFolder)) {
        auto dropbox = services::dropbox::DropboxFileSystem::create(
            std::make_shared<services::dropbox::DropboxAccount>(m_dropboxAppFolder));
        if (auto finished = model::DropboxBackup::finishInterruptedReplacement(dropbox); !finished)
            findings.problems.push_back("Dropbox: the interrupted replacement cannot be finished: " +
                                        finished.error().describe());
    }
    findings.dropbox = look(m_dropboxAppFolder / model::DropboxBackup::kFolderName, "Dropbox");
}

void DataAudit::auditTemplates(Findings& findings) const {
    auto problem = [&findings](std::string text) { findings.problems.push_back(std::move(text)); };
    for (const auto& [root, idiom] : {std::pair{"Template", "iphone"}, std::pair{"Template~ipad", "ipad"}}) {
        const auto rootURL = m_data / root;
        // A root that cannot be listed, such as one never created, is passed over without a
        // problem.
        const auto names = files::listNames(rootURL);
        if (!names)
            continue;
        for (const auto& name : *names) {
            // Staging directories are counted apart from the problems, leaving the caller to judge
            // them. They have to be skipped before the version test, which is meant for installed
            // templates.
            if (name.starts_with(".install-")) {
                ++findings.templateStagingLeft;
                continue;
            }
            const auto versions = files::listNames(rootURL / name);
            // One entry is allowed, and its name must start with a number above zero: "3" passes,
            // while "0", "tmp" or two versions side by side do not.
            if (!versions || versions->size() != 1 || leadingVersion(versions->front()) == 0) {
                problem(std::string(root) + "/" + name + " is not one version directory");
                continue;
            }
            ++findings.templates;
            const auto& version = versions->front();
            // Version "3" of a template in "Template~ipad" is held against
            // dorvella/ios/ipad/2/template/<name>/3.zip below the host directory.
            const auto zip =
                m_host / "dorvella" / "ios" / idiom / "2" / "template" / name / (version + ".zip");
            const auto archive = templates::TemplateArchive::open(zip);
            if (!archive.ok()) {
                problem("no archive " + zip.string() + " to hold " + std::string(root) + "/" + name +
                        " against");
                continue;
            }
            std::map<std::string, std::uintmax_t> owed;
            // Directories are left out because filesBelow lists regular files only; otherwise the
            // two maps could not be equal.
            for (const auto& entry : archive->entries())
                if (!entry.directory)
                    owed[entry.path] = entry.size;
            // The walk starts above the version directory, so its paths begin with the version, as
            // in "3/a.png", and the archive's entries must do the same to match. Equality catches
            // missing files, extra files and differing sizes, but does not compare contents.
            if (filesBelow(rootURL / name) != owed)
                problem(std::string(root) + "/" + name + "/" + version + " is not its archive whole");
        }
    }
}

} // namespace drill
