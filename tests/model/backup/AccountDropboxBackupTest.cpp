#include "model/account/AccountTestSupport.h"
#include "model/account/DAccountBackup.h"
#include "model/backup/BackupContents.h"
#include "model/backup/BackupLosses.h"
#include "model/backup/CopiesThatDoNotOpen.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/store/PImageStore.h"
#include "platform/core/Uuid.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/Reachability.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
namespace account_dropbox_backup {

using accounttest::Answer;
using model::DAccount;
using model::Domain;
using model::PPassword;
namespace dropbox = services::dropbox;
namespace files = core::files;

class Screen final : public model::DAccountBackupDelegate {
public:
    void accountDoingICloudBackup(DAccount&, bool doing) override {
        events.push_back(doing ? "iCloud yes" : "iCloud no");
    }
    void accountDoingDropboxBackup(DAccount&, bool doing) override {
        events.push_back(doing ? "Dropbox yes" : "Dropbox no");
    }
    void accountDidCompleteICloudBackup(DAccount&, std::optional<double>,
                                        std::optional<core::Error>) override {
        events.push_back("iCloud done");
    }
    void accountDidCompleteDropboxBackup(DAccount&, std::optional<double> result,
                                         std::optional<core::Error> error) override {
        EXPECT_TRUE(core::RunLoop::main().isLoopThread());
        results.emplace_back(result, error);
        events.push_back("Dropbox done");
    }
    void accountDidReceiveICloudBackupProgress(DAccount&, float) override {
        events.push_back("iCloud progress");
    }
    void accountDidReceiveDropboxBackupProgress(DAccount&, float progress) override {
        EXPECT_TRUE(core::RunLoop::main().isLoopThread());
        progressValues.push_back(progress);
        events.push_back("Dropbox progress");
    }

    std::vector<std::string> events;
    std::vector<float> progressValues;
    std::vector<std::pair<std::optional<double>, std::optional<core::Error>>> results;
};

// An account over the registry's real queues and a linked app folder whose transfers move by hand.
class AccountDropboxBackupTest : public accounttest::DomainTest {
protected:
    void SetUp() override {
        accounttest::DomainTest::SetUp();
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
        fileSystem =
            dropbox::DropboxFileSystem::create(std::make_shared<dropbox::DropboxAccount>(appFolder.path()));
        fileSystem->setManualTransfers(true);
        fileSystem->setChunkSize(64);
        dropbox::DropboxFileSystem::setShared(fileSystem);
    }
    void TearDown() override {
        fileSystem->finishTransfers();
        accounttest::DomainTest::TearDown();
        dropbox::DropboxFileSystem::setShared(nullptr);
        services::Reachability::setShared(nullptr);
    }

    void pump() {
        for (int i = 0; i < 6; ++i) {
            domain->queue()->drain();
            core::RunLoop::main().runUntilIdle();
        }
    }

    std::shared_ptr<DAccount> accountWithPassport() {
        auto account = signUp(PPassword::masterPassword("секрет", ""));
        auto passport = std::make_shared<model::DRuPassport>();
        passport->setScans({model::DScan::initWithImage(picture(0.7))});
        addDocuments(account, {passport});
        return account;
    }

