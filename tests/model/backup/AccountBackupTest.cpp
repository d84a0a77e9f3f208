#include "model/account/AccountTestSupport.h"
#include "model/account/DAccountBackup.h"
#include "model/backup/BackupContents.h"
#include "model/backup/BackupLosses.h"
#include "model/backup/BackupRestore.h"
#include "model/backup/CopiesThatDoNotOpen.h"
#include "model/backup/ICloudBackup.h"
#include "model/backup/ICloudBackupDownload.h"
#include "model/backup/ZFUbiquityMetadataQuery.h"
#include "model/documents/DNotes.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/store/PCryptor.h"
#include "model/store/PImageStore.h"
#include "model/store/PStore.h"
#include "platform/core/Clock.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/Log.h"
#include "platform/core/Uuid.h"
#include "platform/services/Reachability.h"
#include "support/FileTestSupport.h"
#include "support/OddEntries.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {
namespace account_backup {

using accounttest::Answer;
using model::BackupRestore;
using model::DAccount;
using model::Domain;
using model::ICloudBackup;
using model::ICloudBackupDownload;
using model::PPassword;
namespace files = core::files;

// Every report of the account, in order, as text.
class Screen final : public model::DAccountBackupDelegate {
public:
    void accountDoingICloudBackup(DAccount&, bool doing) override { add("doing iCloud " + yes(doing)); }
    void accountDoingDropboxBackup(DAccount&, bool doing) override { add("doing Dropbox " + yes(doing)); }
    void accountDidCompleteICloudBackup(DAccount&, std::optional<double> result,
                                        std::optional<core::Error> error) override {
        EXPECT_TRUE(core::RunLoop::main().isLoopThread());
        results.emplace_back(result, error);
        add("iCloud done");
        if (onICloudCompletion)
            onICloudCompletion();
    }
    void accountDidCompleteDropboxBackup(DAccount&, std::optional<double>,
                                         std::optional<core::Error>) override {
        add("Dropbox done");
    }
    void accountDidReceiveICloudBackupProgress(DAccount&, float progress) override {
        EXPECT_TRUE(core::RunLoop::main().isLoopThread());
        progressValues.push_back(progress);
        add("iCloud progress");
    }
    void accountDidReceiveDropboxBackupProgress(DAccount&, float) override { add("Dropbox progress"); }

    std::vector<std::string> events;
    std::vector<float> progressValues;
    std::vector<std::pair<std::optional<double>, std::optional<core::Error>>> results;
    std::function<void()> onICloudCompletion;

private:
    static std::string yes(bool value) { return value ? "yes" : "no"; }
    void add(std::string event) { events.push_back(std::move(event)); }
};

class AccountBackupTest : public accounttest::DomainTest {
protected:
    void SetUp() override {
        accounttest::DomainTest::SetUp();
        container().resetForTesting();
        ASSERT_TRUE(files::createDirectories(cloud.path() / "container").ok());
        container().setFolder(cloud.path() / "container");
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
        core::WallClock::setFixedForTesting(1'760'000'000.0);
    }
    void TearDown() override {
        accounttest::DomainTest::TearDown();
        container().resetForTesting();
        services::Reachability::setShared(nullptr);
        core::WallClock::resetForTesting();
    }

    static services::CloudContainer& container() { return services::CloudContainer::shared(); }
    files::Path folder() const { return cloud.path() / "container" / ICloudBackup::kFolderName; }
    files::Path staging(const std::shared_ptr<DAccount>& account) const {
        return account->accountURL() / DAccount::kBackupStagingDirectoryName;
    }

    // Both queues and the main loop, until nothing moves.
    void pump() {
        for (int i = 0; i < 8; ++i) {
            domain->queue()->drain();
            domain->secondaryQueue()->drain();
            core::RunLoop::main().runUntilIdle();
        }
    }

    // A PIN account with one passport holding a scan.
    std::shared_ptr<DAccount> accountWithPassport() {
        auto account = signUp(PPassword::pinPassword("2468", "год"));
        auto passport = std::make_shared<model::DRuPassport>();
        passport->setNumber("123456");
        passport->setScans({model::DScan::initWithImage(picture(0.4))});
        addDocuments(account, {passport});
        return account;
    }

    static std::size_t documentCount(const std::shared_ptr<DAccount>& account) {
        return account->user()->folders().front()->documents().size();
    }

    // Backs the account up and lets the container upload everything.
    void backUp(const std::shared_ptr<DAccount>& account, const std::shared_ptr<Screen>& screen) {
        account->setBackupDelegate(screen);
        account->backupIntoICloud();
        pump();
        container().advanceTransfers(1'000'000);
        pump();
        ASSERT_EQ(screen->results.size(), 1u);
        ASSERT_TRUE(screen->results[0].first) << screen->results[0].second->describe();
    }

    Answer<std::optional<model::PAccount>> download(std::function<void(float)> progress = nullptr) {
        Answer<std::optional<model::PAccount>> answer;
        ICloudBackupDownload::downloadICloudBackupWithProgress(domain, std::move(progress),
                                                               answer.recorder());
        pump();
        return answer;
    }

    Answer<bool> restore(const std::string& password, std::set<std::string> withoutPictures = {}) {
        Answer<bool> answer;
        BackupRestore::syncInWithPassword(domain, password, std::move(withoutPictures), answer.recorder());
        pump();
        return answer;
    }

    accounttest::TemporaryDirectory cloud;
};

TEST_F(AccountBackupTest, BackUpReadTheDateDownloadAndRestoreIntoTheSignedInAccount) {
    const auto account = accountWithPassport();
    const auto screen = std::make_shared<Screen>();
    account->setBackupDelegate(screen);
    pump();
    EXPECT_EQ(screen->events, (std::vector<std::string>{"doing iCloud no", "doing Dropbox no"}));
    screen->events.clear();

    account->backupIntoICloud();
    pump();
    ASSERT_EQ(screen->events.size(), 2u);
    EXPECT_EQ(screen->events[0], "doing iCloud yes");
    EXPECT_EQ(screen->progressValues, (std::vector<float>{0.0f})) << "everything waits for upload";
    EXPECT_TRUE(files::isFile(folder() / "ob"));
    container().advanceTransfers(200);
    pump();
    container().advanceTransfers(1'000'000);
    pump();
    ASSERT_EQ(screen->results.size(), 1u);
    EXPECT_EQ(screen->results[0].first, 1'760'000'000.0);
    EXPECT_FALSE(screen->results[0].second);
    EXPECT_EQ(screen->events.back(), "iCloud done");
    ASSERT_GE(screen->progressValues.size(), 2u);
    EXPECT_LT(screen->progressValues.front(), 1.0f);
    EXPECT_FLOAT_EQ(screen->progressValues.back(), 1.0f);
    EXPECT_FALSE(files::exists(staging(account))) << "the staging directory goes after completion";
    EXPECT_EQ(account->backups().activeICloudBackup(), nullptr);

    Answer<std::optional<double>> date;
    account->getLastICloudBackupDateWithCompletion(date.recorder());
    pump();
    EXPECT_EQ(date.calls, 1);
    EXPECT_EQ(date.result, 1'760'000'000.0);
    EXPECT_FALSE(date.error);

    // A document added after the backup is gone once the backup is restored.
    auto notes = std::make_shared<model::DNotes>();
    notes->setNotes("после копии");
    addDocuments(account, {notes});
    ASSERT_EQ(documentCount(account), 2u);

    std::vector<float> downloadProgress;
    const auto header = download([&](float value) { downloadProgress.push_back(value); });
    ASSERT_EQ(header.calls, 1);
    ASSERT_TRUE(header.result) << header.error->describe();
    EXPECT_EQ(header.result->passwordType(), PPassword::pin);
    EXPECT_TRUE(files::isFile(domain->backupURL() / "ob"));
    EXPECT_TRUE(downloadProgress.empty()) << "everything was on the device";
    EXPECT_EQ(container().downloadRequests(folder() / "ob"), 0) << "so nothing was asked for";

    const auto restored = restore("2468");
    EXPECT_EQ(restored.calls, 1);
    EXPECT_TRUE(restored.result) << restored.error->describe();
    EXPECT_EQ(domain->signedInAccount(), account);
    ASSERT_EQ(documentCount(account), 1u);
    EXPECT_EQ(account->user()->folders().front()->documents().front()->number(), "123456");
    EXPECT_EQ(imageFileCount(account), 1u);
    EXPECT_FALSE(files::exists(domain->backupURL())) << "the restore consumed the download";
}

// Where the file system cannot swap two entries in one rename, a hand-over moves the earlier backup
// aside before the new one takes its name. Killed between the two, the container held no "Dorvella"
// and the earlier backup under a hidden name nothing looked for: the date said there was no backup
// and the restore could not find it. The readers finish the cut hand-over first.
TEST_F(AccountBackupTest, ABackupSetAsideByACutHandOverIsStillFoundAndRestored) {
    const auto account = accountWithPassport();
    const auto screen = std::make_shared<Screen>();
    backUp(account, screen);
    const auto aside = folder().parent_path() / ".Dorvella.replaced";
    ASSERT_EQ(::rename(folder().c_str(), aside.c_str()), 0);

    Answer<std::optional<double>> date;
    account->getLastICloudBackupDateWithCompletion(date.recorder());
    pump();
    EXPECT_EQ(date.calls, 1);
    EXPECT_TRUE(date.result) << "the backup set aside is the backup";

    const auto header = download();
    ASSERT_EQ(header.calls, 1);
    ASSERT_TRUE(header.result) << header.error->describe();
    EXPECT_TRUE(files::isFile(folder() / "ob"));
    EXPECT_FALSE(files::exists(aside));
    const auto restored = restore("2468");
    EXPECT_TRUE(restored.result) << restored.error->describe();
    EXPECT_EQ(documentCount(account), 1u);
    EXPECT_EQ(imageFileCount(account), 1u);
}

// Any file of the backup folder whose name ended in the store's name dated the backup: one planted
// beside the store ("aob", listed before it) gave its own date, and with the store gone the folder
// still showed a backup.
TEST_F(AccountBackupTest, OnlyTheBackupsStoreDatesIt) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    const auto plant = [](const files::Path& file) {
        ASSERT_TRUE(files::createDirectories(file.parent_path()).ok());
        ASSERT_TRUE(files::writeFileAtomically(file, std::string_view("planted")).ok());
        const timespec longAgo[2] = {{1000, 0}, {1000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), longAgo, 0), 0);
    };
    plant(folder() / "aob");
    plant(folder() / "a" / "ob");
    const auto dateNow = [&] {
        Answer<std::optional<double>> date;
        account->getLastICloudBackupDateWithCompletion(date.recorder());
        pump();
        EXPECT_EQ(date.calls, 1);
        EXPECT_FALSE(date.error);
        return date.result;
    };
    EXPECT_EQ(dateNow(), 1'760'000'000.0);

    ASSERT_TRUE(files::removeAll(folder() / "ob").ok());
    EXPECT_EQ(dateNow(), std::nullopt) << "no store, no backup";
}

TEST_F(AccountBackupTest, RestoreIntoANewAccountAfterAWrongPassword) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    domain->queue()->sync([&] { ASSERT_TRUE(account->deleteWithError().ok()); });
    ASSERT_EQ(domain->signedInAccount(), nullptr);

    // Everything must come down first.
    services::CloudTransferState remote;
    remote.downloaded = false;
    remote.percentDownloaded = 0;
    container().setTransferState(folder() / "ob", remote);
    std::vector<float> progress;
    Answer<std::optional<model::PAccount>> header;
    ICloudBackupDownload::downloadICloudBackupWithProgress(
        domain, [&](float value) { progress.push_back(value); }, header.recorder());
    pump();
    EXPECT_EQ(header.calls, 0) << "waits for the store file";
    container().advanceTransfers(1'000'000);
    pump();
    ASSERT_EQ(header.calls, 1);
    ASSERT_TRUE(header.result);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 0.0f) << "the answer ends the reports";

