/*
 * Drives the account domain against real directories: sign-up, listing, damaged stores, the
 * removal of leftovers at a start, error values and the process-wide instance. The fixture tests
 * work on one domain whose accounts and downloaded backup lie under a documents directory, with a
 * cloud folder beside them. Sign-up is asynchronous: a test queues it, calls settle(), and only
 * then reads the recorded Answer or the signed-in account. Most outcomes are checked twice, on the
 * objects and on the files left on disk.
 */
#include "model/account/Domain.h"

#include "AccountTestSupport.h"
#include "foundation/core/ErrorExtensions.h"
#include "model/account/DAccount.h"
#include "model/backup/ICloudBackup.h"
#include "model/store/PProtocol.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/RemovalBudget.h"
#include "platform/core/Text.h"
#include "platform/core/Uuid.h"
#include "platform/services/CloudContainer.h"
#include "support/FileTestSupport.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using accounttest::Answer;
using model::DAccount;
using model::Domain;
using model::PPassword;

// With a document container of its own, for the start's removal of what backups left there.
class DomainTest : public accounttest::DomainTest {
protected:
    // The base set-up runs first because cloud() is built on its documents path. The container is
    // given the folder only once that exists, and a failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        accounttest::DomainTest::SetUp();
        ASSERT_TRUE(core::files::createDirectories(cloud()).ok());
        container.setFolder(cloud());
    }

    // Lies next to Accounts and Backup rather than inside them, so the removals in the container
    // and in the data directory can be told apart.
    core::files::Path cloud() const { return documents.path() / "cloud"; }

    services::CloudContainer container;
};

TEST_F(DomainTest, AFirstLaunchCreatesTheAccountsDirectoryAndListsNoAccount) {
    EXPECT_EQ(domain->accountsURL(), documents.path() / "Accounts");
    EXPECT_EQ(domain->backupURL(), documents.path() / "Backup");
    EXPECT_TRUE(core::files::isDirectory(domain->accountsURL()));
    // An empty list means there are no accounts, while no value means the directory could not be
    // listed; the next test covers the second case.
    const auto accounts = domain->accounts();
    ASSERT_TRUE(accounts.has_value());
    EXPECT_TRUE(accounts->empty());
    EXPECT_EQ(domain->signedInAccount(), nullptr);
    EXPECT_NE(domain->queue(), domain->secondaryQueue());
}

TEST_F(DomainTest, AnAccountsDirectoryThatCannotBeListedGivesNone) {
    // A plain file under the directory's name makes the listing itself fail, which has to stay
    // distinct from finding zero accounts.
    ASSERT_TRUE(core::files::removeAll(domain->accountsURL()).ok());
    ASSERT_TRUE(
        core::files::writeFileAtomically(domain->accountsURL(), std::string_view("not a directory")).ok());
    EXPECT_FALSE(domain->accounts().has_value());
}

TEST_F(DomainTest, SignUpLaysOutTheAccountAndSignsItIn) {
    const auto account = signUp(PPassword::pinPassword("2580", "год"));
    ASSERT_NE(account, nullptr);

    const auto name = account->accountURL().filename().string();
    EXPECT_EQ(account->accountURL().parent_path(), domain->accountsURL());
    EXPECT_TRUE(core::isUuidString(name));
    // The UUID check alone does not pin the letter case here, so the name is compared with its own
    // upper-case copy: one lower-case digit makes them differ.
    EXPECT_EQ(name, core::text::uppercase(name)) << "upper-case hexadecimal digits";
    EXPECT_TRUE(core::files::isFile(account->accountURL() / "ob"));
    EXPECT_TRUE(core::files::isDirectory(account->accountURL() / "im"));
    EXPECT_EQ(imageFileCount(account), 0u);
    // The static helpers must give the same "ob" and "im" paths that were just found on disk,
    // since other tests locate the store through them.
    EXPECT_EQ(DAccount::storeURLWithAccountURL(account->accountURL()), account->accountURL() / "ob");
    EXPECT_EQ(DAccount::imageStoreURLWithAccountURL(account->accountURL()), account->accountURL() / "im");

    EXPECT_EQ(account->passwordType(), PPassword::pin);
    EXPECT_EQ(account->passwordHint(), "год");
    const auto user = account->user();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->ref(), model::PProtocol::userRef());
    // A new account is not empty: its user already owns one folder, under the fixed default ref,
    // and that folder holds no documents.
    ASSERT_EQ(user->folders().size(), 1u);
    const auto folder = user->folders().front();
    EXPECT_EQ(folder->ref(), model::PProtocol::defaultFolderRef());
    EXPECT_EQ(folder->name(), "Все документы");
    EXPECT_TRUE(folder->documents().empty());
    ASSERT_NE(account->settings(), nullptr);
    EXPECT_EQ(account->settings()->passwordGuardInterval()->code(), 0);
    EXPECT_TRUE(account->settings()->selfDestructionEnabled());

    // What a new run sees: one account, by its header only.
    const auto listed = domain->accounts();
    ASSERT_TRUE(listed && listed->size() == 1u);
    EXPECT_EQ(listed->front()->accountURL(), account->accountURL());
    EXPECT_EQ(listed->front()->passwordType(), PPassword::pin);
    EXPECT_EQ(listed->front()->passwordHint(), "год");
    // The account object from the sign-up has its user loaded, but the listed object for the same
    // folder has none: the password type and hint can be read before anyone signs in.
    EXPECT_EQ(listed->front()->user(), nullptr);
}