    // The passport and a second one with two more scans.
    std::shared_ptr<DAccount> accountWithThreeScans() {
        auto account = accountWithPassport();
        auto second = std::make_shared<model::DRuPassport>();
        second->setScans(
            {model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.9))});
        addDocuments(account, {second});
        return account;
    }

    // A backup let run to its end; the screen's one report.
    std::pair<std::optional<double>, std::optional<core::Error>>
    backUp(const std::shared_ptr<DAccount>& account) {
        const auto screen = std::make_shared<Screen>();
        account->setBackupDelegate(screen);
        account->backupIntoDropbox();
        for (int round = 0; round < 4; ++round) {
            pump();
            fileSystem->finishTransfers();
        }
        pump();
        EXPECT_EQ(screen->results.size(), 1u);
        return screen->results.empty() ? std::pair<std::optional<double>, std::optional<core::Error>>{}
                                       : screen->results.front();
    }

    // Both queues of the registry and the main loop, until nothing moves.
    void settleBoth() {
        for (int i = 0; i < 6; ++i) {
            domain->secondaryQueue()->drain();
            domain->queue()->drain();
            core::RunLoop::main().runUntilIdle();
        }
    }

    // Downloads the backup and restores it with the password, as the restore sequence does.
    Answer<bool> downloadAndRestore(const std::string& password) {
        Answer<std::optional<model::PAccount>> header;
        domain->downloadDropboxBackupWithProgress(nullptr, header.recorder());
        settleBoth();
        EXPECT_EQ(header.calls, 1);
        Answer<bool> restored;
        if (!header.result) {
            restored.error = header.error;
            return restored;
        }
        domain->syncInWithPassword(password, restored.recorder());
        settleBoth();
        EXPECT_EQ(restored.calls, 1);
        return restored;
    }

    std::vector<std::string> pictureNames(const std::shared_ptr<DAccount>& account) const {
        auto names = files::listNames(account->accountURL() / DAccount::kImagesDirectoryName).valueOr({});
        std::sort(names.begin(), names.end());
        return names;
    }

    // What a restore of the app folder as it is now brings back on another machine: a client of
    // its own (the process that was backing up is gone) and a fresh data directory.
    struct Restored {
        Answer<bool> answer;
        std::size_t documents{0};
        std::map<std::string, core::Bytes> pictures;
    };
    Restored restoreElsewhere(const std::string& password) {
        Restored restored;
        accounttest::TemporaryDirectory elsewhere;
        const auto other = Domain::create(elsewhere.path() / "data");
        const auto linked = dropbox::DropboxFileSystem::shared();
        dropbox::DropboxFileSystem::setShared(dropbox::DropboxFileSystem::create(
            std::make_shared<dropbox::DropboxAccount>(appFolder.path()), elsewhere.path() / "staging"));
        const auto settleOther = [&] {
            for (int i = 0; i < 6; ++i) {
                other->secondaryQueue()->drain();
                other->queue()->drain();
                core::RunLoop::main().runUntilIdle();
            }
        };
        Answer<std::optional<model::PAccount>> header;
        other->downloadDropboxBackupWithProgress(nullptr, header.recorder());
        settleOther();
        if (header.result) {
            other->syncInWithPassword(password, restored.answer.recorder());
            settleOther();
        } else {
            restored.answer.error = header.error;
        }
        if (const auto account = other->signedInAccount(); account && restored.answer.result) {
            restored.documents = account->user()->folders().front()->documents().size();
            restored.pictures = contentsOfFolder(account->accountURL() / DAccount::kImagesDirectoryName);
            other->queue()->sync([&] { (void)account->signOutWithError(); });
        }
        settleOther();
        dropbox::DropboxFileSystem::setShared(linked);
        return restored;
    }

    static std::map<std::string, core::Bytes> contentsOfFolder(const files::Path& folder) {
        std::map<std::string, core::Bytes> contents;
        for (const auto& name : files::listNames(folder).valueOr({}))
            contents[name] = testing_support::readBytes(folder / name).valueOr({});
        return contents;
    }

    accounttest::TemporaryDirectory appFolder;
    std::shared_ptr<dropbox::DropboxFileSystem> fileSystem;
};

// A remote picture damaged in the folder with its size unchanged stayed damaged while every later
// backup under the same password reported success, and every restore was refused. The next backup
// finds it by the service's content hash and uploads it again.
TEST_F(AccountDropboxBackupTest, AFlippedPictureIsRepairedByTheNextBackupAndARestoreBringsBackEveryPicture) {
    const auto account = accountWithThreeScans();
    const auto pictures = pictureNames(account);
    ASSERT_EQ(pictures.size(), 3u);
    ASSERT_TRUE(backUp(account).first);

    const auto remote = appFolder.path() / "AccountBackup" / "im" / pictures[1];
    auto bytes = testing_support::readBytes(remote);
    ASSERT_TRUE(bytes.ok());
    const std::size_t middle = bytes->size() / 2;
    for (std::size_t i = middle; i < middle + 16; ++i)
        (*bytes)[i] = static_cast<std::uint8_t>(~(*bytes)[i]);
    ASSERT_TRUE(files::writeFileAtomically(remote, *bytes).ok());

    const auto repaired = backUp(account);
    ASSERT_TRUE(repaired.first) << (repaired.second ? repaired.second->describe() : "");
    for (const auto& name : pictures)
        EXPECT_EQ(testing_support::readBytes(appFolder.path() / "AccountBackup" / "im" / name).valueOr({}),
                  testing_support::readBytes(account->accountURL() / "im" / name).valueOr({}))
            << name;

    const auto restored = downloadAndRestore("секрет");
    ASSERT_TRUE(restored.result) << (restored.error ? restored.error->describe() : "");
    EXPECT_FALSE(restored.error);
    EXPECT_EQ(pictureNames(domain->signedInAccount()), pictures) << "every picture comes back";
}