    const auto wrong = restore("1111");
    EXPECT_EQ(wrong.calls, 1);
    EXPECT_FALSE(wrong.result);
    ASSERT_TRUE(wrong.error);
    EXPECT_TRUE(wrong.error->is(Domain::kErrorDomain, Domain::kBackupPasswordRejected));
    EXPECT_TRUE(files::isFile(domain->backupURL() / "ob")) << "kept for another try";

    const auto right = restore("2468");
    EXPECT_EQ(right.calls, 1);
    EXPECT_TRUE(right.result) << right.error->describe();
    const auto fresh = domain->signedInAccount();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->accountURL(), account->accountURL());
    EXPECT_TRUE(core::isUuidString(fresh->accountURL().filename().string()));
    EXPECT_EQ(documentCount(fresh), 1u);

    EXPECT_EQ(restore("2468").result, false) << "no download left";
}

TEST_F(AccountBackupTest, RefusalsComeAsOneCompletionWithoutADoingReport) {
    const auto account = accountWithPassport();
    struct Case {
        bool identity;
        bool reachable;
        long code;
    };
    for (const auto& c :
         {Case{false, true, Domain::kICloudNotAvailable}, Case{true, false, Domain::kNetworkNotReachable}}) {
        container().setEnabled(c.identity);
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(c.reachable));
        const auto screen = std::make_shared<Screen>();
        account->setBackupDelegate(screen);
        pump();
        screen->events.clear();
        const core::LogCapture log;
        account->backupIntoICloud();
        pump();
        EXPECT_EQ(screen->events, (std::vector<std::string>{"iCloud done"}));
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("iCloud backup failed: ");
        })) << "the cause is logged";
        ASSERT_EQ(screen->results.size(), 1u);
        EXPECT_FALSE(screen->results[0].first);
        EXPECT_TRUE(screen->results[0].second && screen->results[0].second->is(Domain::kErrorDomain, c.code));
        EXPECT_FALSE(files::exists(staging(account))) << "nothing written";
        EXPECT_FALSE(files::exists(folder()));
    }
}