TEST_F(DomainTest, ListingSkipsEntriesWithoutAStoreAndListsADamagedStoreAsUnreadable) {
    const auto pin = signUp(PPassword::pinPassword("1111"));
    const auto master = signUp(PPassword::masterPassword("correct horse", "лошадь"));
    const auto accounts = domain->accountsURL();
    // Has the picture directory but no "ob" file, which is the state of an account whose creation
    // stopped early; without a store it must not be listed.
    ASSERT_TRUE(core::files::createDirectories(accounts / core::makeUuidString() / "im").ok());
    const auto damaged = accounts / core::makeUuidString();
    ASSERT_TRUE(core::files::createDirectories(damaged).ok());
    // The JSON ends right after a colon, so the file exists but cannot be parsed. That separates
    // this folder from the one without a store: it is listed, only marked unreadable.
    ASSERT_TRUE(core::files::writeFileAtomically(damaged / "ob", std::string_view("{\"account\":")).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(accounts / "stray.txt", std::string_view("x")).ok());

    const auto listed = domain->accounts();
    ASSERT_TRUE(listed.has_value());
    // Five entries lie in the directory: two real accounts, the damaged one, the folder without a
    // store and the stray file. The first three count.
    ASSERT_EQ(listed->size(), 3u) << "the creation cut short and the stray file are no accounts";
    // The accounts are matched by URL, so the test does not depend on the order of the listing.
    for (const auto& account : *listed) {
        SCOPED_TRACE(account->accountURL().string());
        // Holds even for the account that signed up last, because listing does not hand out a
        // signed-in object.
        EXPECT_FALSE(account->isSignedIn());
        if (account->accountURL() == damaged) {
            EXPECT_TRUE(account->isStoreUnreadable());
            EXPECT_EQ(account->passwordType(), PPassword::master) << "any text can be typed";
            EXPECT_EQ(account->passwordHint(), std::nullopt);
            continue;
        }
        const auto& expected = account->accountURL() == pin->accountURL() ? pin : master;
        EXPECT_FALSE(account->isStoreUnreadable());
        EXPECT_EQ(account->accountURL(), expected->accountURL());
        EXPECT_EQ(account->passwordType(), expected->passwordType());
        EXPECT_EQ(account->passwordHint(),
                  expected == pin ? std::nullopt : std::optional<std::string>("лошадь"));
    }
}

