/*
 * Interrupts an account's disk writes at eight points and checks that the next opening restores a
 * whole account and clears what was left. Each round builds an account with foreign files beside
 * its own, lets a child process die or moves files by hand to reach the half-done state, then
 * opens the directory through a new object and signs in. The table of interruptions names the PIN
 * that must hold afterwards, and that PIN also decides which picture folder is expected. Foreign
 * files share the fixture's state: the setup records them and the final check looks for them
 * again.
 */
#include "AccountTestSupport.h"
#include "model/account/DAccount.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/store/DContext.h"
#include "model/store/PLeftovers.h"
#include "model/store/PRef.h"
#include "platform/core/Uuid.h"
#include "support/CutOffWrite.h"
#include "support/FileTestSupport.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using accounttest::Answer;
using model::DAccount;
using model::PPassword;
namespace files = core::files;

const std::string kOldPin = "1234";
const std::string kNewPin = "9999";

// Names in a directory, sorted.
std::vector<std::string> namesIn(const files::Path& directory) {
    // A directory that cannot be listed counts as empty. Sorting makes two snapshots comparable,
    // whatever order the file system lists names in.
    auto names = files::listNames(directory);
    std::vector<std::string> sorted = names.ok() ? *names : std::vector<std::string>{};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// `foreign` and `foreignDirectory` are filled by accountWithPictures() and read by
// expectWholeAndClean(), so they describe the latest account made; a second account in the same
// test replaces them.
class DAccountLeftoversTest : public accounttest::DomainTest {
protected:
    // A PIN account holding one passport with two scans, and files of other names that no clean-up
    // may touch: ones that look like temporary files but are not of a target the account writes.
    std::shared_ptr<DAccount> accountWithPictures() {
        auto account = signUp(PPassword::pinPassword(kOldPin, ""));
        auto passport = std::make_shared<model::DRuPassport>();
        passport->setScans(
            {model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.3))});
        addDocuments(account, {passport});
        const auto directory = account->accountURL();
        const std::string uuid = core::makeUuidString();
        // Each name misses the clean-up's pattern by one trait: a wrong ending, a target the
        // account does not write this way, no UUID, or the right pattern in the wrong directory.
        // Four lie in the account directory and two among the pictures, which the counts in
        // expectWholeAndClean() rely on.
        foreign = {directory / "notes.txt",
                   directory / (".ob." + uuid + ".old"),
                   directory / (".settings." + uuid + ".tmp"),
                   directory / ".ob.tmp",
                   imagesOf(account) / (".ob." + uuid + ".tmp"),
                   imagesOf(account) / "readme"};
        for (const auto& path : foreign)
            EXPECT_TRUE(files::writeFileAtomically(path, std::string("keep")).ok());
        // A directory of the temporary pattern is not a temporary file either.
        foreignDirectory = directory / (".ob." + core::makeUuidString() + ".tmp");
        EXPECT_TRUE(files::createDirectories(foreignDirectory).ok());
        return account;
    }

    // The names in the account directory and in its pictures.
    static std::vector<std::string> everyName(const std::shared_ptr<DAccount>& account) {
        // Looks one level deep, plus the pictures. An unfinished password change therefore shows
        // up as the single name of its directory, which is enough to make two snapshots differ.
        auto names = namesIn(account->accountURL());
        for (const auto& name : namesIn(imagesOf(account)))
            names.push_back("im/" + name);
        return names;
    }

    static files::Path imagesOf(const std::shared_ptr<DAccount>& account) {
        return DAccount::imageStoreURLWithAccountURL(account->accountURL());
    }

    // A fresh object for the directory, signed in as a new run of the program would.
    std::shared_ptr<DAccount> reopen(const std::shared_ptr<DAccount>& account, const std::string& pin) {
        auto opened = DAccount::initWithURL(account->accountURL(), domain);
        EXPECT_TRUE(opened.ok());
        if (!opened.ok())
            return nullptr;
        EXPECT_TRUE(signIn(*opened, pin).result) << "the account opens with " << pin;
        return *opened;
    }

    // `passwordChanged` says which picture folder should be in place: the original one, foreign
    // files included, or the re-encrypted copy that replaced it.
    void expectWholeAndClean(const std::shared_ptr<DAccount>& account, bool passwordChanged) {
        const auto documents = account->statistics()->allDocuments();
        ASSERT_TRUE(documents && documents->size() == 1u);
        const auto scans = documents->front()->scans();
        ASSERT_EQ(scans.size(), 2u);
        // The pictures are decrypted on the account's queue, where its store and pictures are
        // otherwise used.
        domain->queue()->sync([&] {
            for (const auto& scan : scans) {
                auto image = scan->fullImageWithError();
                EXPECT_TRUE(image.ok()) << image.error().describe();
            }
        });
        const auto directory = account->accountURL();
        const model::PLeftovers leftovers(DAccount::storeURLWithAccountURL(directory), imagesOf(account),
                                          directory / DAccount::kPasswordChangeDirectoryName);
        EXPECT_TRUE(leftovers.find().empty());
        const auto context = account->user()->context();
        // Unnamed pictures can be told only by comparing the folder with the records of the open
        // store, so this search needs a signed-in account, unlike find() above, which works from
        // paths.
        domain->queue()->sync(
            [&] { EXPECT_TRUE(leftovers.findUnnamedPictures(*context->store().data()).empty()); });
        // Without a password change the folder holds 2 scans + 2 foreign files = 4 names; after
        // one it holds the 2 scans alone.
        EXPECT_EQ(namesIn(imagesOf(account)).size(), passwordChanged ? 2u : 2u + 2u)
            << "the two scans, and foreign files";
        EXPECT_FALSE(files::exists(directory / DAccount::kPasswordChangeDirectoryName));
        for (const auto& name : namesIn(imagesOf(account))) {
            const bool isForeign = std::any_of(foreign.begin(), foreign.end(),
                                               [&](const auto& path) { return path.filename() == name; });
            EXPECT_TRUE(isForeign || core::isUuidString(name)) << "left in im: " << name;
        }
        // A finished password change puts in a copy of "im" that holds only the pictures.
        for (const auto& path : foreign) {
            // The four files in the account directory must survive in both cases; the two among
            // the pictures only where the original folder is still in use.
            if (!passwordChanged || path.parent_path() == account->accountURL()) {
                EXPECT_EQ(testing_support::contentOf(path), "keep") << path;
            }
        }
        EXPECT_TRUE(files::isDirectory(foreignDirectory));
    }

    std::vector<files::Path> foreign;
    files::Path foreignDirectory;
};