// The container (under the home) on another file system than the data directory: the archive is
// copied across instead of renamed, and the backup is whole there.
TEST_F(AccountBackupTest, ABackupCrossesFileSystems) {
    const files::Path shared = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (::stat(cloud.path().c_str(), &here) != 0 || ::stat(shared.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at " << shared;
    const files::Path top = shared / ("dv-test-" + core::makeUuidString());
    struct Cleanup {
        files::Path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{top};
    ASSERT_TRUE(files::createDirectories(top / "container").ok());
    container().setFolder(top / "container");

    const auto account = accountWithPassport();
    const auto screen = std::make_shared<Screen>();
    const core::LogCapture log;
    backUp(account, screen);
    EXPECT_TRUE(files::isFile(top / "container" / ICloudBackup::kFolderName / "ob"));
    EXPECT_FALSE(files::exists(staging(account)));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    const auto header = download();
    ASSERT_TRUE(header.result) << header.error->describe();
    EXPECT_TRUE(restore("2468").result);
    EXPECT_EQ(documentCount(account), 1u);
}

TEST_F(AccountBackupTest, ADelegateSetDuringABackupPicksUpItsState) {
    const auto account = accountWithPassport();
    account->backupIntoICloud();
    pump();
    container().advanceTransfers(100);
    pump();
    const float progress = account->backups().activeICloudBackup()->currentProgress();
    ASSERT_GT(progress, 0.0f);
    ASSERT_LT(progress, 1.0f);

    const auto screen = std::make_shared<Screen>();
    account->setBackupDelegate(screen);
    pump();
    EXPECT_EQ(screen->events,
              (std::vector<std::string>{"doing iCloud yes", "doing Dropbox no", "iCloud progress"}));
    EXPECT_FLOAT_EQ(screen->progressValues.back(), progress);

    account->backupIntoICloud(); // refused silently while one runs
    pump();
    EXPECT_EQ(screen->events.size(), 3u);

    // A backup asked for from the completion handler runs.
    int started = 0;
    screen->onICloudCompletion = [&] {
        if (started++ == 0)
            account->backupIntoICloud();
    };
    container().advanceTransfers(1'000'000);
    pump();
    container().advanceTransfers(1'000'000);
    pump();
    EXPECT_EQ(screen->results.size(), 2u);
    EXPECT_EQ(std::count(screen->events.begin(), screen->events.end(), "doing iCloud yes"), 2);
    EXPECT_FALSE(files::exists(staging(account)));
}

TEST_F(AccountBackupTest, LastBackupDateWithoutBackupIdentityOrAfterCancelling) {
    const auto account = accountWithPassport();
    Answer<std::optional<double>> none;
    account->getLastICloudBackupDateWithCompletion(none.recorder());
    pump();
    EXPECT_EQ(none.calls, 1);
    EXPECT_EQ(none.result, std::nullopt);
    EXPECT_FALSE(none.error);
    EXPECT_FALSE(model::ZFUbiquityMetadataQuery::registryExists()) << "no query without a folder";

    Answer<std::optional<double>> cancelled;
    std::promise<void> gate;
    domain->queue()->async([opened = gate.get_future().share()] { opened.wait(); });
    account->getLastICloudBackupDateWithCompletion(cancelled.recorder())->cancel();
    gate.set_value();
    pump();
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_TRUE(cancelled.error && cancelled.error->isUserCancelled());

    container().setEnabled(false);
    Answer<std::optional<double>> unavailable;
    account->getLastICloudBackupDateWithCompletion(unavailable.recorder());
    pump();
    EXPECT_EQ(unavailable.calls, 1);
    EXPECT_TRUE(unavailable.error &&
                unavailable.error->is(Domain::kErrorDomain, Domain::kICloudNotAvailable));
}

TEST_F(AccountBackupTest, DownloadTakesOnlyPicturesAndFailsOnAPartialCopy) {
    const auto missing = download();
    EXPECT_EQ(missing.calls, 1);
    EXPECT_TRUE(missing.error && missing.error->is(Domain::kErrorDomain, Domain::kBackupNotFound));

    ASSERT_TRUE(files::createDirectories(folder()).ok());
    const auto empty = download();
    EXPECT_TRUE(empty.error && empty.error->is(Domain::kErrorDomain, Domain::kBackupNotFound)) << "no items";

    const auto account = accountWithPassport();
    ASSERT_TRUE(files::removeAll(folder()).ok());
    backUp(account, std::make_shared<Screen>());
    // Names that name no picture are skipped, and said once with their count, not a line each:
    // anyone may put them there by the million.
    for (const char* other : {"notes.txt", "a", "b", "c"})
        ASSERT_TRUE(files::writeFileAtomically(folder() / "im" / other, std::string("x")).ok());
    ASSERT_TRUE(files::writeFileAtomically(folder() / "extra", std::string("x")).ok());
    const core::LogCapture log;
    const auto taken = download();
    ASSERT_TRUE(taken.result) << taken.error->describe();
    const auto skipLines = std::ranges::count_if(
        log.lines(), [](const std::string& line) { return line.find("skipped") != std::string::npos; });
    EXPECT_EQ(skipLines, 1);
    auto names = files::listNames(domain->backupURL() / "im").valueOr({});
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(core::isUuidString(names[0]));
    EXPECT_FALSE(files::exists(domain->backupURL() / "extra"));

    // A picture that cannot be read makes the whole download fail and leaves nothing to restore.
    ASSERT_TRUE(files::createDirectories(folder() / "im" / core::makeUuidString()).ok());
    const auto partial = download();
    EXPECT_EQ(partial.calls, 1);
    EXPECT_FALSE(partial.result);
    EXPECT_TRUE(partial.error);
    EXPECT_FALSE(files::exists(domain->backupURL()));
    EXPECT_FALSE(model::ZFUbiquityMetadataQuery::registryExists());
}

// The picture folder filled by someone else with more pictures' names than any account holds: the
// copy refuses it by name after one pass over the folder, holding no more names than that.
TEST_F(AccountBackupTest, APictureFolderFilledBeyondAnyAccountIsRefusedByName) {
    ASSERT_TRUE(files::createDirectories(folder() / "im").ok());
    ASSERT_TRUE(files::writeFileAtomically(folder() / "ob", std::string("store")).ok());
    for (std::size_t i = 0; i <= model::PImageStore::kMostPictures; ++i)
        ASSERT_GE(core::FileDescriptor(::open((folder() / "im" / core::makeUuidString()).c_str(),
                                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600))
                      .get(),
                  0);
    const auto staging = cloud.path() / "staging";
    const auto copied = model::ICloudBackupDownload::copyBackupFolder(folder(), staging);
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(copied.error().code, EOVERFLOW) << copied.error().describe();
    EXPECT_NE(copied.error().message.find((folder() / "im").string()), std::string::npos);
    EXPECT_TRUE(files::listNames(staging / "im").valueOr({}).empty()) << "no picture was copied";
}

// A backup folder is open to anyone on the machine: a restore takes only files of its own. Anything
// else stops it with the registry's code 5, naming the entry, and the account stays exactly as it was.
TEST_F(AccountBackupTest, ARestoreTakesOnlyFilesOfTheBackup) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    auto notes = std::make_shared<model::DNotes>();
    addDocuments(account, {notes});
    const auto pictures = files::listNames(folder() / "im").valueOr({});
    ASSERT_EQ(pictures.size(), 1u);
    const auto picture = folder() / "im" / pictures[0];
    const auto store = folder() / "ob";
    const auto local = cloud.path() / "hostname";
    ASSERT_TRUE(files::writeFileAtomically(local, std::string("box")).ok());
    const auto accountPictures = files::listNames(account->accountURL() / "im").valueOr({});
    const auto storeBytes = testing_support::readBytes(store).valueOr({});

    struct Case {
        const char* name;
        files::Path entry;
        std::function<void(const files::Path&)> plant;
        bool refusedByTheDownload;
    };
    const auto linkTo = [](const files::Path& target) {
        return [target](const files::Path& at) { std::filesystem::create_symlink(target, at); };
    };
    const Case cases[] = {
        {"a picture linked to a local file", picture, linkTo(local), true},
        {"the store linked to a device", store, linkTo("/dev/zero"), true},
        {"a picture linked to a device", picture, linkTo("/dev/zero"), true},
        {"a pipe for a picture", picture,
         [](const files::Path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, true},
        {"a socket for a picture", picture,
         [](const files::Path& at) {
             std::string whyNot;
             ASSERT_TRUE(testing_support::makeSocket(at, whyNot)) << whyNot;
         },
         true},
        {"a folder for a picture", picture,
         [](const files::Path& at) { ASSERT_TRUE(files::createDirectories(at).ok()); }, true},
        {"an oversized picture", picture,
         [](const files::Path& at) {
             std::filesystem::resize_file(at, model::PImageStore::kFileLimit.bytes + 1);
         },
         true},
        // Within the limit, but with holes: it costs its maker nothing, and would be read and
        // written out whole by the hundred.
        {"a sparse picture", picture,
         [](const files::Path& at) {
             ASSERT_TRUE(files::writeFileAtomically(at, std::string("x")).ok());
             std::filesystem::resize_file(at, model::PImageStore::kFileLimit.bytes / 2);
         },
         true},
        // A damaged store is the backup's own refusal (a repeat meets it again), not a failure to retry.
        {"the store cut off", store,
         [&whole = storeBytes](const files::Path& at) {
             ASSERT_TRUE(files::writeFileAtomically(at, core::ByteView(whole.data(), whole.size() / 2)).ok());
         },
         true},
        {"the store's data changed", store,
         [&whole = storeBytes](const files::Path& at) {
             auto bytes = whole;
             // Sixteen characters of the encrypted data, still well-formed Base64.
             for (std::size_t i = bytes.size() / 2, changed = 0; i < bytes.size() && changed < 16; ++i)
                 if (std::isalnum(bytes[i]) != 0) {
                     bytes[i] = bytes[i] == 'A' ? 'B' : 'A';
                     ++changed;
                 }
             ASSERT_TRUE(files::writeFileAtomically(at, bytes).ok());
         },
         false},
    };
    const auto refusedNaming = [](const std::optional<core::Error>& error, const std::string& name) {
        return error && error->is(Domain::kErrorDomain, Domain::kBackupEntryRefused) &&
               error->message.find(name) != std::string::npos;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = testing_support::readBytes(c.entry);
        ASSERT_TRUE(whole.ok());
        // The oversized picture grows in place (sparse); every other entry is put in its place.
        if (std::string(c.name) != "an oversized picture") {
            ASSERT_TRUE(files::removeAll(c.entry).ok());
        }
        c.plant(c.entry);

        const auto downloaded = download();
        ASSERT_EQ(downloaded.calls, 1);
        if (c.refusedByTheDownload) {
            EXPECT_FALSE(downloaded.result);
            EXPECT_TRUE(refusedNaming(downloaded.error, c.entry.filename().string()))
                << (downloaded.error ? downloaded.error->describe() : "no error");
        } else {
            ASSERT_TRUE(downloaded.result) << downloaded.error->describe();
            const auto restored = restore("2468");
            EXPECT_FALSE(restored.result);
            EXPECT_TRUE(refusedNaming(restored.error, c.entry.filename().string()))
                << (restored.error ? restored.error->describe() : "no error");
        }
        EXPECT_EQ(domain->signedInAccount(), account);
        EXPECT_EQ(documentCount(account), 2u) << "the account is as it was";
        EXPECT_EQ(files::listNames(account->accountURL() / "im").valueOr({}), accountPictures);

        (void)files::removeAll(c.entry);
        ASSERT_TRUE(files::writeFileAtomically(c.entry, *whole).ok());
    }
}

// A placeholder planted beside a folder or a link of its name (".im.icloud" beside the picture
// folder) was reported as a file still in the cloud whose download could never arrive (the arrival
// cannot rename over the folder): the restore waited for it until its ten minutes ran out, then
// said the backup did not arrive.
TEST_F(AccountBackupTest, APlaceholderBesideAFolderOrLinkOfItsNameHoldsNoRestoreUp) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    std::filesystem::create_symlink(cloud.path() / "nothing", folder() / "linked");
    for (const char* planted : {".im.icloud", ".linked.icloud"})
        ASSERT_TRUE(files::writeFileAtomically(folder() / planted, std::string_view("planted")).ok());

    const auto header = download();
    ASSERT_EQ(header.calls, 1) << "the download waits for nothing";
    ASSERT_TRUE(header.result) << header.error->describe();
    const auto restored = restore("2468");
    EXPECT_TRUE(restored.result) << restored.error->describe();
    EXPECT_EQ(imageFileCount(account), 1u);
    EXPECT_TRUE(files::isDirectory(folder() / "im")) << "the backup is as it was";
}

// Files still in the cloud (placeholders) that someone planted in the backup: the restore waited
// for every one to come down, those it never takes too (a name that is no picture's, a file beside
// the store), so a large one held it for as long as its download took, and one the container never
// brought (offline) until the ten minutes ran out. What the restore does not take holds nothing up;
// an entry it takes that is larger than any of its kind is refused by its size at once.
TEST_F(AccountBackupTest, PlantedFilesStillInTheCloudHoldNoRestoreUp) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    container().setStalled(true); // nothing planted ever comes down
    const auto placeholder = [&](const files::Path& file) {
        return services::CloudContainer::placeholderURL(file);
    };
    const auto picture = folder() / "im" / core::makeUuidString();
    struct Case {
        const char* name;
        files::Path planted;
        std::uint64_t size;
        std::optional<std::string> refused; // the entry named, else the restore goes through
    };
    const Case cases[] = {
        {"a file beside the store", placeholder(folder() / "junk"), 1ULL << 20, std::nullopt},
        {"a file of the picture folder that is no picture", placeholder(folder() / "im" / "junk"), 1ULL << 20,
         std::nullopt},
        {"a file in a folder of its own", placeholder(folder() / "deep" / "junk"), 1ULL << 20, std::nullopt},
        {"a picture larger than any", placeholder(picture), model::PImageStore::kFileLimit.bytes + 1,
         "im/" + picture.filename().string()},
        {"a store larger than any", placeholder(folder() / "ob"), model::PStore::kFileLimit.bytes + 1, "ob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(files::createDirectories(c.planted.parent_path()).ok());
        ASSERT_TRUE(files::writeFileAtomically(c.planted, std::string_view("planted")).ok());
        std::filesystem::resize_file(c.planted, c.size); // sparse: costs nothing to plant
        // A store in the cloud only stands in for the one on the device: this one is planted alone.
        const auto store = folder() / "ob";
        const auto aside = cloud.path() / "ob.aside";
        if (c.planted == placeholder(store)) {
            ASSERT_TRUE(files::move(store, aside).ok());
        }

        const auto header = download();
        ASSERT_EQ(header.calls, 1) << "the download waits for nothing planted";
        if (c.refused) {
            ASSERT_TRUE(header.error);
            EXPECT_EQ(model::BackupContents::refusalOf(*header.error),
                      model::BackupContents::Refusal::TooLarge)
                << header.error->describe();
            EXPECT_EQ(model::BackupContents::refusedEntry(*header.error), *c.refused);
        } else {
            ASSERT_TRUE(header.result) << header.error->describe();
            const auto restored = restore("2468");
            EXPECT_TRUE(restored.result) << restored.error->describe();
            EXPECT_EQ(imageFileCount(account), 1u);
        }
        EXPECT_FALSE(model::ZFUbiquityMetadataQuery::registryExists()) << "the query went with the answer";
        ASSERT_TRUE(files::removeAll(c.planted).ok());
        if (c.planted == placeholder(store)) {
            ASSERT_TRUE(files::move(aside, store).ok());
        }
    }
}

// "Dorvella" in the container as a link (to a backup elsewhere, or to nothing) was said as "no
// backup found"; it is named as a link, and nothing behind it is read.
TEST_F(AccountBackupTest, TheBackupFolderAsALinkIsNamedAsOne) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    const auto elsewhere = cloud.path() / "elsewhere";
    ASSERT_TRUE(files::move(folder(), elsewhere).ok());
    for (const auto& target : {elsewhere, cloud.path() / "nothing"}) {
        SCOPED_TRACE(target.string());
        (void)files::removeAll(folder());
        std::filesystem::create_symlink(target, folder());
        const auto downloaded = download();
        ASSERT_EQ(downloaded.calls, 1);
        EXPECT_FALSE(downloaded.result);
        ASSERT_TRUE(downloaded.error);
        EXPECT_EQ(model::BackupContents::refusalOf(*downloaded.error), model::BackupContents::Refusal::Link)
            << downloaded.error->describe();
        EXPECT_EQ(model::BackupContents::refusedEntry(*downloaded.error), ICloudBackup::kFolderName);
        EXPECT_FALSE(files::exists(domain->backupURL())) << "nothing is taken from behind the link";
    }
}

// Damages a picture file in place, its size unchanged, as a failing disk would.
void flipMiddle(const files::Path& file) {
    auto bytes = testing_support::readBytes(file);
    ASSERT_TRUE(bytes.ok());
    const std::size_t middle = bytes->size() / 2;
    for (std::size_t i = middle; i < middle + 16 && i < bytes->size(); ++i)
        (*bytes)[i] = static_cast<std::uint8_t>(~(*bytes)[i]);
    ASSERT_TRUE(files::writeFileAtomically(file, *bytes).ok());
}

std::vector<std::string> sortedNames(const files::Path& folder) {
    auto names = files::listNames(folder).valueOr({});
    std::sort(names.begin(), names.end());
    return names;
}

// Every file of a folder by name, with its bytes.
std::map<std::string, core::Bytes> contentsOf(const files::Path& folder) {
    std::map<std::string, core::Bytes> contents;
    for (const auto& name : files::listNames(folder).valueOr({}))
        contents[name] = testing_support::readBytes(folder / name).valueOr({});
    return contents;
}

bool isLeftCount(const std::optional<core::Error>& error, long code, const std::string& count) {
    return error && error->is(DAccount::kErrorDomain, code) &&
           error->userInfo.at(DAccount::kPicturesLeftCountKey) == count;
}

// A scan damaged in the account before its backup is left out of it. The backup was confirmed yet
// every restore was refused for the picture its store names: the person's only backup was lost
// over one scan that was unreadable already. The backup now lists what it left out, a restore
// brings back the account as it was (without that scan) and says so, and the restored account's
// own backups list the scan again.
TEST_F(AccountBackupTest, ABackupThatLeftADamagedScanOutRestoresWithoutIt) {
    const auto account = accountWithPassport();
    auto second = std::make_shared<model::DRuPassport>();
    second->setScans({model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.9))});
    addDocuments(account, {second});
    const auto pictures = sortedNames(account->accountURL() / "im");
    ASSERT_EQ(pictures.size(), 3u);
    const std::string damaged = pictures[1];
    flipMiddle(account->accountURL() / "im" / damaged);
    std::vector<std::string> kept = pictures;
    std::erase(kept, damaged);

    const auto screen = std::make_shared<Screen>();
    backUp(account, screen);
    EXPECT_TRUE(isLeftCount(screen->results[0].second, DAccount::kPicturesLeftOutOfBackup, "1"));
    EXPECT_EQ(sortedNames(folder() / "im"), kept);
    EXPECT_EQ(model::BackupContents::readLeftOut(folder(), "2468").valueOr({}),
              std::set<std::string>{damaged})
        << "sealed under the account's password";

    addDocuments(account, {std::make_shared<model::DNotes>()});
    ASSERT_TRUE(download().result);
    const auto restored = restore("2468");
    ASSERT_TRUE(restored.result) << (restored.error ? restored.error->describe() : "");
    EXPECT_TRUE(isLeftCount(restored.error, DAccount::kPicturesLeftOutBeforeRestore, "1"))
        << (restored.error ? restored.error->describe() : "no note of the scan left out");
    EXPECT_EQ(documentCount(account), 2u);
    EXPECT_EQ(sortedNames(account->accountURL() / "im"), pictures) << "every other picture comes back";
    EXPECT_EQ(testing_support::contentOf(account->accountURL() / "im" / damaged), "")
        << "the scan left out comes back as the damaged picture it was";

    // The restored account lacks the scan: its backup lists it again, and restores at the first start.
    const auto again = std::make_shared<Screen>();
    backUp(account, again);
    EXPECT_TRUE(isLeftCount(again->results[0].second, DAccount::kPicturesLeftOutOfBackup, "1"));
    domain->queue()->sync([&] { ASSERT_TRUE(account->deleteWithError().ok()); });
    ASSERT_TRUE(download().result);
    const auto fresh = restore("2468");
    ASSERT_TRUE(fresh.result) << (fresh.error ? fresh.error->describe() : "");
    EXPECT_TRUE(isLeftCount(fresh.error, DAccount::kPicturesLeftOutBeforeRestore, "1"));
    const auto created = domain->signedInAccount();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(documentCount(created), 2u);
    EXPECT_EQ(sortedNames(created->accountURL() / "im"), pictures);
    EXPECT_EQ(testing_support::contentOf(created->accountURL() / "im" / damaged), "");
    EXPECT_FALSE(files::exists(created->accountURL() / model::BackupContents::kLeftOutName))
        << "the list is the backup's, no file of the account";

    // The list excuses only what it names: another picture missing (and damaged in the account, so
    // that nothing can stand in for it) is a question naming it alone, and nothing changes yet.
    ASSERT_TRUE(files::removeAll(folder() / "im" / kept[0]).ok());
    flipMiddle(created->accountURL() / "im" / kept[0]);
    const auto before = contentsOf(created->accountURL() / "im");
    ASSERT_TRUE(download().result);
    const auto asked = restore("2468");
    EXPECT_FALSE(asked.result);
    ASSERT_TRUE(asked.error);
    EXPECT_TRUE(asked.error->is(Domain::kErrorDomain, Domain::kBackupLacksPictures))
        << asked.error->describe();
    EXPECT_EQ(model::BackupLosses::picturesOf(*asked.error), std::set<std::string>{kept[0]});
    EXPECT_EQ(contentsOf(created->accountURL() / "im"), before) << "the account is as it was";
}