// However the store file is damaged, the account stays listed, the right password gets an error
// (never a plain "wrong"), and setting it aside moves the whole folder out of the listing.
TEST_F(DomainTest, ADamagedStoreIsListedAnswersAnErrorAndIsSetAsideWhole) {
    // Each damage function takes the bytes of a good store and returns what is written in their
    // place, so a new kind of damage needs only one more row.
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    };
    const std::vector<Case> cases{
        {"empty", [](const std::string&) { return std::string(); }},
        {"cut to half its length",
         [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"garbage", [](const std::string& bytes) { return std::string(bytes.size(), '\x5a'); }},
        {"one byte flipped in the data",
         [](const std::string& bytes) {
             auto flipped = bytes;
             // Changes the lowest bit of the tenth byte from the end and keeps the length, so the
             // damage cannot be noticed by size. The store must hold at least ten bytes, or the
             // index would wrap around.
             flipped[flipped.size() - 10] = static_cast<char>(flipped[flipped.size() - 10] ^ 0x01);
             return flipped;
         }},
    };
    // Collects where each damaged account went; the first place is used after the loop to provoke
    // a clash of names.
    std::vector<std::filesystem::path> setAside;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto created = signUp(PPassword::pinPassword("2468"));
        ASSERT_TRUE(created);
        const auto url = created->accountURL();
        // Signs out on the domain's queue and waits for it, so the account is closed before its
        // store file is overwritten below.
        domain->queue()->sync([&] { (void)created->signOutWithError(); });
        const auto store = DAccount::storeURLWithAccountURL(url);
        const auto original = testing_support::readBytes(store);
        ASSERT_TRUE(original.ok());
        // The length is passed along with the pointer, so zero bytes in the store do not cut the
        // string short.
        const std::string damaged =
            c.damage(std::string(reinterpret_cast<const char*>(original->data()), original->size()));
        ASSERT_TRUE(core::files::writeFileAtomically(store, std::string_view(damaged)).ok());

        const auto listed = domain->accounts();
        // Exactly one account is expected in each round, because the round before moved its own
        // out of the accounts directory.
        ASSERT_TRUE(listed && listed->size() == 1u) << "never hidden";
        const auto account = listed->front();
        EXPECT_EQ(account->accountURL(), url);
        std::optional<core::Result<bool>> signedIn;
        // The password is the one used at sign-up, so a refusal can only come from the damage.
        // sync() returns after the block has run, which makes the capture by reference and the
        // read of signedIn below valid.
        domain->queue()->sync([&] { signedIn = account->signInWithPassword("2468"); });
        ASSERT_TRUE(signedIn);
        EXPECT_FALSE(signedIn->ok()) << "the right password on a damaged store is an error, not a rejection";
        EXPECT_FALSE(account->isSignedIn());

        // Asked before the move, while the folder is still at its old place, and then compared
        // with where it really went.
        const auto expectedPlace = domain->damagedAccountPlace(url);
        const auto moved = domain->setDamagedAccountAside(url);
        ASSERT_TRUE(moved.ok()) << moved.error().describe();
        EXPECT_EQ(*moved, expectedPlace) << "the message names the place the folder goes to";
        EXPECT_EQ(moved->parent_path(), documents.path() / Domain::kDamagedAccountsDirectoryName);
        EXPECT_FALSE(core::files::exists(url));
        const auto kept = testing_support::readBytes(DAccount::storeURLWithAccountURL(*moved));
        ASSERT_TRUE(kept.ok()) << "renamed, not deleted";
        // The comparison is with the damaged bytes and not the original ones: setting aside must
        // neither repair nor change the store.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept->data()), kept->size()), damaged);
        EXPECT_TRUE(core::files::isDirectory(DAccount::imageStoreURLWithAccountURL(*moved)));
        EXPECT_TRUE(domain->accounts()->empty()) << "the first run may now start";
        setAside.push_back(*moved);
    }
    // A folder of the same name set aside earlier is never overwritten.
    const auto again = domain->accountsURL() / setAside.front().filename();
    ASSERT_TRUE(core::files::createDirectories(again).ok());
    const auto second = domain->setDamagedAccountAside(again);
    ASSERT_TRUE(second.ok());
    EXPECT_NE(*second, setAside.front());
    EXPECT_TRUE(core::files::isDirectory(setAside.front()));
}