// A scan damaged in the account before its backup is left out of it, and the backup was confirmed
// yet never restorable. The backup lists it beside its store, a restore brings back every other
// picture and says one scan was left out, and a later backup that leaves nothing out drops the list.
TEST_F(AccountDropboxBackupTest, ABackupThatLeftADamagedScanOutRestoresWithoutIt) {
    const auto account = accountWithThreeScans();
    const auto pictures = pictureNames(account);
    ASSERT_EQ(pictures.size(), 3u);
    const std::string damaged = pictures[2];
    const auto scan = account->accountURL() / "im" / damaged;
    const auto whole = testing_support::readBytes(scan);
    ASSERT_TRUE(whole.ok());
    auto bytes = *whole;
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    ASSERT_TRUE(files::writeFileAtomically(scan, bytes).ok());
    std::vector<std::string> kept = pictures;
    std::erase(kept, damaged);
    std::vector<core::Bytes> keptBytes;
    for (const auto& name : kept)
        keptBytes.push_back(testing_support::readBytes(account->accountURL() / "im" / name).valueOr({}));

    const auto remoteList = appFolder.path() / "AccountBackup" / model::BackupContents::kLeftOutName;
    const auto backedUp = backUp(account);
    ASSERT_TRUE(backedUp.first) << (backedUp.second ? backedUp.second->describe() : "");
    ASSERT_TRUE(backedUp.second);
    EXPECT_EQ(backedUp.second->userInfo.at(DAccount::kPicturesLeftCountKey), "1");
    EXPECT_EQ(model::BackupContents::readLeftOut(remoteList.parent_path(), "секрет").valueOr({}),
              std::set<std::string>{damaged})
        << "sealed under the account's password";

    const auto restored = downloadAndRestore("секрет");
    ASSERT_TRUE(restored.result) << (restored.error ? restored.error->describe() : "");
    ASSERT_TRUE(restored.error) << "the success says a scan was left out";
    EXPECT_TRUE(restored.error->is(DAccount::kErrorDomain, DAccount::kPicturesLeftOutBeforeRestore))
        << restored.error->describe();
    EXPECT_EQ(restored.error->userInfo.at(DAccount::kPicturesLeftCountKey), "1");
    EXPECT_EQ(pictureNames(domain->signedInAccount()), pictures) << "every other picture comes back";
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(
            testing_support::readBytes(domain->signedInAccount()->accountURL() / "im" / kept[i]).valueOr({}),
            keptBytes[i])
            << kept[i];
    EXPECT_EQ(testing_support::contentOf(scan), "")
        << "the scan left out comes back as the damaged picture it was";

    // Once the scan is whole again, nothing is left out and the list goes with the next backup.
    ASSERT_TRUE(files::writeFileAtomically(scan, *whole).ok());
    const auto plain = backUp(account);
    ASSERT_TRUE(plain.first);
    EXPECT_FALSE(plain.second) << plain.second->describe();
    EXPECT_FALSE(files::exists(remoteList));
    const auto full = downloadAndRestore("секрет");
    ASSERT_TRUE(full.result) << (full.error ? full.error->describe() : "");
    EXPECT_FALSE(full.error);
    EXPECT_EQ(pictureNames(domain->signedInAccount()), pictures);
}

// Under a picture's name in the account, something that holds no picture (a pipe, a file larger
// than any picture) made every backup fail. It is left out as a damaged picture is, and the
// backup's success says so.
TEST_F(AccountDropboxBackupTest, AnEntryThatIsNoPictureIsLeftOutAndTheSuccessSaysSo) {
    struct Case {
        const char* name;
        std::function<void(const files::Path&)> plant;
    };
    const Case cases[] = {
        {"a pipe", [](const files::Path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"an oversized file",
         [](const files::Path& at) {
             ASSERT_TRUE(files::writeFileAtomically(at, std::string("x")).ok());
             std::filesystem::resize_file(at, model::PImageStore::kFileLimit.bytes + 1);
         }},
    };
    const auto account = accountWithPassport();
    const auto pictures = pictureNames(account);
    ASSERT_EQ(pictures.size(), 1u);
    const auto picture = account->accountURL() / "im" / pictures[0];
    const auto whole = testing_support::readBytes(picture);
    ASSERT_TRUE(whole.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(files::removeAll(picture).ok());
        c.plant(picture);
        const auto [result, error] = backUp(account);
        ASSERT_TRUE(result) << (error ? error->describe() : "");
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->is(DAccount::kErrorDomain, DAccount::kPicturesLeftOutOfBackup))
            << error->describe();
        EXPECT_EQ(error->userInfo.at(DAccount::kPicturesLeftCountKey), "1");
        EXPECT_FALSE(files::exists(appFolder.path() / "AccountBackup" / "im" / pictures[0]));
        EXPECT_FALSE(files::exists(account->accountURL() / DAccount::kBackupStagingDirectoryName));
        (void)files::removeAll(picture);
        ASSERT_TRUE(files::writeFileAtomically(picture, *whole).ok());
    }
    const auto [result, error] = backUp(account);
    ASSERT_TRUE(result);
    EXPECT_FALSE(error) << "nothing left out: a plain success";
}