// The downloaded backup waiting in the data directory is checked again before it replaces the
// account: anything other than files of its own in the picture folder stops the restore, naming
// it, and nothing is read, removed or taken through a link. The picture folder itself as a link to a
// folder elsewhere had its unnamed pictures removed there, and the restore then went through it.
TEST_F(AccountBackupTest, TheDownloadedBackupIsCheckedForFilesOfItsOwnBeforeARestore) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    const auto accountPictures = files::listNames(account->accountURL() / "im").valueOr({});
    ASSERT_EQ(accountPictures.size(), 1u);
    const auto outside = cloud.path() / "outside";
    const auto outsideFile = cloud.path() / "hostname";
    ASSERT_TRUE(files::writeFileAtomically(outsideFile, std::string("box")).ok());

    struct Case {
        const char* name;
        // Plants into the staged picture folder, given the name of its one picture.
        std::function<void(const files::Path& images, const std::string& picture)> plant;
        std::string refused; // the entry the refusal names
    };
    const auto inPlaceOf = [](std::function<void(const files::Path&)> make) {
        return [make](const files::Path& images, const std::string& picture) {
            ASSERT_TRUE(files::removeAll(images / picture).ok());
            make(images / picture);
        };
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         inPlaceOf([&](const files::Path& at) { std::filesystem::create_symlink(outsideFile, at); }), "im/"},
        {"a pipe", inPlaceOf([](const files::Path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }), "im/"},
        {"a folder", inPlaceOf([](const files::Path& at) { ASSERT_TRUE(files::createDirectories(at).ok()); }),
         "im/"},
        {"a sparse file", inPlaceOf([](const files::Path& at) {
             ASSERT_TRUE(files::writeFileAtomically(at, std::string("x")).ok());
             std::filesystem::resize_file(at, model::PImageStore::kFileLimit.bytes / 2);
         }),
         "im/"},
        {"a file larger than any picture",
         [](const files::Path& images, const std::string& picture) {
             std::filesystem::resize_file(images / picture, model::PImageStore::kFileLimit.bytes + 1);
         },
         "im/"},
        {"the picture folder as a link to a folder elsewhere",
         [&](const files::Path& images, const std::string&) {
             ASSERT_TRUE(files::move(images, outside).ok());
             // A picture the store does not name, which a restore removes from its own folder.
             ASSERT_TRUE(files::writeFileAtomically(outside / core::makeUuidString(), std::string("x")).ok());
             std::filesystem::create_symlink(outside, images);
         },
         "im"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(download().result);
        const auto images = domain->backupURL() / "im";
        const auto staged = files::listNames(images).valueOr({});
        ASSERT_EQ(staged.size(), 1u);
        c.plant(images, staged[0]);
        const auto outsideBefore = contentsOf(outside);

        const auto restored = restore("2468");
        EXPECT_EQ(restored.calls, 1);
        EXPECT_FALSE(restored.result);
        ASSERT_TRUE(restored.error);
        EXPECT_TRUE(restored.error->is(Domain::kErrorDomain, Domain::kBackupEntryRefused))
            << restored.error->describe();
        EXPECT_EQ(model::BackupContents::refusedEntry(*restored.error).rfind(c.refused, 0), 0u)
            << restored.error->describe();
        EXPECT_EQ(contentsOf(outside), outsideBefore) << "nothing elsewhere is removed";
        EXPECT_EQ(testing_support::contentOf(outsideFile), "box");
        EXPECT_EQ(domain->signedInAccount(), account);
        EXPECT_EQ(files::listNames(account->accountURL() / "im").valueOr({}), accountPictures)
            << "the account is as it was";
        EXPECT_TRUE(files::isDirectory(account->accountURL() / "im"));
        (void)files::removeAll(outside);
    }
}