// A backup killed while it archived leaves the account's staging directory; a restore left on its
// PIN page leaves the download. Both go at the next start, and nothing of the accounts with them.
TEST_F(DomainTest, TheStartRemovesWhatBackupsAndRestoresLeftBehind) {
    const auto first = signUp(PPassword::pinPassword("2580"));
    const auto second = signUp(PPassword::pinPassword("1470"));
    ASSERT_TRUE(first && second);
    // The staging directory lies inside the account's own folder, so its removal works right
    // beside the live "ob" and "im".
    const auto staging = [](const std::shared_ptr<DAccount>& account) {
        return account->accountURL() / DAccount::kBackupStagingDirectoryName;
    };
    // Only the first account gets a staging directory; the second shows that an account without
    // one is left as it was.
    ASSERT_TRUE(core::files::createDirectories(staging(first) / "im").ok());
    ASSERT_TRUE(core::files::writeFileAtomically(staging(first) / "ob", std::string_view("half")).ok());
    ASSERT_TRUE(core::files::createDirectories(domain->backupURL() / "im").ok());
    ASSERT_TRUE(core::files::writeFileAtomically(domain->backupURL() / "ob", std::string_view("down")).ok());
    // A plain file among the accounts is neither staging nor a download, so it must survive and
    // must not make the removal fail.
    ASSERT_TRUE(
        core::files::writeFileAtomically(domain->accountsURL() / "stray", std::string_view("x")).ok());

    ASSERT_TRUE(domain->removeBackupLeftovers(container).ok());
    EXPECT_FALSE(core::files::exists(staging(first)));
    EXPECT_FALSE(core::files::exists(domain->backupURL()));
    for (const auto& account : {first, second}) {
        EXPECT_TRUE(core::files::isFile(account->accountURL() / "ob"));
        EXPECT_TRUE(core::files::isDirectory(account->accountURL() / "im"));
    }
    EXPECT_TRUE(core::files::isFile(domain->accountsURL() / "stray"));
    EXPECT_EQ(domain->accounts()->size(), 2u);
    // Nothing left: nothing to do, and no error.
    EXPECT_TRUE(domain->removeBackupLeftovers(container).ok());
}

// The start's removal of a download never leaves part of it under the name a restore reads, a
// kill half way included (what it left hidden goes at the next start), and takes no more steps
// than it is given.
TEST_F(DomainTest, TheStartsRemovalOfLeftoversIsBoundedAndSetAsideFirst) {
    const auto account = signUp(PPassword::pinPassword("2580"));
    ASSERT_TRUE(account);
    // The directory that holds the download. A download set aside for removal is looked for here,
    // next to its old place.
    const auto data = domain->backupURL().parent_path();
    // Lays out a download with a store and the given number of pictures, so the number of pictures
    // decides how many steps its removal needs at least.
    const auto download = [&](int pictures) {
        ASSERT_TRUE(core::files::createDirectories(domain->backupURL() / "im").ok());
        ASSERT_TRUE(core::files::writeFileAtomically(domain->backupURL() / "ob", std::string_view("down")).ok());
        for (int i = 0; i < pictures; ++i)
            ASSERT_TRUE(core::files::writeFileAtomically(domain->backupURL() / "im" / std::to_string(i),
                                                         std::string_view("p"))
                            .ok());
    };
    // Counts the hidden remains of downloads by the same name rule the removal code offers, so
    // other entries of the directory do not count.
    const auto setAside = [&] {
        std::size_t count = 0;
        const auto names = core::files::listNames(data);
        EXPECT_TRUE(names.ok());
        for (const auto& name : names.ok() ? *names : std::vector<std::string>{})
            count += core::files::isSetAsideForRemoval(name, domain->backupURL().filename().string()) ? 1 : 0;
        return count;
    };

    // A removal killed half way left a part of one download hidden; another download waits whole.
    download(5);
    // Builds the set-aside name by hand: a leading dot, the folder's name, a fresh UUID and the
    // ending. With "ob" deleted and five pictures left, it looks like a removal that stopped part
    // of the way.
    const auto killed = data / (".Backup." + core::makeUuidString() + ".removing");
    ASSERT_TRUE(core::files::move(domain->backupURL(), killed).ok());
    ASSERT_TRUE(core::files::removeAll(killed / "ob").ok());
    download(200);
    // Fifty steps cannot delete 200 pictures, so this call is certain to run out of steps.
    const auto cut = domain->removeBackupLeftovers(container, 50);
    ASSERT_FALSE(cut.ok());
    // EAGAIN says that the steps ran out with work remaining, as opposed to a failed file
    // operation.
    EXPECT_EQ(cut.error().code, EAGAIN) << cut.error().describe();
    // The download is gone from its name although most of its pictures cannot have been deleted
    // yet: it is renamed first and emptied afterwards. Deleting in place would leave a partial
    // download where a restore looks.
    EXPECT_FALSE(core::files::exists(domain->backupURL()));
    EXPECT_GE(setAside(), 1u);
    // With the default number of steps a single call clears both the older remains and the rest of
    // the large download.
    ASSERT_TRUE(domain->removeBackupLeftovers(container).ok());
    EXPECT_EQ(setAside(), 0u);
    EXPECT_TRUE(core::files::isFile(account->accountURL() / "ob"));
}