// How a user's machine cuts the account's writes off, and which password holds afterwards. The
// cut-offs run in a child process killed by the kernel in the middle of its write.
struct Interruption {
    const char* name;
    std::function<void(const std::shared_ptr<DAccount>&)> cutOff;
    // Compared with kOldPin at the end of a round to tell whether the password change counts as
    // finished.
    std::string pinAfter;
};

// The assertion leaves only this function when it fails. The test's loop asks HasFatalFailure()
// after each cut-off to stop there.
void inChildUntilCutOff(const std::function<void()>& work, rlim_t limit) {
    ASSERT_TRUE(testing_support::runUntilAWriteIsCutOff(work, limit)) << "the write was not cut off";
}

TEST_F(DAccountLeftoversTest, OpeningRemovesWhatEachKindOfInterruptionLeftAndNothingElse) {
    const files::Path temp = DAccount::kPasswordChangeDirectoryName;
    const Interruption interruptions[] = {
        {"save of the store file",
         [](const auto& account) {
             const auto context = account->user()->context();
             // The work calls the store directly, not through the queue: a forked child has just
             // the thread that forked, so nothing there would serve the queue. What the child
             // changes in memory does not reach this process; only its files do.
             inChildUntilCutOff([&] { (void)context->store().saveWithError(); }, 300);
         },
         kOldPin},
        {"picture write",
         [](const auto& account) {
             const auto context = account->user()->context();
             const core::Bytes jpeg(64 * 1024, 0x5A);
             // The cut comes after 1000 of at least 65536 bytes, so the picture never reaches its
             // final name complete.
             inChildUntilCutOff(
                 [&] { (void)context->imageStore().insertImageData(jpeg, model::PRef::generateRef()); },
                 1000);
         },
         kOldPin},
        {"save killed after its pictures, before the store file",
         [](const auto& account) {
             const auto context = account->user()->context();
             auto passport = std::make_shared<model::DRuPassport>();
             passport->setScans({model::DScan::initWithImage(picture(0.7))});
             ASSERT_EQ(testing_support::runInChildUntilKilled([&] {
                           // The save puts the picture on disk but its record only into the
                           // child's tables. Killed here, it leaves a complete picture that the
                           // store file does not name. If the save fails, the child is not killed
                           // and the SIGKILL check fails.
                           if (passport->saveWithContext(context).ok())
                               testing_support::killHere();
                       }),
                       SIGKILL);
         },
         kOldPin},
        {"removal killed after the store file, before its pictures went",
         [](const auto& account) {
             const auto context = account->user()->context();
             ASSERT_EQ(testing_support::runInChildUntilKilled([&] {
                           // A scan of its own with a picture, gone from the tables and the file.
                           auto scan = model::DScan::initWithImage(picture(0.9));
                           // The first store save makes the scan and its picture lasting; the
                           // second writes a store file without them. Dying right after that
                           // leaves the picture file with no record, the reverse order of the case
                           // above but the same kind of leftover.
                           if (scan->saveWithContext(context).ok() && context->store().saveWithError().ok() &&
                               scan->deleteWithContext(context).ok() && context->store().saveWithError().ok())
                               testing_support::killHere();
                       }),
                       SIGKILL);
         },
         kOldPin},
        {"password change, preparing the store file",
         [this, temp](const auto& account) {
             const auto context = account->user()->context();
             inChildUntilCutOff(
                 [&] {
                     (void)context->prepareChangePassword(PPassword::pinPassword(kNewPin),
                                                          account->accountURL() / temp, nullptr);
                 },
                 300);
         },
         kOldPin},
        {"password change, re-encrypting the pictures",
         [this, temp](const auto& account) {
             const auto context = account->user()->context();
             // A picture larger than the store file, so the cut-off lands among the pictures.
             const core::Bytes jpeg(64 * 1024, 0x5A);
             domain->queue()->sync([&] {
                 // No document refers to this picture, so besides drawing the cut-off it is itself
                 // a leftover. The final count of names holds only if opening removes it too.
                 ASSERT_TRUE(context->imageStore().insertImageData(jpeg, model::PRef::generateRef()).ok());
             });
             // The limit must let the new store file through and stop the large picture. With a
             // store of 3000 bytes it would be 7096, well below the picture's 65536.
             const auto storeSize =
                 testing_support::readBytes(context->store().storeURL()).valueOr({}).size();
             inChildUntilCutOff(
                 [&] {
                     (void)context->prepareChangePassword(PPassword::pinPassword(kNewPin),
                                                          account->accountURL() / temp, nullptr);
                 },
                 storeSize + 4096);
             EXPECT_TRUE(files::isFile(account->accountURL() / temp / "ob")) << "the store half was done";
         },
         kOldPin},
        {"password change, committed up to the pictures",
         [this, temp](const auto& account) {
             // The change is prepared in full, then its first commit steps are done by hand: the
             // old pictures go aside and the new ones take their place. The store file is still
             // the old one, so the old PIN holds and opening has to bring the old pictures back.
             const auto context = account->user()->context();
             const auto base = account->accountURL() / temp;
             domain->queue()->sync([&] {
                 ASSERT_TRUE(
                     context->prepareChangePassword(PPassword::pinPassword(kNewPin), base, nullptr).ok());
             });
             ASSERT_TRUE(files::move(imagesOf(account), base / "im.old").ok());
             ASSERT_TRUE(files::move(base / "im", imagesOf(account)).ok());
         },
         kOldPin},
        {"password change, committed up to the store file",
         [this, temp](const auto& account) {
             // Goes one step further than the case above: the new store file is in place as well.
             // The store file decides which password holds, so the new PIN opens the account and
             // just the preparation directory with the old pictures remains to be cleared.
             const auto context = account->user()->context();
             const auto base = account->accountURL() / temp;
             domain->queue()->sync([&] {
                 ASSERT_TRUE(
                     context->prepareChangePassword(PPassword::pinPassword(kNewPin), base, nullptr).ok());
             });
             ASSERT_TRUE(files::move(imagesOf(account), base / "im.old").ok());
             ASSERT_TRUE(files::move(base / "im", imagesOf(account)).ok());
             ASSERT_TRUE(files::removeAll(DAccount::storeURLWithAccountURL(account->accountURL())).ok());
             ASSERT_TRUE(
                 files::move(base / "ob", DAccount::storeURLWithAccountURL(account->accountURL())).ok());
         },
         kNewPin},
    };
    for (const auto& interruption : interruptions) {
        SCOPED_TRACE(interruption.name);
        const auto account = accountWithPictures();
        const model::PLeftovers leftovers(DAccount::storeURLWithAccountURL(account->accountURL()),
                                          imagesOf(account),
                                          account->accountURL() / DAccount::kPasswordChangeDirectoryName);
        // The foreign files already exist here, so an empty result shows that the search passes
        // them over before anything is interrupted.
        ASSERT_TRUE(leftovers.find().empty());
        const auto before = everyName(account);
        interruption.cutOff(account);
        if (HasFatalFailure())
            return;
        // Guards against an interruption that changes nothing, after which the checks below would
        // prove nothing.
        EXPECT_NE(everyName(account), before) << "the interruption left something behind";
        // Ends the session of the object that was interrupted, so that `again` has to rely on what
        // is on disk.
        domain->queue()->sync([&] { (void)account->signOutWithError(); });

        const auto again = reopen(account, interruption.pinAfter);
        ASSERT_TRUE(again);
        expectWholeAndClean(again, interruption.pinAfter != kOldPin);
        // Clears the directory, so the next round starts without this account.
        ASSERT_TRUE(again->deleteWithError().ok());
    }
}

} // namespace