// The list comes from the same open folder as the rest of the backup and is taken as they are.
TEST_F(AccountBackupTest, TheListOfLeftOutPicturesIsRefusedWhenItIsNoFileOfTheBackup) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    const auto list = folder() / model::BackupContents::kLeftOutName;
    const auto local = cloud.path() / "names";
    ASSERT_TRUE(files::writeFileAtomically(local, std::string("x\n")).ok());
    struct Case {
        const char* name;
        std::function<void(const files::Path&)> plant;
    };
    const Case cases[] = {
        {"a link to a local file",
         [&](const files::Path& at) { std::filesystem::create_symlink(local, at); }},
        {"a link to a device",
         [](const files::Path& at) { std::filesystem::create_symlink("/dev/zero", at); }},
        {"a pipe", [](const files::Path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a folder", [](const files::Path& at) { ASSERT_TRUE(files::createDirectories(at).ok()); }},
        {"an oversized list",
         [](const files::Path& at) {
             ASSERT_TRUE(files::writeFileAtomically(at, std::string("x")).ok());
             std::filesystem::resize_file(at, model::BackupContents::kLeftOutLimit.bytes + 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant(list);
        const auto downloaded = download();
        ASSERT_EQ(downloaded.calls, 1);
        EXPECT_FALSE(downloaded.result);
        ASSERT_TRUE(downloaded.error);
        EXPECT_TRUE(downloaded.error->is(Domain::kErrorDomain, Domain::kBackupEntryRefused))
            << downloaded.error->describe();
        EXPECT_EQ(model::BackupContents::refusedEntry(*downloaded.error),
                  model::BackupContents::kLeftOutName);
        ASSERT_TRUE(files::removeAll(list).ok());
    }
    ASSERT_TRUE(download().result) << "a backup without a list is taken as before";
    EXPECT_TRUE(restore("2468").result);
}

TEST_F(AccountBackupTest, ADownloadThatNeverArrivesCanBeCancelledAndTimesOut) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    services::CloudTransferState remote;
    remote.downloaded = false;
    remote.percentDownloaded = 0;
    container().setTransferState(folder() / "ob", remote);
    container().setStalled(true);

    Answer<std::optional<model::PAccount>> cancelled;
    const auto future =
        ICloudBackupDownload::downloadICloudBackupWithProgress(domain, nullptr, cancelled.recorder());
    pump();
    EXPECT_EQ(cancelled.calls, 0);
    future->cancel();
    pump();
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_TRUE(cancelled.error && cancelled.error->isUserCancelled());
    EXPECT_FALSE(model::ZFUbiquityMetadataQuery::registryExists()) << "the query went at once";

    core::RunLoop::main().useManualClock();
    Answer<std::optional<model::PAccount>> late;
    ICloudBackupDownload::downloadICloudBackupWithProgress(domain, nullptr, late.recorder(), container(),
                                                           30.0);
    pump();
    core::RunLoop::main().runFor(31.0);
    pump();
    core::RunLoop::main().useSteadyClock();
    EXPECT_EQ(late.calls, 1);
    EXPECT_TRUE(late.error &&
                late.error->is(ICloudBackup::kErrorDomain, ICloudBackupDownload::kErrorDownloadTimedOut));
}

TEST_F(AccountBackupTest, AFailedRestoreLeavesTheAccountWhole) {
    const auto nothing = restore("2468");
    EXPECT_EQ(nothing.calls, 1);
    EXPECT_EQ(nothing.result, false);
    EXPECT_FALSE(nothing.error);

    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    ASSERT_TRUE(download().result);
    // A broken download: the store's header reads, its data is cut off.
    const auto stagedStore = domain->backupURL() / DAccount::kStoreFileName;
    const auto storeBytes = testing_support::readBytes(stagedStore);
    ASSERT_TRUE(storeBytes.ok());
    ASSERT_TRUE(
        files::writeFileAtomically(stagedStore, core::ByteView(storeBytes->data(), storeBytes->size() - 40))
            .ok());
    auto notes = std::make_shared<model::DNotes>();
    addDocuments(account, {notes});

    const auto failed = restore("2468");
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.result);
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(domain->signedInAccount(), account);
    EXPECT_EQ(documentCount(account), 2u) << "the current data stays";
    EXPECT_EQ(imageFileCount(account), 1u);
    const auto reopened = DAccount::initWithURL(account->accountURL(), domain);
    ASSERT_TRUE(reopened.ok());
    EXPECT_TRUE(signIn(*reopened, "2468").result);
    EXPECT_EQ(documentCount(*reopened), 2u);
}

// Going to the background calls a restore off (the lock comes over its screens). One still waiting
// behind other work on the account queue then must not replace the account behind the PIN screen:
// it answers the cancellation and the account keeps its data and its PIN.
TEST_F(AccountBackupTest, ARestoreCalledOffBeforeItRunsLeavesTheAccountAsItWas) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    ASSERT_TRUE(download().result);
    addDocuments(account, {std::make_shared<model::DNotes>()});
    Answer<std::optional<bool>> changed;
    account->changePassword(PPassword::pinPassword("1357", "нечёт"), nullptr, changed.recorder());
    pump();
    ASSERT_EQ(changed.result, std::optional<bool>(true));

    std::promise<void> release;
    domain->queue()->async([held = release.get_future().share()] { held.wait(); });
    Answer<bool> calledOff;
    const auto future = BackupRestore::syncInWithPassword(domain, "2468", {}, calledOff.recorder());
    future->cancel();
    release.set_value();
    pump();

    EXPECT_EQ(calledOff.calls, 1);
    EXPECT_FALSE(calledOff.result);
    ASSERT_TRUE(calledOff.error);
    EXPECT_TRUE(calledOff.error->isUserCancelled());
    EXPECT_EQ(documentCount(account), 2u) << "the account's data stays";
    Answer<std::optional<bool>> pin;
    account->checkPassword("1357", pin.recorder());
    pump();
    EXPECT_EQ(pin.result, std::optional<bool>(true)) << "and so does its PIN";
    const auto reopened = DAccount::initWithURL(account->accountURL(), domain);
    ASSERT_TRUE(reopened.ok());
    EXPECT_TRUE(signIn(*reopened, "1357").result);
    EXPECT_EQ(documentCount(*reopened), 2u);
}

// Called off once the account's files are being replaced (the program went to the background as
// the restore ran), the restore goes through: its answer must say so, or the screens take the
// restored account for the old one and never show its documents.
TEST_F(AccountBackupTest, ARestoreCalledOffWhileItReplacesTheAccountSaysItRestored) {
    const auto account = accountWithPassport();
    backUp(account, std::make_shared<Screen>());
    ASSERT_TRUE(download().result);
    addDocuments(account, {std::make_shared<model::DNotes>()});
    ASSERT_EQ(documentCount(account), 2u);

    std::promise<void> release;
    domain->queue()->async([held = release.get_future().share()] { held.wait(); });
    Answer<bool> answer;
    const auto future = BackupRestore::syncInWithPassword(domain, "2468", {}, answer.recorder());
    // The backup's store leaves the download folder only once the account is being replaced.
    const auto store = domain->backupURL() / DAccount::kStoreFileName;
    ASSERT_TRUE(files::isFile(store));
    std::atomic<bool> answered{false};
    std::thread callOff([&] {
        while (!answered.load() && files::exists(store))
            std::this_thread::yield();
        future->cancel();
    });
    release.set_value();
    domain->queue()->drain();
    answered = true;
    callOff.join();
    pump();

    ASSERT_TRUE(future->isCancelled());
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.result) << "restored";
    EXPECT_FALSE(answer.error) << answer.error->describe();
    EXPECT_EQ(documentCount(account), 1u) << "the backup's data";
}