// A link among the accounts to a folder elsewhere that has a folder of the staging's name carries
// no removal there; the account's own staging goes.
TEST_F(DomainTest, TheStartsRemovalOfLeftoversNeverFollowsALinkAmongTheAccounts) {
    const auto account = signUp(PPassword::pinPassword("2580"));
    ASSERT_TRUE(account);
    testing_support::TemporaryDirectory outside;
    // Carries the very name the removal looks for inside an account, so following the link would
    // find it and delete "keep".
    const auto outsideStaging = outside / DAccount::kBackupStagingDirectoryName;
    ASSERT_TRUE(core::files::createDirectories(outsideStaging).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(outsideStaging / "keep", std::string_view("mine")).ok());
    ASSERT_EQ(::symlink(outside.path().c_str(), (domain->accountsURL() / "elsewhere").c_str()), 0);
    // The account's real staging proves that the run did remove something; otherwise the surviving
    // file outside would show nothing.
    ASSERT_TRUE(
        core::files::createDirectories(account->accountURL() / DAccount::kBackupStagingDirectoryName).ok());
    ASSERT_TRUE(domain->removeBackupLeftovers(container).ok());
    EXPECT_FALSE(core::files::exists(account->accountURL() / DAccount::kBackupStagingDirectoryName));
    EXPECT_TRUE(core::files::isFile(outsideStaging / "keep"));
    EXPECT_TRUE(core::files::isFile(account->accountURL() / "ob"));
}

// An old iCloud backup a hand-over set aside was removed only by the next backup: whoever never
// backs up again kept it for ever. Each start now takes a share of it with what the data
// directory's leftovers left of the start's steps, never more in all; the backup in place, other
// hidden entries of the container, and whatever a link in the shape of a set-aside name points
// at, stay.
TEST_F(DomainTest, TheStartsRemovalTakesAShareOfAnOldICloudBackupSetAside) {
    // The current backup sits in the same container under its plain name and must outlast every
    // start below.
    const auto backup = cloud() / model::ICloudBackup::kFolderName;
    ASSERT_TRUE(core::files::createDirectories(backup / "im").ok());
    ASSERT_TRUE(core::files::writeFileAtomically(backup / "ob", std::string_view("now")).ok());
    const std::string folderName = model::ICloudBackup::kFolderName;
    const auto old = cloud() / ("." + folderName + "." + core::makeUuidString() + ".removing");
    // Together with the 300 download pictures this is more than one start may remove, so the first
    // call has to stop early with part of the old backup left.
    constexpr std::size_t kOldPictures = 3000;
    ASSERT_TRUE(core::files::createDirectories(old / "im").ok());
    // Empty files are enough, since the test only counts how many of them are gone.
    for (std::size_t i = 0; i < kOldPictures; ++i)
        ASSERT_TRUE(std::ofstream(old / "im" / std::to_string(i)).good());
    constexpr std::size_t kDownloadPictures = 300;
    ASSERT_TRUE(core::files::createDirectories(domain->backupURL() / "im").ok());
    for (std::size_t i = 0; i < kDownloadPictures; ++i)
        ASSERT_TRUE(std::ofstream(domain->backupURL() / "im" / std::to_string(i)).good());
    testing_support::TemporaryDirectory outside;
    ASSERT_TRUE(core::files::createDirectories(outside / "im").ok());
    ASSERT_TRUE(core::files::writeFileAtomically(outside / "im" / "keep", std::string_view("mine")).ok());
    // Has the name of a set-aside backup but is a link to a folder elsewhere. Removing it must
    // delete the link itself and leave what it points at.
    const auto planted = cloud() / ("." + folderName + "." + core::makeUuidString() + ".removing");
    ASSERT_EQ(::symlink(outside.path().c_str(), planted.c_str()), 0);
    // Shares the leading dot, the UUID and the ending with a set-aside backup, but not the folder
    // name, which alone must be enough to spare it.
    const auto other = cloud() / (".Other." + core::makeUuidString() + ".removing");
    ASSERT_TRUE(core::files::createDirectories(other).ok());
    // Gives 0 when the directory cannot be listed, so a backup that is already gone counts as
    // having no pictures left.
    const auto oldLeft = [&] { return core::files::listNames(old / "im").valueOr({}).size(); };

    const auto first = domain->removeBackupLeftovers(container);
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(first.error().code, EAGAIN) << first.error().describe();
    // The download in the data directory is served first and is small enough to go completely; the
    // old backup gets the steps that remain.
    EXPECT_FALSE(core::files::exists(domain->backupURL()));
    EXPECT_LT(oldLeft(), kOldPictures) << "the start took no share of the old backup";
    // Adds up the pictures deleted in both places. With 2000 old ones left, for instance, that is
    // 300 + (3000 - 2000) = 1300. The allowance of 16 covers steps spent on things other than
    // these pictures, such as directories.
    EXPECT_GE(kDownloadPictures + (kOldPictures - oldLeft()), Domain::kMostLeftoverSteps - 16)
        << "the start's steps were not all used";
    // The upper bound is strict, because steps spent on anything else can only lower the number of
    // pictures deleted.
    EXPECT_LE(kDownloadPictures + (kOldPictures - oldLeft()), Domain::kMostLeftoverSteps)
        << "the start took more steps than it is given";

    core::Status later = first;
    // Each call stands for another start with a fresh share of steps. The limit of ten keeps the
    // test from looping for ever should the removal make no progress.
    for (int start = 0; start < 10 && !later.ok(); ++start)
        later = domain->removeBackupLeftovers(container);
    EXPECT_TRUE(later.ok()) << later.error().describe();
    EXPECT_FALSE(core::files::exists(old));
    EXPECT_FALSE(core::files::exists(planted));
    EXPECT_TRUE(core::files::isFile(outside / "im" / "keep"));
    EXPECT_TRUE(core::files::isDirectory(other));
    EXPECT_TRUE(core::files::isFile(backup / "ob"));
}

