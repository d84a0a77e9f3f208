#include "DrillWorker.h"

#include "BackupWatcher.h"
#include "KillGate.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DNotes.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "model/store/PImageStore.h"
#include "platform/core/Files.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/Reachability.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace drill {

namespace {

// Joins the folder names in their present order, for example "Семья,Машина". This is the form in
// which an order is reported, so the same list gives the same text in the begin line and the end
// line.
std::string joined(const std::vector<std::shared_ptr<model::DFolder>>& folders) {
    std::string text;
    for (const auto& folder : folders) {
        if (!text.empty())
            text += ',';
        text += folder->name().value_or("");
    }
    return text;
}

// A document's notes hold its version as a decimal number. Unset notes count as 0, and so does
// text that std::stol rejects by throwing, so the next edit of such a document writes version 1.
long versionOf(const model::DDocument& document) {
    try {
        return std::stol(document.notes().value_or("0"));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

// The later initialisers read m_options rather than the moved-from parameter. This works because
// m_options is declared first in the class and so is initialised first; keep it there.
DrillWorker::DrillWorker(Options options)
    : m_options(std::move(options)), m_random(m_options.seed), m_pin(m_options.pin),
      m_iCloudPin(m_options.iCloudPin), m_dropboxPin(m_options.dropboxPin) {}

DrillWorker::~DrillWorker() = default;

void DrillWorker::report(const std::string& line) const {
    // One write per line: a line is in the pipe whole or not at all when the kill comes.
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        // The loop only matters for a short write, after which it goes on from the first unsent
        // byte. On an error the rest of the line is dropped and the caller is not told.
        const ssize_t n = ::write(m_options.reportFd, text.data() + written, text.size() - written);
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

// The flag is taken by reference because a completion callback changes it while the loop is being
// turned. A flag that is already set returns true without running a turn. The limit is checked
// between turns, so one long turn can overrun it, and the steady clock keeps changes of the wall
// clock from moving the deadline.
bool DrillWorker::waitFor(const bool& done, const std::string& what, double seconds) const {
    auto& loop = core::RunLoop::main();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "drill worker: %s never answered\n", what.c_str());
            return false;
        }
        // With nothing to run, the thread sleeps for a millisecond instead of spinning while other
        // threads work.
        if (!loop.runTurn())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Gives a tiny picture of one random colour, cheap enough for frequent saves. The braces make the
// three channels draw from the generator left to right, so a seed gives the same colours again.
std::shared_ptr<const gfx::Image> DrillWorker::picture() {
    std::uniform_real_distribution<double> channel(0, 1);
    return gfx::Image::solid(gfx::Color{channel(m_random), channel(m_random), channel(m_random), 1.0},
                             gfx::Size{24, 16});
}

// The width is three quarters of the height: a side of 3000 gives 2250 by 3000 pixels. The pixels
// are written straight into the cairo surface, which is why the flush must come before and the
// mark-dirty after.
std::shared_ptr<const gfx::Image> DrillWorker::fullSizePicture(int side) {
    const int width = side * 3 / 4;
    const int height = side;
    auto image = gfx::Image::create(width, height);
    cairo_surface_flush(image->surface());
    auto* pixels = cairo_image_surface_get_data(image->surface());
    const int stride = cairo_image_surface_get_stride(image->surface());
    constexpr int kBlock = 4;
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    // One colour per block across the width, rounded up so a partial last block has one too: 2250
    // pixels need 563 entries, and x = 2249 reads entry 562.
    std::vector<std::uint32_t> row((width + kBlock - 1) / kBlock);
    for (int y = 0; y < height; ++y) {
        // New colours are drawn on every fourth line and reused for the three below it, which
        // makes the blocks square. The top byte 0xFF keeps each pixel opaque.
        if (y % kBlock == 0)
            for (auto& block : row)
                block = 0xFF000000u | colour(m_random);
        // The stride is in bytes and may be larger than the width needs, so each line is found
        // through it. The cast widens the product before it can overflow an int.
        auto* line = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            line[x] = row[x / kBlock];
    }
    // Tells cairo that the pixels were changed behind its back, so it does not go on using
    // anything it cached.
    cairo_surface_mark_dirty(image->surface());
    return image;
}

// The order matters: the main loop is bound to this thread first, and the domain is created last,
// when its directories exist and the shared reachability, iCloud and Dropbox objects have been
// replaced by local ones.
bool DrillWorker::setUp() {
    core::RunLoop::main().bindToCurrentThread();
    for (const auto& directory :
         {m_options.paths.documents(), m_options.paths.iCloud(), m_options.paths.dropbox()})
        if (!core::files::createDirectories(directory)) {
            std::fprintf(stderr, "drill worker: cannot make %s\n", directory.c_str());
            return false;
        }
    services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
    services::CloudContainer::shared().setFolder(m_options.paths.iCloud());
    services::CloudContainer::shared().startTransfers(1e8, 50.0);
    services::dropbox::DropboxFileSystem::setShared(services::dropbox::DropboxFileSystem::create(
        std::make_shared<services::dropbox::DropboxAccount>(m_options.paths.dropbox())));
    m_domain = model::Domain::create(m_options.paths.documents());
    return true;
}

// Without a PIN this creates the account and its folders; with one it opens the single account
// already there. Both ways end with m_account set and the backup watcher attached, which the later
// operations rely on.
bool DrillWorker::signUpOrIn() {
    if (m_options.pin.empty()) {
        bool done = false;
        bool ok = false;
        m_domain->signUpWithPassword(model::PPassword::pinPassword("1000"),
                                     [&](std::optional<bool> result, std::optional<core::Error>) {
                                         ok = result.value_or(false);
                                         done = true;
                                     });
        if (!waitFor(done, "sign-up") || !ok)
            return false;
        m_account = m_domain->signedInAccount();
        m_pin = "1000";
        // Reported before the folders are saved: from here on the account exists and opens with
        // this PIN, even if the kill comes during the folder save below.
        report("signup 1000");
        // Three folders to reorder.
        auto folders = m_account->user()->folders();
        for (const char* name : {"Семья", "Машина"}) {
            auto folder = std::make_shared<model::DFolder>();
            folder->setName(std::string(name));
            folders.push_back(folder);
        }
        m_account->user()->setFolders(folders);
        bool saved = false;
        // The flag is still true from the sign-up. Without this reset, waitFor() would return at
        // once and the result would be read before the save had answered.
        done = false;
        report("order-begin " + joined(folders));
        m_account->user()->saveWithCompletion([&](bool result, std::optional<core::Error>) {
            saved = result;
            done = true;
        });
        if (!waitFor(done, "the first folders") || !saved)
            return false;
        report("order " + joined(folders));
    } else {
        // No account list, an empty one or several accounts all end the life here, since there
        // would be no telling which account the given PIN belongs to.
        const auto accounts = m_domain->accounts();
        if (!accounts || accounts->size() != 1) {
            std::fprintf(stderr, "drill worker: not exactly one account\n");
            return false;
        }
        m_account = accounts->front();
        bool done = false;
        bool ok = false;
        m_account->signInWithPassword(m_options.pin, [&](bool result, std::optional<core::Error> error) {
            ok = result;
            done = true;
            if (error)
                std::fprintf(stderr, "drill worker: %s\n", error->describe().c_str());
        });
        if (!waitFor(done, "sign-in") || !ok) {
            std::fprintf(stderr, "drill worker: the account does not open with %s\n", m_options.pin.c_str());
            return false;
        }
    }
    m_backups = std::make_shared<BackupWatcher>();
    m_account->setBackupDelegate(m_backups);
    return true;
}

// Collects the documents folder by folder from the account's present state. Callers ask again each
// time instead of keeping the list, as additions, deletions and restores change it.
std::vector<std::shared_ptr<model::DDocument>> DrillWorker::allDocuments() const {
    std::vector<std::shared_ptr<model::DDocument>> documents;
    for (const auto& folder : m_account->user()->folders())
        for (const auto& document : folder->documents())
            documents.push_back(document);
    return documents;
}

// Puts the document into a random folder and saves that folder; the modulo needs at least one
// folder to exist. The notes start at "1", matching the reported version, so the first edit writes
// 2.
bool DrillWorker::saveNew(const std::shared_ptr<model::DDocument>& document, const std::string& name) {
    const auto folders = m_account->user()->folders();
    const auto folder = folders[m_random() % folders.size()];
    document->setName(name);
    document->setNotes(std::string("1"));
    folder->addDocuments({document});
    // Sent before the save starts, so a begin line without its end line means the kill came while
    // the outcome was still open.
    report("save-begin " + name + " 1");
    bool done = false;
    bool saved = false;
    folder->saveWithCompletion([&](bool result, std::optional<core::Error>) {
        saved = result;
        done = true;
    });
    // Ten minutes instead of the usual one, because the document may carry up to ten full-size
    // scans.
    if (!waitFor(done, "a new document", 600) || !saved)
        return false;
    report("save " + name + " 1");
    return true;
}

// The counter starts at 1 in each process, so names stay unique only if each life gets its own
// seed: seed 7 gives doc-7-1, then doc-7-2. The number is used up even when the save fails. About
// one new document in twelve goes on to damageScan(); for the others the short circuit returns
// true straight away.
bool DrillWorker::addDocument() {
    auto document = std::make_shared<model::DNotes>();
    document->setScans({model::DScan::initWithImage(picture())});
    // Never a name used before, not even by an earlier life: a deleted document stays deleted.
    if (!saveNew(document, "doc-" + std::to_string(m_options.seed) + "-" + std::to_string(m_nextDocument++)))
        return false;
    // Now and then its scan is damaged at once: no backup holds it, so backups leave it out and
    // list it.
    return m_random() % 12 != 0 || damageScan(document);
}

// Having nothing to damage counts as success, whether the scan, its picture, the stored reference
// or the file's bytes are missing, so the run goes on. Only a failed write returns false.
bool DrillWorker::damageScan(const std::shared_ptr<model::DDocument>& document) {
    if (document->scans().empty() || !document->scans().front()->image() ||
        !document->scans().front()->image()->ref())
        return true;
    const std::string uid = document->scans().front()->image()->ref()->uid();
    const auto file = m_account->accountURL() / model::DAccount::kImagesDirectoryName / uid;
    auto bytes = core::files::readRegularFile(file, model::PImageStore::kFileLimit);
    if (!bytes || bytes->empty())
        return true;
    // Said before the file changes: from now on it may not open.
    report("damage " + uid);
    // Inverts up to 16 bytes from the middle of the file, so each byte touched is sure to differ
    // from before. A file of 1000 bytes changes at 500 to 515, one of 10 bytes only at 5 to 9.
    const std::size_t middle = bytes->size() / 2;
    for (std::size_t i = middle; i < middle + 16 && i < bytes->size(); ++i)
        (*bytes)[i] = static_cast<std::uint8_t>(~(*bytes)[i]);
    if (auto written = core::files::writeFileAtomically(file, *bytes); !written) {
        std::fprintf(stderr, "drill worker: cannot damage %s: %s\n", uid.c_str(),
                     written.error().describe().c_str());
        return false;
    }
    return true;
}

bool DrillWorker::damageAnyScan() {
    const auto documents = allDocuments();
    if (documents.empty())
        return addDocument();
    return damageScan(documents[m_random() % documents.size()]);
}

// Saves a document of 4 to 10 large scans, so that a kill can land among many picture files. The
// "scans-" prefix keeps its name apart from the "doc-" names, which use the same counter. With no
// scan size set, it adds an ordinary document instead.
bool DrillWorker::addScannedDocument() {
    if (m_options.scanSide <= 0)
        return addDocument();
    auto document = std::make_shared<model::DNotes>();
    std::vector<std::shared_ptr<model::DScan>> scans;
    const int count = 4 + static_cast<int>(m_random() % 7);
    for (int i = 0; i < count; ++i)
        scans.push_back(model::DScan::initWithImage(fullSizePicture(m_options.scanSide)));
    document->setScans(scans);
    return saveNew(document,
                   "scans-" + std::to_string(m_options.seed) + "-" + std::to_string(m_nextDocument++));
}

// Raises the version in a random document's notes by one, from "4" to "5" for example, and saves
// that document alone. The name is read without a check, so each document in the account must have
// one, as saveNew() ensures.
bool DrillWorker::editDocument() {
    const auto documents = allDocuments();
    if (documents.empty())
        return addDocument();
    const auto document = documents[m_random() % documents.size()];
    const long version = versionOf(*document) + 1;
    document->setNotes(std::to_string(version));
    // Now and then a new scan: the old one and its picture go with this save.
    if (m_random() % 4 == 0)
        document->setScans({model::DScan::initWithImage(picture())});
    // Built once, so the begin line and the end line name the same document and version.
    const std::string line = *document->name() + " " + std::to_string(version);
    report("save-begin " + line);
    bool done = false;
    bool saved = false;
    document->saveWithCompletion([&](bool result, std::optional<core::Error>) {
        saved = result;
        done = true;
    });
    if (!waitFor(done, "a document save") || !saved)
        return false;
    report("save " + line);
    return true;
}

// Takes a random document from the first folder that holds any, not from a random folder. When all
// folders are empty it adds a document instead, so the step still does some work.
bool DrillWorker::deleteDocument() {
    for (const auto& folder : m_account->user()->folders()) {
        if (folder->documents().empty())
            continue;
        const auto document = folder->documents()[m_random() % folder->documents().size()];
        const std::string name = document->name().value_or("");
        folder->deleteDocuments({document});
        // The document has so far left only the folder in memory; the save that follows makes the
        // deletion last, so the begin line still precedes it.
        report("delete-begin " + name);
        bool done = false;
        bool saved = false;
        folder->saveWithCompletion([&](bool result, std::optional<core::Error>) {
            saved = result;
            done = true;
        });
        if (!waitFor(done, "a deletion") || !saved)
            return false;
        report("delete " + name);
        return true;
    }
    return addDocument();
}

// The shuffle may give the order that was there before; it is saved and reported all the same. The
// local list serves both report lines.
bool DrillWorker::reorderFolders() {
    auto folders = m_account->user()->folders();
    std::shuffle(folders.begin(), folders.end(), m_random);
    m_account->user()->setFolders(folders);
    report("order-begin " + joined(folders));
    bool done = false;
    bool saved = false;
    m_account->user()->saveWithCompletion([&](bool result, std::optional<core::Error>) {
        saved = result;
        done = true;
    });
    if (!waitFor(done, "a folder reorder") || !saved)
        return false;
    report("order " + joined(folders));
    return true;
}

// Picks a PIN from 1000 to 9999, so it always has four digits. There are three outcomes: changed,
// cancelled on request, which also counts as success and leaves m_pin alone, and failed, which
// ends the life.
bool DrillWorker::changePin(bool mayStop) {
    const std::string pin = std::to_string(1000 + m_random() % 9000);
    // One change in three is stopped part way through its pictures, as the cancel button does.
    std::optional<std::size_t> stopAt;
    if (mayStop && m_random() % 3 == 0)
        stopAt = m_random() % 64;
    report("password-begin " + pin);
    bool done = false;
    std::optional<bool> changed;
    std::optional<core::Error> failure;
    // The modulo brings the chosen stopping point within the number of pictures: 40 with 25
    // pictures stops from index 15 on. Comparing with >= repeats the request at later indexes too.
    auto progress = [stopAt](std::size_t index, std::size_t count, double, bool& stop) {
        if (stopAt && index >= *stopAt % count)
            stop = true;
    };
    m_account->changePassword(model::PPassword::pinPassword(pin), progress,
                              [&](std::optional<bool> result, std::optional<core::Error> error) {
                                  changed = result;
                                  failure = std::move(error);
                                  done = true;
                              });
    if (!waitFor(done, "a PIN change", 600))
        return false;
    // A cancelled change arrives as no result plus a user-cancelled error, so it must be told
    // apart before the check below, which treats a missing result as a failure.
    if (!changed && failure && failure->isUserCancelled()) {
        report("password-cancelled");
        return true;
    }
    if (!changed.value_or(false)) {
        std::fprintf(stderr, "drill worker: the PIN change failed: %s\n",
                     failure ? failure->describe().c_str() : "no error");
        return false;
    }
    // Set only after success, because backUp() copies m_pin as the PIN that the backup is sealed
    // with.
    m_pin = pin;
    report("password " + pin);
    return true;
}

// Clears the watcher first, so that an earlier backup's completion is not taken for this one's.
// After success the PIN in force is remembered for that cloud, since a later PIN change does not
// alter the one restore() needs.
bool DrillWorker::backUp(bool iCloud) {
    m_backups->reset();
    report(iCloud ? "icloud-begin" : "dropbox-begin");
    if (iCloud)
        m_account->backupIntoICloud();
    else
        m_account->backupIntoDropbox();
    // Must stay a reference: waitFor() watches its done flag, and a copy would never change.
    const auto& completion = iCloud ? m_backups->iCloud() : m_backups->dropbox();
    if (!waitFor(completion.done, iCloud ? "an iCloud backup" : "a Dropbox backup"))
        return false;
    if (!completion.succeeded) {
        std::fprintf(stderr, "drill worker: backup failed: %s\n", completion.error.c_str());
        return false;
    }
    (iCloud ? m_iCloudPin : m_dropboxPin) = m_pin;
    report(iCloud ? "icloud" : "dropbox");
    return true;
}

// Works in two stages, the download and then the sync into the account, using the PIN from the
// time of the backup. If that was 1000 and the PIN is now 5555, the restore uses 1000 and m_pin
// goes back to 1000. With no PIN known for that cloud, it edits a document instead.
bool DrillWorker::restore(bool iCloud) {
    const std::string pin = iCloud ? m_iCloudPin : m_dropboxPin;
    if (pin.empty())
        return editDocument();
    const std::string cloud = iCloud ? "icloud" : "dropbox";
    report("restore-begin " + cloud);
    bool done = false;
    bool downloaded = false;
    // Both clouds' downloads answer through this one callback. A missing header counts as failure
    // even when no error comes with it.
    auto answered = [&](std::optional<model::PAccount> header, std::optional<core::Error> error) {
        downloaded = header.has_value();
        if (error)
            std::fprintf(stderr, "drill worker: %s download: %s\n", cloud.c_str(), error->describe().c_str());
        done = true;
    };
    if (iCloud)
        m_domain->downloadICloudBackupWithProgress(nullptr, answered);
    else
        m_domain->downloadDropboxBackupWithProgress(nullptr, answered);
    if (!waitFor(done, "a backup download", 600) || !downloaded)
        return false;
    // The same flag serves the second stage, so it has to be cleared before the sync starts.
    done = false;
    bool restored = false;
    m_domain->syncInWithPassword(pin, [&](bool result, std::optional<core::Error> error) {
        restored = result;
        if (error)
            std::fprintf(stderr, "drill worker: %s restore: %s\n", cloud.c_str(), error->describe().c_str());
        done = true;
    });
    if (!waitFor(done, "a restore", 600) || !restored)
        return false;
    // The account is sealed with the backup's PIN now.
    m_pin = pin;
    report("restore " + cloud);
    return true;
}

// Fills the account first: below the wanted number of documents, each step adds one, also after a
// deletion has brought it under. Only then does the random mix begin.
bool DrillWorker::step() {
    const auto count = static_cast<int>(allDocuments().size());
    if (count < m_options.documents)
        return addDocument();
    // The limits are cumulative, so each share is the difference from the one before: 48 in 100
    // edit, 2 damage, 8 add, 6 delete, 7 reorder, 8 change the PIN, 8 back up, 5 restore and 8 add
    // scans. Within backups, 79 to 82 go to iCloud and 83 to 86 to Dropbox; within restores, 87 to
    // 89 and 90 to 91. Changing one limit shifts the share of its neighbour too.
    const unsigned roll = m_random() % 100;
    if (roll < 48)
        return editDocument();
    if (roll < 50)
        return damageAnyScan();
    if (roll < 58)
        return addDocument();
    if (roll < 64)
        return deleteDocument();
    if (roll < 71)
        return reorderFolders();
    if (roll < 79)
        return changePin();
    if (roll < 87)
        return backUp(roll < 83);
    if (roll < 92)
        return restore(roll < 90);
    return addScannedDocument();
}

// These names must match the comparisons in perform(), which refuses a name it does not know.
// "open" is accepted there but not listed here.
const std::vector<std::string>& DrillWorker::operationNames() {
    static const std::vector<std::string> names{
        "fill",  "add", "edit",   "delete",  "order",          "damage",         "damage-new",
        "scans", "pin", "icloud", "dropbox", "restore-icloud", "restore-dropbox"};
    return names;
}

bool DrillWorker::perform(const std::string& operation) {
    if (operation == "open") {
        if (!signUpOrIn())
            return false;
        report("ready");
        return true;
    }
    // Counts again before each addition, so an account that is already full enough is left as it
    // is.
    if (operation == "fill") {
        while (static_cast<int>(allDocuments().size()) < m_options.documents)
            if (!addDocument())
                return false;
        return true;
    }
    if (operation == "add")
        return addDocument();
    if (operation == "edit")
        return editDocument();
    if (operation == "delete")
        return deleteDocument();
    if (operation == "order")
        return reorderFolders();
    if (operation == "damage")
        return damageAnyScan();
    if (operation == "damage-new") {
        if (!addDocument())
            return false;
        // The counter has already moved past the new document, hence the minus one: with seed 7
        // and the counter at 2, the name looked for is doc-7-1.
        for (const auto& document : allDocuments())
            if (document->name() ==
                "doc-" + std::to_string(m_options.seed) + "-" + std::to_string(m_nextDocument - 1))
                return damageScan(document);
        return false;
    }
    if (operation == "scans")
        return addScannedDocument();
    // Passes false so the change is never cancelled part way; a named operation is meant to run
    // whole.
    if (operation == "pin")
        return changePin(false);
    if (operation == "icloud" || operation == "dropbox")
        return backUp(operation == "icloud");
    if (operation == "restore-icloud" || operation == "restore-dropbox")
        return restore(operation == "restore-icloud");
    std::fprintf(stderr, "drill worker: no operation %s\n", operation.c_str());
    return false;
}

// Alternates between the two because work on the account's queue can post to the main loop, and
// what runs there can queue more work.
void DrillWorker::settle() {
    auto& loop = core::RunLoop::main();
    for (int round = 0; round < 3; ++round) {
        if (m_domain)
            m_domain->queue()->drain();
        loop.runUntilIdle();
    }
}

int DrillWorker::runOperations() {
    for (std::size_t i = 0; i < m_options.operations.size(); ++i) {
        // The default of -1 matches no index, so the gate stays unarmed. With "open", "add", "pin"
        // and armAt 2, the sign-in and the addition settle first and only the PIN change runs with
        // the gate armed.
        if (static_cast<int>(i) == m_options.armAt) {
            settle();
            if (auto armed = KillGate::arm(m_options.gateFd); !armed) {
                std::fprintf(stderr, "drill worker: %s\n", armed.error().describe().c_str());
                return 5;
            }
        }
        if (!perform(m_options.operations[i]))
            return 4;
    }
    // Lets work that goes on after the last answer finish before the process ends with status 0.
    settle();
    return 0;
}

// The status tells the stage that failed: 3 for the preparation or the sign-in made here, 4 for an
// operation, 5 for arming the gate. Giving "open" as an operation lets the gate be armed before
// the sign-in, with armAt 0.
int DrillWorker::run() {
    if (!setUp())
        return 3;
    // Given "open" first, the sign-in is that operation (it finishes or undoes what a kill left).
    if (m_options.operations.empty() || m_options.operations.front() != "open") {
        if (!signUpOrIn())
            return 3;
        report("ready");
    }
    if (!m_options.operations.empty())
        return runOperations();
    // There is no normal way out of this loop: it ends with the kill or with the first step that
    // fails.
    for (;;)
        if (!step())
            return 4;
}

} // namespace drill