TEST_F(AccountBackupTest, ARestoreWhoseUserCannotBeLoadedSignsTheAccountOut) {
    const auto account = accountWithPassport();
    // A store that opens with the password but holds no user.
    const auto store = domain->backupURL() / DAccount::kStoreFileName;
    ASSERT_TRUE(files::createDirectories(domain->backupURL() / DAccount::kImagesDirectoryName).ok());
    const auto password = PPassword::pinPassword("2468", "");
    auto empty = model::PStore::initCreateWithURL(store, password);
    ASSERT_TRUE(empty.ok());
    ASSERT_TRUE((*empty)->loadWithPassword(password, store).ok());
    ASSERT_TRUE((*empty)->saveWithError().ok());

    const auto failed = restore("2468");
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.result);
    EXPECT_TRUE(failed.error);
    EXPECT_FALSE(account->isSignedIn()) << "old objects must not be saved into the restored files";
    EXPECT_EQ(domain->signedInAccount(), nullptr);
}

// What a backup says it left out is sealed together with its store: anyone who can write into the
// backup folder could otherwise excuse every picture, and a restore emptied the account's scans. A
// list that does not verify is refused, naming it and why; an earlier build's plain list is not
// read at all, so a gutted backup beside one is a backup that lost its pictures.
TEST_F(AccountBackupTest, AForgedListOfLeftOutPicturesExcusesNothing) {
    using model::BackupContents;
    const auto account = accountWithPassport();
    auto second = std::make_shared<model::DRuPassport>();
    second->setScans({model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.9))});
    addDocuments(account, {second});
    const auto original = contentsOf(account->accountURL() / "im");
    ASSERT_EQ(original.size(), 3u);
    std::string names;
    for (const auto& [name, bytes] : original)
        names += name + "\n";

    // A genuine list, sealed with the account's password, for the store of an earlier backup.
    backUp(account, std::make_shared<Screen>());
    const auto earlier = cloud.path() / "earlier";
    ASSERT_TRUE(files::createDirectories(earlier).ok());
    ASSERT_TRUE(
        files::writeFileAtomically(earlier / "ob", testing_support::readBytes(folder() / "ob").valueOr({}))
            .ok());
    std::vector<std::string> all;
    for (const auto& [name, bytes] : original)
        all.push_back(name);
    ASSERT_TRUE(BackupContents::writeLeftOut(earlier, all, "2468").ok());
    const auto earlierList = testing_support::readBytes(earlier / BackupContents::kLeftOutName).valueOr({});
    backUp(account, std::make_shared<Screen>());
    ASSERT_FALSE(files::exists(folder() / BackupContents::kLeftOutName)) << "a whole backup lists nothing";

    std::string garbage(200 * 1024, '\x5a');
    garbage.replace(garbage.size() / 2, names.size(), names);
    const auto otherPassword =
        *model::PCryptor::encryptData(core::bytesOf(nlohmann::json{{"pictures", all}}.dump()), "1357");
    const auto sealed = std::string(BackupContents::kLeftOutName);
    const auto plain = std::string(BackupContents::kUnsealedLeftOutName);
    struct Case {
        const char* name;
        std::string file;
        core::Bytes list;
        bool gutted;                                    // every picture removed from the backup
        std::optional<BackupContents::Refusal> refusal; // else not read at all
    };
    const Case cases[] = {
        {"plain names", sealed, core::bytesOf(names), true, BackupContents::Refusal::ListNotSealed},
        {"the names inside 200 KB of garbage", sealed, core::bytesOf(garbage), true,
         BackupContents::Refusal::ListNotSealed},
        {"a list sealed under another password", sealed, otherPassword, true,
         BackupContents::Refusal::ListNotSealed},
        {"the list of another backup of the account", sealed, earlierList, true,
         BackupContents::Refusal::ListElsewhere},
        {"names of present pictures", sealed, core::bytesOf(names), false,
         BackupContents::Refusal::ListNotSealed},
        {"an earlier build's plain list", plain, core::bytesOf(names), true, std::nullopt},
        {"an earlier build's plain list of present pictures", plain, core::bytesOf(names), false,
         std::nullopt},
    };
    const auto plant = [&](const Case& c) {
        for (const auto& [name, bytes] : original) {
            (void)files::removeAll(folder() / "im" / name);
            if (!c.gutted) {
                ASSERT_TRUE(files::writeFileAtomically(folder() / "im" / name, bytes).ok());
            }
        }
        for (const auto& list : {sealed, plain})
            (void)files::removeAll(folder() / list);
        ASSERT_TRUE(files::writeFileAtomically(folder() / c.file, c.list).ok());
    };
    const auto refusedAs = [](const std::optional<core::Error>& error, BackupContents::Refusal refusal) {
        return error && BackupContents::refusalOf(*error) == refusal &&
               BackupContents::refusedEntry(*error) == BackupContents::kLeftOutName;
    };

    // Over the signed-in account: a refusal changes nothing; without a list that verifies, every
    // picture the backup lacks is the account's own, kept as it is, never emptied.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("over the account: ") + c.name);
        addDocuments(account, {std::make_shared<model::DNotes>()});
        const auto documents = documentCount(account);
        plant(c);
        ASSERT_TRUE(download().result);
        const auto restored = restore("2468");
        if (c.refusal) {
            EXPECT_FALSE(restored.result);
            EXPECT_TRUE(refusedAs(restored.error, *c.refusal))
                << (restored.error ? restored.error->describe() : "no error");
            EXPECT_EQ(documentCount(account), documents) << "nothing restored";
        } else {
            ASSERT_TRUE(restored.result) << (restored.error ? restored.error->describe() : "");
            EXPECT_FALSE(restored.error) << restored.error->describe();
            EXPECT_EQ(documentCount(account), 2u) << "the backup's documents";
        }
        EXPECT_EQ(contentsOf(account->accountURL() / "im"), original) << "every picture whole";
    }

    // At the first start nothing stands in: a refusal makes no account, and a gutted backup is one
    // that lost every picture, which a restore only asks about.
    domain->queue()->sync([&] { ASSERT_TRUE(account->deleteWithError().ok()); });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("at the first start: ") + c.name);
        plant(c);
        ASSERT_TRUE(download().result);
        const auto restored = restore("2468");
        if (c.refusal) {
            EXPECT_FALSE(restored.result);
            EXPECT_TRUE(refusedAs(restored.error, *c.refusal))
                << (restored.error ? restored.error->describe() : "no error");
        } else if (c.gutted) {
            EXPECT_FALSE(restored.result);
            ASSERT_TRUE(restored.error);
            EXPECT_TRUE(restored.error->is(Domain::kErrorDomain, Domain::kBackupLacksPictures))
                << restored.error->describe();
            EXPECT_EQ(model::BackupLosses::picturesOf(*restored.error).size(), 3u);
        } else {
            ASSERT_TRUE(restored.result) << (restored.error ? restored.error->describe() : "");
            const auto created = domain->signedInAccount();
            ASSERT_NE(created, nullptr);
            EXPECT_EQ(contentsOf(created->accountURL() / "im"), original);
            domain->queue()->sync([&] { ASSERT_TRUE(created->deleteWithError().ok()); });
            continue;
        }
        EXPECT_EQ(domain->signedInAccount(), nullptr);
        EXPECT_TRUE(domain->accounts().value_or(std::vector<std::shared_ptr<DAccount>>{}).empty());
    }
}