TEST_F(DomainTest, SignUpsRunInTurnAndEachSignsThePreviousOut) {
    Answer<std::optional<bool>> first, second;
    std::shared_ptr<DAccount> between;
    domain->signUpWithPassword(PPassword::pinPassword("1234"), first.recorder());
    // Queued between the two sign-ups, so it sees the account signed in after the first has
    // finished and before the second begins.
    domain->queue()->async([&] { between = domain->signedInAccount(); });
    domain->signUpWithPassword(PPassword::masterPassword("second"), second.recorder());
    settle();
    ASSERT_EQ(first.result, std::optional<bool>(true));
    ASSERT_EQ(second.result, std::optional<bool>(true));
    ASSERT_NE(between, nullptr) << "the first had finished before the second started";
    EXPECT_EQ(between->passwordType(), PPassword::pin);

    const auto signedIn = domain->signedInAccount();
    ASSERT_NE(signedIn, nullptr);
    EXPECT_NE(signedIn, between);
    EXPECT_EQ(signedIn->passwordType(), PPassword::master);
    // The second sign-up signs the first account out but does not delete it: the old object loses
    // its statistics, keeps its settings, and its folder is still listed.
    EXPECT_FALSE(between->isSignedIn());
    EXPECT_EQ(between->statistics(), nullptr);
    EXPECT_NE(between->settings(), nullptr) << "the settings outlive the sign-out";
    EXPECT_EQ(domain->accounts()->size(), 2u);
}

TEST_F(DomainTest, ASignUpCancelledBeforeItStartsNeverRunsNorAnswers) {
    // Holds the queue so that the sign-up behind it cannot start. The gate opens only after
    // cancel(), which makes the order certain without any sleeping.
    std::promise<void> release;
    auto gate = release.get_future().share();
    domain->queue()->async([gate] { gate.wait(); });
    Answer<std::optional<bool>> answer;
    auto operation = domain->signUpWithPassword(PPassword::pinPassword("1234"), answer.recorder());
    operation->cancel();
    release.set_value();
    settle();
    // An operation cancelled before it starts gives no answer at all, while one cancelled during
    // its work answers once with an error, as the next test shows.
    EXPECT_EQ(answer.calls, 0);
    EXPECT_TRUE(domain->accounts()->empty());
    EXPECT_EQ(domain->signedInAccount(), nullptr);
}