// A link or a folder planted where the backup writes (a picture's place, a stale picture's, the
// list of left-out pictures, the store, the picture folder, the backup folder itself) made every
// later backup report success while it stayed, or fail without a cause, and every restore refused
// it. Each backup now removes it without following it, and the restore brings back every picture.
TEST_F(AccountDropboxBackupTest, ALinkOrFolderPlantedInTheBackupIsReplacedAndTheRestoreIsWhole) {
    const auto account = accountWithThreeScans();
    const auto pictures = pictureNames(account);
    ASSERT_EQ(pictures.size(), 3u);
    std::vector<core::Bytes> pictureBytes;
    for (const auto& name : pictures)
        pictureBytes.push_back(testing_support::readBytes(account->accountURL() / "im" / name).valueOr({}));

    // What a link may point at: a file and a folder outside the app folder, which must stay as they are.
    const files::Path outside = appFolder.path().parent_path() / ("outside-" + core::makeUuidString());
    ASSERT_TRUE(files::createDirectories(outside / "folder").ok());
    ASSERT_TRUE(files::writeFileAtomically(outside / "file", std::string_view("not yours")).ok());
    ASSERT_TRUE(
        files::writeFileAtomically(outside / "folder" / pictures[0], std::string_view("nor this")).ok());
    const auto remote = appFolder.path() / "AccountBackup";
    const std::string foreign = "EEEEEEEE-0000-4000-8000-00000000000E";
    const auto linkTo = [](const files::Path& target) {
        return [target](const files::Path& at) {
            (void)files::removeAll(at);
            std::filesystem::create_symlink(target, at);
        };
    };
    const auto folder = [](const files::Path& at) {
        (void)files::removeAll(at);
        ASSERT_TRUE(files::createDirectories(at / "inner").ok());
    };
    struct Case {
        std::string name;
        files::Path at;
        std::function<void(const files::Path&)> plant;
    };
    const Case cases[] = {
        {"a link in a picture's place", remote / "im" / pictures[1], linkTo(outside / "file")},
        {"a folder in a picture's place", remote / "im" / pictures[1], folder},
        {"a link under a name no store names", remote / "im" / foreign, linkTo(outside / "file")},
        {"a folder under a name no store names", remote / "im" / foreign, folder},
        {"a link as the list of left-out pictures", remote / model::BackupContents::kLeftOutName,
         linkTo(outside / "file")},
        {"a link in the store's place", remote / "ob", linkTo(outside / "file")},
        {"a folder in the store's place", remote / "ob", folder},
        {"a link as the picture folder", remote / "im", linkTo(outside / "folder")},
        {"a link as the backup folder", remote, linkTo(outside / "folder")},
        {"a link as a replacement waiting to be moved in", appFolder.path() / "AccountBackup.pending",
         linkTo(outside / "folder")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(backUp(account).first);
        c.plant(c.at);
        for (int round = 0; round < 2; ++round) {
            const auto [result, error] = backUp(account);
            ASSERT_TRUE(result) << round << ": " << (error ? error->describe() : "");
            EXPECT_FALSE(error) << error->describe();
            EXPECT_FALSE(std::filesystem::is_symlink(c.at)) << "the link is gone";
            EXPECT_TRUE(files::isDirectory(remote / "im"));
            for (std::size_t i = 0; i < pictures.size(); ++i)
                EXPECT_EQ(testing_support::readBytes(remote / "im" / pictures[i]).valueOr({}),
                          pictureBytes[i])
                    << pictures[i];
        }
        EXPECT_FALSE(files::exists(remote / "im" / foreign));
        EXPECT_EQ(testing_support::contentOf(outside / "file"), "not yours") << "nothing is followed";
        EXPECT_EQ(testing_support::contentOf(outside / "folder" / pictures[0]), "nor this");

        const auto restored = downloadAndRestore("секрет");
        ASSERT_TRUE(restored.result) << (restored.error ? restored.error->describe() : "");
        EXPECT_FALSE(restored.error);
        ASSERT_EQ(pictureNames(domain->signedInAccount()), pictures);
        for (std::size_t i = 0; i < pictures.size(); ++i)
            EXPECT_EQ(testing_support::readBytes(domain->signedInAccount()->accountURL() / "im" / pictures[i])
                          .valueOr({}),
                      pictureBytes[i])
                << pictures[i];
    }
    (void)files::removeAll(outside);
}

TEST_F(AccountDropboxBackupTest, BackUpWithProgressReplayAndTheLastDate) {
    const auto account = accountWithPassport();
    Answer<std::optional<double>> before;
    account->getLastDropboxBackupDateWithCompletion(before.recorder());
    pump();
    EXPECT_EQ(before.calls, 1);
    EXPECT_EQ(before.result, std::nullopt) << "no backup yet";
    EXPECT_FALSE(before.error);

    const auto screen = std::make_shared<Screen>();
    account->setBackupDelegate(screen);
    pump();
    screen->events.clear();
    account->backupIntoDropbox();
    account->backupIntoDropbox(); // finds the first one running
    pump();
    ASSERT_FALSE(screen->events.empty());
    EXPECT_EQ(screen->events[0], "Dropbox yes");
    EXPECT_EQ(std::count(screen->events.begin(), screen->events.end(), "Dropbox yes"), 1);

    fileSystem->stepTransfers(1);
    pump();
    ASSERT_NE(account->backups().activeDropboxBackup(), nullptr);
    const float progress = account->backups().activeDropboxBackup()->currentProgress();
    const auto late = std::make_shared<Screen>();
    account->setBackupDelegate(late);
    pump();
    EXPECT_EQ(late->events, (std::vector<std::string>{"iCloud no", "Dropbox yes", "Dropbox progress"}));
    EXPECT_FLOAT_EQ(late->progressValues.back(), progress);

    fileSystem->finishTransfers();
    pump();
    ASSERT_EQ(late->results.size(), 1u);
    ASSERT_TRUE(late->results[0].first)
        << (late->results[0].second ? late->results[0].second->describe() : "");
    EXPECT_EQ(late->events.back(), "Dropbox done");
    EXPECT_TRUE(screen->results.empty()) << "reports go to the delegate of the moment";
    EXPECT_FALSE(files::exists(account->accountURL() / DAccount::kBackupStagingDirectoryName));
    EXPECT_EQ(account->backups().activeDropboxBackup(), nullptr);

    Answer<std::optional<double>> after;
    account->getLastDropboxBackupDateWithCompletion(after.recorder());
    pump();
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(after.result, late->results[0].first);
}

TEST_F(AccountDropboxBackupTest, RefusedWithoutNetworkAndDatelessWithoutALink) {
    const auto account = accountWithPassport();
    services::Reachability::setShared(std::make_shared<services::FakeReachability>(false));
    const auto screen = std::make_shared<Screen>();
    account->setBackupDelegate(screen);
    pump();
    screen->events.clear();
    account->backupIntoDropbox();
    pump();
    EXPECT_EQ(screen->events, (std::vector<std::string>{"Dropbox done"}));
    ASSERT_EQ(screen->results.size(), 1u);
    EXPECT_TRUE(screen->results[0].second &&
                screen->results[0].second->is(Domain::kErrorDomain, Domain::kNetworkNotReachable));
    EXPECT_FALSE(files::exists(account->accountURL() / DAccount::kBackupStagingDirectoryName));

    dropbox::DropboxFileSystem::setShared(nullptr);
    Answer<std::optional<double>> unlinked;
    account->getLastDropboxBackupDateWithCompletion(unlinked.recorder());
    pump();
    EXPECT_EQ(unlinked.calls, 1);
    EXPECT_EQ(unlinked.result, std::nullopt);
    EXPECT_FALSE(unlinked.error);
}

// Damages a picture file in place, its size unchanged, as a failing disk would.
void damage(const files::Path& file) {
    auto bytes = testing_support::readBytes(file);
    ASSERT_TRUE(bytes.ok());
    for (std::size_t i = bytes->size() / 2; i < bytes->size() / 2 + 16 && i < bytes->size(); ++i)
        (*bytes)[i] = static_cast<std::uint8_t>(~(*bytes)[i]);
    ASSERT_TRUE(files::writeFileAtomically(file, *bytes).ok());
}

// Every file below a folder, by its path there, with its bytes.
std::map<std::string, core::Bytes> treeOf(const files::Path& folder) {
    std::map<std::string, core::Bytes> tree;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            tree[std::filesystem::relative(it->path(), folder).string()] =
                testing_support::readBytes(it->path()).valueOr({});
    return tree;
}

// A backup cut off between its list of left-out scans and its store (killed, or its store's upload
// failing) left a folder that no restore took: the list spoke for the store that had not landed yet,
// or the store that had landed was beside the list of the one before. At every instant of a backup,
// and after a failure at any step, the folder must restore as the old backup or the new one, each
// picture of it given back and nothing asked. Every state is restored as on another machine: a
// client of its own (the backing-up process is gone) and a fresh data directory.
TEST_F(AccountDropboxBackupTest, ABackupCutOffAnywhereRestoresAsTheOldBackupOrTheNewOne) {
    // What one backup holds: its documents, the pictures its store names, those it left out.
    struct Held {
        std::size_t documents{0};
        std::vector<std::string> pictures;
        std::set<std::string> leftOut;
    };
    struct Scenario {
        const char* name;
        bool damagedBefore;  // a scan damaged before the old backup, which lists it
        bool mended;         // that scan whole again before the new backup
        bool newScanDamaged; // the new document's scan damaged before the new backup (never held)
        bool damagedSince;   // a scan the old backup holds damaged before the new one (it keeps it)
    };
    const Scenario scenarios[] = {
        {"a list, then a list", true, false, false, false},
        {"a list, then none: the scan mended", true, true, false, false},
        {"none, then a list", false, false, true, false},
        {"none, then none", false, false, false, false},
        {"a scan damaged since the old backup, kept", false, false, false, true},
    };
    enum class Cut { Anywhere, StoreUploadFails, ListUploadFails, OldListStays, StalePictureStays };
    const core::Error denied{"NSURLErrorDomain", -1012, "denied"};
    const std::string password = "секрет";
    const auto remote = appFolder.path() / "AccountBackup";
    // A file lands whole at its last chunk: one chunk a file, and each step may land one.
    fileSystem->setChunkSize(1 << 20);

    for (const auto& scenario : scenarios) {
        for (const Cut cut : {Cut::Anywhere, Cut::StoreUploadFails, Cut::ListUploadFails, Cut::OldListStays,
                              Cut::StalePictureStays}) {
            const bool newList = (scenario.damagedBefore && !scenario.mended) || scenario.newScanDamaged;
            if ((cut == Cut::ListUploadFails && !newList) ||
                (cut == Cut::OldListStays && (!scenario.damagedBefore || newList)))
                continue;
            SCOPED_TRACE(std::string(scenario.name) + ", cut " + std::to_string(static_cast<int>(cut)));
            if (const auto previous = domain->signedInAccount())
                domain->queue()->sync([&] { ASSERT_TRUE(previous->deleteWithError().ok()); });
            (void)files::removeAll(remote);

            // The old backup.
            const auto account = accountWithThreeScans();
            const auto images = account->accountURL() / DAccount::kImagesDirectoryName;
            // Every picture as it was whole, by name: a backup's copy is always this.
            auto whole = contentsOfFolder(images);
            const auto documents = account->user()->folders().front()->documents();
            ASSERT_EQ(documents.size(), 2u);
            const std::string x = documents[1]->scans()[1]->image()->ref()->uid();
            const std::string y = documents[1]->scans()[0]->image()->ref()->uid();
            const std::string stale = documents[0]->scans()[0]->image()->ref()->uid();
            if (scenario.damagedBefore)
                damage(images / x);
            ASSERT_TRUE(backUp(account).first);
            Held old{2, pictureNames(account), {}};
            if (scenario.damagedBefore)
                old.leftOut = {x};

            // The account as the new backup takes it: the first passport's scan replaced (its old
            // picture goes from the backup last), a new document with a scan.
            if (scenario.mended) {
                ASSERT_TRUE(files::writeFileAtomically(images / x, whole.at(x)).ok());
            }
            documents[0]->setScans({model::DScan::initWithImage(picture(0.33))});
            Answer<bool> edited;
            documents[0]->saveWithCompletion(edited.recorder());
            pump();
            ASSERT_TRUE(edited.result);
            auto note = std::make_shared<model::DRuPassport>();
            note->setScans({model::DScan::initWithImage(picture(0.55))});
            addDocuments(account, {note});
            const std::string q = note->scans()[0]->image()->ref()->uid();
            for (auto& [name, bytes] : contentsOfFolder(images))
                whole.try_emplace(name, std::move(bytes));
            if (scenario.newScanDamaged)
                damage(images / q);
            if (scenario.damagedSince)
                damage(images / y);
            Held fresh{3, pictureNames(account), {}};
            if (scenario.damagedBefore && !scenario.mended)
                fresh.leftOut.insert(x);
            if (scenario.newScanDamaged)
                fresh.leftOut.insert(q);

            int oldSeen = 0;
            int newSeen = 0;
            const auto restoresWhole = [&](const std::string& when) {
                SCOPED_TRACE(when);
                const auto restored = restoreElsewhere(password);
                ASSERT_TRUE(restored.answer.result)
                    << (restored.answer.error ? restored.answer.error->describe() : "no error");
                const Held& held = restored.documents == old.documents ? old : fresh;
                ASSERT_EQ(restored.documents, held.documents) << "neither the old backup nor the new one";
                (held.documents == old.documents ? oldSeen : newSeen) += 1;
                // A picture the old backup left out may have landed with the new one already: then
                // it comes back whole. Only what the backup left out may come back empty, and the
                // restore names exactly those.
                std::vector<std::string> names;
                std::set<std::string> empty;
                for (const auto& [name, bytes] : restored.pictures) {
                    names.push_back(name);
                    if (bytes.empty() && held.leftOut.contains(name))
                        empty.insert(name);
                    else
                        EXPECT_EQ(bytes, whole.at(name)) << name;
                }
                if (empty.empty()) {
                    EXPECT_FALSE(restored.answer.error) << restored.answer.error->describe();
                } else {
                    ASSERT_TRUE(restored.answer.error);
                    EXPECT_TRUE(restored.answer.error->is(DAccount::kErrorDomain,
                                                          DAccount::kPicturesLeftOutBeforeRestore))
                        << restored.answer.error->describe();
                    EXPECT_EQ(model::BackupLosses::picturesOf(*restored.answer.error), empty);
                }
                EXPECT_EQ(names, held.pictures);
            };

            const auto screen = std::make_shared<Screen>();
            account->setBackupDelegate(screen);
            pump();
            switch (cut) {
            case Cut::Anywhere:
                break;
            case Cut::StoreUploadFails:
                fileSystem->injectFailure(dropbox::DropboxFileSystem::Operation::Transfer,
                                          dropbox::DropboxPath::parse("/AccountBackup/ob"), denied);
                break;
            case Cut::ListUploadFails:
                fileSystem->injectFailure(dropbox::DropboxFileSystem::Operation::Transfer,
                                          dropbox::DropboxPath::parse(std::string("/AccountBackup/") +
                                                                      model::BackupContents::kLeftOutName),
                                          denied);
                break;
            case Cut::OldListStays:
                fileSystem->injectFailure(dropbox::DropboxFileSystem::Operation::Delete,
                                          dropbox::DropboxPath::parse(std::string("/AccountBackup/") +
                                                                      model::BackupContents::kLeftOutName),
                                          denied);
                break;
            case Cut::StalePictureStays:
                fileSystem->injectFailure(dropbox::DropboxFileSystem::Operation::Delete,
                                          dropbox::DropboxPath::parse("/AccountBackup/im/" + stale), denied);
                break;
            }
            account->backupIntoDropbox();
            pump();
            if (cut == Cut::Anywhere) {
                // The folder changes only as a file lands whole: each change is an instant of its own.
                auto seen = treeOf(remote);
                restoresWhole("before anything landed");
                if (HasFatalFailure())
                    return;
                for (int step = 0; step < 10000 && screen->results.empty(); ++step) {
                    fileSystem->stepTransfers(1);
                    pump();
                    if (auto now = treeOf(remote); now != seen) {
                        seen = std::move(now);
                        restoresWhole("after step " + std::to_string(step));
                        if (HasFatalFailure())
                            return;
                    }
                }
                ASSERT_EQ(screen->results.size(), 1u);
                EXPECT_GE(oldSeen, 1);
                EXPECT_GE(newSeen, 1);
            } else {
                for (int round = 0; round < 4 && screen->results.empty(); ++round) {
                    fileSystem->finishTransfers();
                    pump();
                }
                ASSERT_EQ(screen->results.size(), 1u);
                const bool failed = cut == Cut::StoreUploadFails || cut == Cut::ListUploadFails;
                EXPECT_EQ(screen->results[0].first.has_value(), !failed)
                    << (screen->results[0].second ? screen->results[0].second->describe() : "");
                restoresWhole("after the failure");
                if (HasFatalFailure())
                    return;
                if (failed) {
                    EXPECT_EQ(oldSeen, 1) << "the store never landed";
                }
            }
            // The list that would not go speaks for the store before: the restore above took the
            // folder all the same, as the store lacks nothing.
            if (screen->results[0].first && cut != Cut::OldListStays) {
                EXPECT_EQ(model::BackupContents::readLeftOut(remote, password)
                              .valueOr(std::set<std::string>{"refused"}),
                          fresh.leftOut);
            }
            if (screen->results[0].first) {
                EXPECT_EQ(files::exists(remote / model::BackupContents::kLeftOutName),
                          newList || cut == Cut::OldListStays);
                EXPECT_EQ(files::exists(remote / "im" / stale), cut == Cut::StalePictureStays);
            }
        }
    }
}

// Both backups held a scan that opened; then its copy in the account was damaged, or went, and the
// next backup counted the copy it held stale and deleted it, saying only that a damaged scan was
// left out: the only copy that opened was gone. The backup keeps it where it is, says which scan is
// damaged here and that the backup keeps its earlier copy, and a restore brings the good one back. A
// copy the backup holds that does not open either keeps nothing: that scan is left out as before.
TEST_F(AccountDropboxBackupTest, ABackupKeepsItsGoodCopyOfAScanDamagedInTheAccount) {
    const auto account = accountWithThreeScans();
    const auto images = account->accountURL() / DAccount::kImagesDirectoryName;
    const auto whole = contentsOfFolder(images);
    const auto second = account->user()->folders().front()->documents()[1];
    second->setName(std::string("Паспорт мамы"));
    Answer<bool> named;
    second->saveWithCompletion(named.recorder());
    pump();
    ASSERT_TRUE(named.result);
    const std::string scan = second->scans()[1]->image()->ref()->uid();
    const std::string other = second->scans()[0]->image()->ref()->uid();
    const auto remote = appFolder.path() / "AccountBackup";
    ASSERT_TRUE(backUp(account).first);
    ASSERT_TRUE(backUp(account).first);

    struct Case {
        const char* name;
        std::function<void(const files::Path&)> spoil;
    };
    const Case cases[] = {
        {"16 bytes flipped", damage},
        {"the file gone", [](const files::Path& at) { ASSERT_TRUE(files::removeAll(at).ok()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(images / scan);
        for (int round = 0; round < 2; ++round) {
            const auto [result, error] = backUp(account);
            ASSERT_TRUE(result) << (error ? error->describe() : "");
            ASSERT_TRUE(error) << "not a plain success";
            EXPECT_TRUE(error->is(DAccount::kErrorDomain, DAccount::kPicturesKeptInBackup))
                << error->describe();
            EXPECT_EQ(error->userInfo.at(DAccount::kPicturesLeftCountKey), "1");
            EXPECT_EQ(error->userInfo.at(DAccount::kPicturesAlsoLeftOutKey), "0");
            EXPECT_EQ(model::BackupLosses::of(*error),
                      (std::vector<model::BackupLosses::Loss>{
                          {scan, "Паспорт мамы", model::BackupLosses::Role::Scan, 2}}));
            EXPECT_EQ(testing_support::readBytes(remote / "im" / scan).valueOr({}), whole.at(scan))
                << "the good copy stays";
            EXPECT_FALSE(files::exists(remote / model::BackupContents::kLeftOutName)) << "nothing left out";
        }
        // Over the account, and on another machine: the good copy comes back.
        const auto restored = downloadAndRestore("секрет");
        ASSERT_TRUE(restored.result) << (restored.error ? restored.error->describe() : "");
        EXPECT_FALSE(restored.error) << restored.error->describe();
        EXPECT_EQ(contentsOfFolder(images), whole);
        const auto elsewhere = restoreElsewhere("секрет");
        ASSERT_TRUE(elsewhere.answer.result);
        EXPECT_FALSE(elsewhere.answer.error);
        EXPECT_EQ(elsewhere.pictures, whole);
    }

    // The backup's own copy of one damaged scan opens no more, whatever stands under its name:
    // only the other is kept, and the success says so beside the one left out.
    damage(images / scan);
    damage(images / other);
    const accounttest::TemporaryDirectory outside;
    for (const auto& copy : backup_testing::copiesThatDoNotOpen(whole.at(other), "секрет", outside.path())) {
        SCOPED_TRACE(copy.name);
        copy.put(remote / "im" / other);
        const auto [result, error] = backUp(account);
        ASSERT_TRUE(result) << (error ? error->describe() : "");
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->is(DAccount::kErrorDomain, DAccount::kPicturesKeptInBackup)) << error->describe();
        EXPECT_EQ(error->userInfo.at(DAccount::kPicturesLeftCountKey), "1");
        EXPECT_EQ(error->userInfo.at(DAccount::kPicturesAlsoLeftOutKey), "1");
        EXPECT_EQ(model::BackupLosses::picturesOf(*error), std::set<std::string>{scan});
        EXPECT_EQ(model::BackupContents::readLeftOut(remote, "секрет").valueOr({}),
                  std::set<std::string>{other});
        EXPECT_FALSE(files::exists(remote / "im" / other)) << "a copy that does not open is no copy";
        EXPECT_EQ(testing_support::readBytes(remote / "im" / scan).valueOr({}), whole.at(scan));
        EXPECT_EQ(testing_support::readBytes(outside.path() / "good").valueOr(whole.at(other)),
                  whole.at(other))
            << "nothing elsewhere is touched";
    }
    const auto elsewhere = restoreElsewhere("секрет");
    ASSERT_TRUE(elsewhere.answer.result)
        << (elsewhere.answer.error ? elsewhere.answer.error->describe() : "");
    EXPECT_EQ(elsewhere.pictures.at(scan), whole.at(scan));
    EXPECT_EQ(elsewhere.pictures.at(other), core::Bytes()) << "left out: the grey tile";
}

// A restore called off (its password page cancelled, the no to restoring without lost scans) left
// the whole download in the data directory until the next start: tens of megabytes of camera
// pictures. It goes at once, after a restore already asked for has run, and never takes a download
// asked for after the call.
TEST_F(AccountDropboxBackupTest, ARestoreCalledOffTakesItsDownloadAwayAtOnce) {
    const auto account = accountWithThreeScans();
    ASSERT_TRUE(backUp(account).first);
    const auto staged = domain->backupURL() / DAccount::kStoreFileName;
    const auto download = [&](Answer<std::optional<model::PAccount>>& header) {
        domain->downloadDropboxBackupWithProgress(nullptr, header.recorder());
    };

    Answer<std::optional<model::PAccount>> first;
    download(first);
    settleBoth();
    ASSERT_TRUE(first.result);
    ASSERT_TRUE(files::isFile(staged));
    domain->discardDownloadedBackup();
    settleBoth();
    EXPECT_FALSE(files::exists(domain->backupURL()));

    Answer<std::optional<model::PAccount>> second;
    download(second);
    settleBoth();
    ASSERT_TRUE(second.result);
    Answer<bool> restored;
    domain->syncInWithPassword("секрет", restored.recorder());
    domain->discardDownloadedBackup();
    settleBoth();
    ASSERT_TRUE(restored.result) << (restored.error ? restored.error->describe() : "")
                                 << ": the restore under way is whole";
    EXPECT_FALSE(files::exists(domain->backupURL()));

    Answer<std::optional<model::PAccount>> third;
    download(third);
    settleBoth();
    ASSERT_TRUE(third.result);
    domain->discardDownloadedBackup();
    Answer<std::optional<model::PAccount>> later;
    download(later);
    settleBoth();
    ASSERT_TRUE(later.result);
    EXPECT_TRUE(files::isFile(staged)) << "the later download is not the one called off";
    Answer<bool> again;
    domain->syncInWithPassword("секрет", again.recorder());
    settleBoth();
    EXPECT_TRUE(again.result);
}

} // namespace account_dropbox_backup
} // namespace