// A backup that lost one scan gave back nothing: the restore says which document loses which scan
// and restores the rest only with the person's yes to that very scan, which comes back as the grey
// tile of a damaged picture and is said again at the end. Over the signed-in account the account's
// own copy, when it opens with the backup's password, stands in for it.
TEST_F(AccountBackupTest, ABackupThatLostAScanAsksAndRestoresTheRestOnlyWithAYes) {
    auto account = accountWithPassport();
    auto mother = std::make_shared<model::DRuPassport>();
    mother->setName(std::string("Паспорт мамы"));
    mother->setScans({model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.9))});
    addDocuments(account, {mother});
    const std::string lost = mother->scans()[1]->image()->ref()->uid();
    const auto original = contentsOf(account->accountURL() / "im");
    ASSERT_EQ(original.size(), 3u);
    ASSERT_TRUE(original.contains(lost));
    backUp(account, std::make_shared<Screen>());
    const auto backedUp = testing_support::readBytes(folder() / "im" / lost).valueOr({});
    const model::BackupLosses::Loss loss{lost, "Паспорт мамы", model::BackupLosses::Role::Scan, 2};

    struct Case {
        const char* name;
        std::function<void(const files::Path&)> damage;
    };
    const Case cases[] = {
        {"missing", [](const files::Path& at) { ASSERT_TRUE(files::removeAll(at).ok()); }},
        {"empty",
         [](const files::Path& at) { ASSERT_TRUE(files::writeFileAtomically(at, std::string_view{}).ok()); }},
        {"of another password",
         [](const files::Path& at) {
             auto other = model::PCryptor::encryptData(core::bytesOf(std::string("jpeg")), "1357");
             ASSERT_TRUE(files::writeFileAtomically(at, *other).ok());
         }},
    };
    const auto asks = [&](const Answer<bool>& answer) {
        return !answer.result && answer.error &&
               answer.error->is(Domain::kErrorDomain, Domain::kBackupLacksPictures) &&
               model::BackupLosses::of(*answer.error) == std::vector{loss};
    };
    const auto restoredWithout = [&](const Answer<bool>& answer, const std::shared_ptr<DAccount>& into) {
        ASSERT_TRUE(answer.result) << (answer.error ? answer.error->describe() : "");
        ASSERT_TRUE(into);
        EXPECT_TRUE(isLeftCount(answer.error, DAccount::kPicturesLeftOutBeforeRestore, "1"));
        EXPECT_EQ(model::BackupLosses::of(*answer.error), std::vector{loss}) << "said again at the end";
        EXPECT_EQ(documentCount(into), 2u);
        auto expected = original;
        expected[lost] = {};
        EXPECT_EQ(contentsOf(into->accountURL() / "im"), expected) << "the rest whole, the lost scan empty";
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = folder() / "im" / lost;
        // Over the account that still holds the scan: it is kept, nothing to ask.
        c.damage(picture);
        ASSERT_TRUE(download().result);
        const auto kept = restore("2468");
        ASSERT_TRUE(kept.result) << (kept.error ? kept.error->describe() : "");
        EXPECT_FALSE(kept.error) << kept.error->describe();
        EXPECT_EQ(contentsOf(account->accountURL() / "im"), original) << "kept, never emptied";

        // Without a copy that opens: the question, and nothing changes until the yes.
        flipMiddle(account->accountURL() / "im" / lost);
        addDocuments(account, {std::make_shared<model::DNotes>()});
        const auto before = contentsOf(account->accountURL() / "im");
        ASSERT_TRUE(download().result);
        EXPECT_TRUE(asks(restore("2468")));
        const auto other =
            std::ranges::find_if(original, [&](const auto& entry) { return entry.first != lost; });
        EXPECT_TRUE(asks(restore("2468", {other->first}))) << "a yes to other pictures is no yes to this one";
        EXPECT_EQ(documentCount(account), 3u);
        EXPECT_EQ(contentsOf(account->accountURL() / "im"), before);
        restoredWithout(restore("2468", {lost}), account);

        // At the first start: the same question; no account until the yes.
        domain->queue()->sync([&] { ASSERT_TRUE(account->deleteWithError().ok()); });
        ASSERT_TRUE(download().result);
        EXPECT_TRUE(asks(restore("2468")));
        EXPECT_TRUE(domain->accounts().value_or(std::vector<std::shared_ptr<DAccount>>{}).empty());
        const auto created = restore("2468", {lost});
        restoredWithout(created, domain->signedInAccount());
        account = domain->signedInAccount();

        // The next case starts from the whole account and backup.
        ASSERT_TRUE(files::writeFileAtomically(account->accountURL() / "im" / lost, original.at(lost)).ok());
        ASSERT_TRUE(files::writeFileAtomically(picture, backedUp).ok());
    }
}