TEST_F(DomainTest, ASignUpCancelledWhileRunningRemovesTheNewAccount) {
    // The cancel has to land while the work runs; when it comes too late the account was made
    // normally, and the attempt is repeated.
    bool cancelledWhileRunning = false;
    for (int attempt = 0; attempt < 5 && !cancelledWhileRunning; ++attempt) {
        Answer<std::optional<bool>> answer;
        auto operation = domain->signUpWithPassword(PPassword::pinPassword("1234"), answer.recorder());
        // Waits until the work has begun. The check for a finished operation is needed because a
        // quick sign-up may be over before it is seen executing, and the loop would then never
        // end.
        while (!operation->isExecuting() && !operation->isFinished())
            std::this_thread::yield();
        operation->cancel();
        settle();
        ASSERT_EQ(answer.calls, 1);
        if (answer.result == std::optional<bool>(true)) {
            // The cancel came too late and a real account exists. It is deleted so that the next
            // attempt again starts from an empty accounts directory, which the last check of the
            // loop relies on.
            ASSERT_TRUE(domain->signedInAccount()->deleteWithError().ok());
            continue;
        }
        cancelledWhileRunning = true;
        // Neither true nor false: a cancelled sign-up has no result, only the error, whereas a
        // failed one answers false.
        EXPECT_FALSE(answer.result.has_value());
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code, core::kUserCancelledErrorCode);
        EXPECT_EQ(domain->signedInAccount(), nullptr);
        EXPECT_TRUE(core::files::listNames(domain->accountsURL())->empty()) << "the new directory is gone";
    }
    // Fails when all five attempts were cancelled too late, so the test cannot pass without having
    // checked the cancellation.
    EXPECT_TRUE(cancelledWhileRunning);
}

TEST_F(DomainTest, AFailedSignUpAnswersNoWithTheStorageError) {
    // A plain file in place of the accounts directory leaves nowhere to create the new account's
    // folder, so the sign-up fails on storage.
    ASSERT_TRUE(core::files::removeAll(domain->accountsURL()).ok());
    ASSERT_TRUE(
        core::files::writeFileAtomically(domain->accountsURL(), std::string_view("blocks the way")).ok());
    Answer<std::optional<bool>> answer;
    domain->signUpWithPassword(PPassword::pinPassword("1234"), answer.recorder());
    settle();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.result, std::optional<bool>(false));
    ASSERT_TRUE(answer.error);
    EXPECT_FALSE(answer.error->isUserCancelled());
    EXPECT_EQ(domain->signedInAccount(), nullptr);
}

TEST(DomainErrors, CarryTheDomainAndTheCodeOnly) {
    for (const long code : {Domain::kICloudNotAvailable, Domain::kBackupNotFound,
                            Domain::kBackupPasswordRejected, Domain::kNetworkNotReachable}) {
        const auto error = Domain::errorWithCode(code);
        EXPECT_EQ(error.domain, "DErrorDomain");
        EXPECT_EQ(error.code, code);
        EXPECT_TRUE(error.userInfo.empty());
        EXPECT_TRUE(error.message.empty());
        EXPECT_FALSE(error.underlying);
    }
    // Pins the number itself, so that renumbering the constants is noticed.
    EXPECT_EQ(Domain::kNetworkNotReachable, 4);
}

TEST(DomainShared, IsMadeOnceForTheWholeProcessFromAnyThread) {
    // Set up before the first call of sharedDomain(), so it is in place when this test asks for
    // the domain, and it outlives the threads.
    core::paths::ScopedDataDirectoryForTesting data;
    // Sized beforehand so that each thread writes only its own element: no lock is needed and the
    // vector never reallocates under them. The results are read after all threads are joined.
    std::vector<std::shared_ptr<Domain>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Domain::sharedDomain(); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& domain : seen)
        EXPECT_EQ(domain, seen.front());
    EXPECT_EQ(Domain::sharedDomain(), seen.front());
}

} // namespace
