#include "DrillWorker.h"

#include "BackupWatcher.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DNotes.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxClient.h"
#include "platform/services/Reachability.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace drill {

namespace {

std::string joined(const std::vector<std::shared_ptr<model::DFolder>>& folders) {
    std::string text;
    for (const auto& folder : folders) {
        if (!text.empty())
            text += ',';
        text += folder->name().value_or("");
    }
    return text;
}

long versionOf(const model::DDocument& document) {
    try {
        return std::stol(document.notes().value_or("0"));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

DrillWorker::DrillWorker(Options options) : m_options(std::move(options)), m_random(m_options.seed) {}

DrillWorker::~DrillWorker() = default;

void DrillWorker::report(const std::string& line) const {
    // One write per line: a line is in the pipe whole or not at all when the kill comes.
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(m_options.reportFd, text.data() + written, text.size() - written);
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

bool DrillWorker::waitFor(const bool& done, const std::string& what, double seconds) const {
    auto& loop = core::RunLoop::main();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "drill worker: %s never answered\n", what.c_str());
            return false;
        }
        if (!loop.runTurn())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::shared_ptr<const gfx::Image> DrillWorker::picture() {
    std::uniform_real_distribution<double> channel(0, 1);
    return gfx::Image::solid(gfx::Color{channel(m_random), channel(m_random), channel(m_random), 1.0},
                             gfx::Size{24, 16});
}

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

std::vector<std::shared_ptr<model::DDocument>> DrillWorker::allDocuments() const {
    std::vector<std::shared_ptr<model::DDocument>> documents;
    for (const auto& folder : m_account->user()->folders())
        for (const auto& document : folder->documents())
            documents.push_back(document);
    return documents;
}

bool DrillWorker::addDocument() {
    const auto folders = m_account->user()->folders();
    const auto folder = folders[m_random() % folders.size()];
    auto document = std::make_shared<model::DNotes>();
    // Never a name used before, not even by an earlier life: a deleted document stays deleted.
    const std::string name = "doc-" + std::to_string(m_options.seed) + "-" + std::to_string(m_nextDocument++);
    document->setName(name);
    document->setNotes(std::string("1"));
    document->setScans({model::DScan::initWithImage(picture())});
    folder->addDocuments({document});
    report("save-begin " + name + " 1");
    bool done = false;
    bool saved = false;
    folder->saveWithCompletion([&](bool result, std::optional<core::Error>) {
        saved = result;
        done = true;
    });
    if (!waitFor(done, "a new document") || !saved)
        return false;
    report("save " + name + " 1");
    return true;
}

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

bool DrillWorker::deleteDocument() {
    for (const auto& folder : m_account->user()->folders()) {
        if (folder->documents().empty())
            continue;
        const auto document = folder->documents()[m_random() % folder->documents().size()];
        const std::string name = document->name().value_or("");
        folder->deleteDocuments({document});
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

bool DrillWorker::changePin() {
    const std::string pin = std::to_string(1000 + m_random() % 9000);
    report("password-begin " + pin);
    bool done = false;
    bool changed = false;
    m_account->changePassword(model::PPassword::pinPassword(pin), nullptr,
                              [&](std::optional<bool> result, std::optional<core::Error> error) {
                                  changed = result.value_or(false);
                                  done = true;
                                  if (error)
                                      std::fprintf(stderr, "drill worker: %s\n", error->describe().c_str());
                              });
    if (!waitFor(done, "a PIN change") || !changed)
        return false;
    report("password " + pin);
    return true;
}

bool DrillWorker::backUp(bool iCloud) {
    m_backups->reset();
    report(iCloud ? "icloud-begin" : "dropbox-begin");
    if (iCloud)
        m_account->backupIntoICloud();
    else
        m_account->backupIntoDropbox();
    const auto& completion = iCloud ? m_backups->iCloud() : m_backups->dropbox();
    if (!waitFor(completion.done, iCloud ? "an iCloud backup" : "a Dropbox backup"))
        return false;
    if (!completion.succeeded) {
        std::fprintf(stderr, "drill worker: backup failed: %s\n", completion.error.c_str());
        return false;
    }
    report(iCloud ? "icloud" : "dropbox");
    return true;
}

bool DrillWorker::step() {
    const auto count = static_cast<int>(allDocuments().size());
    if (count < m_options.documents)
        return addDocument();
    const unsigned roll = m_random() % 100;
    if (roll < 55)
        return editDocument();
    if (roll < 65)
        return addDocument();
    if (roll < 72)
        return deleteDocument();
    if (roll < 82)
        return reorderFolders();
    if (roll < 88)
        return changePin();
    return backUp(roll < 94);
}

int DrillWorker::run() {
    if (!setUp() || !signUpOrIn())
        return 3;
    report("ready");
    for (;;)
        if (!step())
            return 4;
}

} // namespace drill