// Both backups held a scan that opened; then its copy in the account was damaged, or went, and the
// next backup replaced the folder without it, saying only that a damaged scan was left out: the
// only copy that opened was gone. The backup carries the copy it held into its new folder, says
// which scan is damaged here and that the backup keeps its earlier copy, and a restore on another
// machine brings the good one back. A copy the backup holds that does not open keeps nothing.
TEST_F(AccountBackupTest, ABackupKeepsItsGoodCopyOfAScanDamagedInTheAccount) {
    auto account = accountWithPassport();
    auto mother = std::make_shared<model::DRuPassport>();
    mother->setName(std::string("Паспорт мамы"));
    mother->setScans({model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.9))});
    addDocuments(account, {mother});
    const std::string scan = mother->scans()[1]->image()->ref()->uid();
    const std::string other = mother->scans()[0]->image()->ref()->uid();
    const auto whole = contentsOf(account->accountURL() / "im");
    backUp(account, std::make_shared<Screen>());
    const model::BackupLosses::Loss loss{scan, "Паспорт мамы", model::BackupLosses::Role::Scan, 2};

    struct Case {
        const char* name;
        std::function<void(const files::Path&)> spoil;
    };
    const Case cases[] = {
        {"16 bytes flipped", flipMiddle},
        {"the file gone", [](const files::Path& at) { ASSERT_TRUE(files::removeAll(at).ok()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(account->accountURL() / "im" / scan);
        for (int round = 0; round < 2; ++round) {
            const auto screen = std::make_shared<Screen>();
            backUp(account, screen);
            const auto& error = screen->results[0].second;
            ASSERT_TRUE(error) << "not a plain success";
            EXPECT_TRUE(isLeftCount(error, DAccount::kPicturesKeptInBackup, "1")) << error->describe();
            EXPECT_EQ(error->userInfo.at(DAccount::kPicturesAlsoLeftOutKey), "0");
            EXPECT_EQ(model::BackupLosses::of(*error), std::vector{loss});
            EXPECT_EQ(testing_support::readBytes(folder() / "im" / scan).valueOr({}), whole.at(scan))
                << "the good copy is carried into the new folder";
            EXPECT_FALSE(files::exists(folder() / model::BackupContents::kLeftOutName)) << "nothing left out";
        }
        // On another machine (no account to stand in): the good copy comes back.
        domain->queue()->sync([&] { ASSERT_TRUE(account->deleteWithError().ok()); });
        ASSERT_TRUE(download().result);
        const auto restored = restore("2468");
        ASSERT_TRUE(restored.result) << (restored.error ? restored.error->describe() : "");
        EXPECT_FALSE(restored.error) << restored.error->describe();
        account = domain->signedInAccount();
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(contentsOf(account->accountURL() / "im"), whole);
    }

    // The backup's own copy of one of two damaged scans does not open either, whatever stands
    // under its name: only the other is kept, and the success says so beside the one left out.
    flipMiddle(account->accountURL() / "im" / scan);
    flipMiddle(account->accountURL() / "im" / other);
    const accounttest::TemporaryDirectory outside;
    for (const auto& copy : backup_testing::copiesThatDoNotOpen(whole.at(other), "2468", outside.path())) {
        SCOPED_TRACE(copy.name);
        copy.put(folder() / "im" / other);
        const auto screen = std::make_shared<Screen>();
        backUp(account, screen);
        const auto& error = screen->results[0].second;
        ASSERT_TRUE(error);
        EXPECT_TRUE(isLeftCount(error, DAccount::kPicturesKeptInBackup, "1")) << error->describe();
        EXPECT_EQ(error->userInfo.at(DAccount::kPicturesAlsoLeftOutKey), "1");
        EXPECT_EQ(model::BackupLosses::of(*error), std::vector{loss});
        EXPECT_EQ(model::BackupContents::readLeftOut(folder(), "2468").valueOr({}),
                  std::set<std::string>{other});
        EXPECT_FALSE(files::exists(folder() / "im" / other)) << "a copy that does not open is no copy";
        EXPECT_EQ(testing_support::readBytes(folder() / "im" / scan).valueOr({}), whole.at(scan));
        EXPECT_EQ(testing_support::readBytes(outside.path() / "good").valueOr(whole.at(other)),
                  whole.at(other))
            << "nothing elsewhere is touched";
    }
}

} // namespace account_backup
} // namespace
