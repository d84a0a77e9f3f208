/*
 * Exercises the operations that replace a whole account on disk: archiving and restoring it,
 * changing its password by a prepare step and a commit step, and recovering when a change or
 * restore was cut off between renames. An account here is a store file and a directory of
 * encrypted pictures, and both must be under the same password at the end. The tests fill an
 * Account, take snapshots of the pictures, run the operation and compare with what was there
 * before. A commit needs a successful prepare before it.
 */
#include "model/store/DContext.h"

#include "ModelTestSupport.h"
#include "model/store/PCryptor.h"
#include "model/store/PStoreError.h"

#include <gtest/gtest.h>

namespace {

using model::DContext;
using model::PPassword;
using model::PStoreError;
using storetest::Account;
using storetest::Binder;

// Every picture file of a directory, by name.
std::map<std::string, core::Bytes> snapshot(const core::files::Path& directory) {
    std::map<std::string, core::Bytes> files;
    // A directory that cannot be listed gives an empty map, the same as an empty one, and no
    // failure here. A caller that needs pictures to be there has to check the size or use
    // allOpenWith.
    if (auto names = core::files::listNames(directory); names.ok())
        for (const auto& name : *names)
            files[name] = storetest::readBytes(directory / name);
    return files;
}

bool allOpenWith(const std::map<std::string, core::Bytes>& files, const std::string& password) {
    for (const auto& [name, bytes] : files)
        if (!model::PCryptor::decryptData(bytes, password).ok())
            return false;
    // With no files the loop proves nothing, so an empty map counts as failure. Otherwise losing
    // the pictures would pass for re-encrypting them.
    return !files.empty();
}

// An account holding one binder with `pictures` scans, saved to disk.
std::shared_ptr<Binder> fill(Account& account, int pictures) {
    auto binder = std::make_shared<Binder>();
    binder->name = "документ";
    for (int i = 0; i < pictures; ++i)
        binder->addScan(storetest::newScan(10 + i, 6));
    EXPECT_TRUE(*binder->saveWithContext(account.context));
    EXPECT_TRUE(account.context->saveStoreWithError().ok());
    return binder;
}

TEST(DContext, ArchiveAndUnarchiveMoveAWholeAccount) {
    Account source("source pw");
    auto binder = fill(source, 2);
    const auto archive = source.directory / "Temp";
    ASSERT_TRUE(source.context->archiveAtURL(archive, nullptr).ok());
    // A picture the account no longer has must not survive into the next archive.
    storetest::writeText(archive / "im" / "0F0F0F0F-0000-4000-8000-000000000000", "stale");
    ASSERT_TRUE(source.context->archiveAtURL(archive, nullptr).ok()); // a second archive replaces the first
    EXPECT_TRUE(core::files::isFile(archive / "ob"));
    EXPECT_EQ(snapshot(archive / "im"), snapshot(source.imagesURL())); // same password: byte copies

    Account target("target pw");
    fill(target, 1);
    const auto storeBefore = storetest::readBytes(target.storeURL());
    const auto imagesBefore = snapshot(target.imagesURL());

    // The archive was made under the source's password, so the target's own cannot open it. The
    // checks below want no trace of the attempt in the target, the archive or the temp directory.
    const auto wrong =
        target.context->unarchiveByMovingAtURL(archive, "target pw", target.directory / "temp");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().code, model::PCryptor::authenticationFailed);
    EXPECT_EQ(storetest::readBytes(target.storeURL()), storeBefore);
    EXPECT_EQ(snapshot(target.imagesURL()), imagesBefore);
    EXPECT_EQ(snapshot(archive / "im").size(), 2u); // the archive is left whole too
    EXPECT_TRUE(core::files::isFile(archive / "ob"));
    EXPECT_FALSE(core::files::exists(target.directory / "temp"));

    ASSERT_TRUE(target.context->unarchiveByMovingAtURL(archive, "source pw", target.directory / "temp").ok());
    // A restored account takes on the password of the archive. The context and its picture store
    // are asked separately, because a store still on the old password could not open the pictures
    // just moved in.
    EXPECT_TRUE(target.context->checkPassword("source pw"));
    EXPECT_EQ(target.context->imageStore().password(), "source pw");
    // Uses the reference from the source binder, so finding it through the target context shows
    // that the objects came along. Opening the second full picture then shows that the store and
    // the pictures fit together.
    auto restored = model::DObject::loadWithRef<Binder>(*binder->ref(), target.context);
    ASSERT_TRUE(restored.ok()) << restored.error().describe();
    ASSERT_EQ((*restored)->scans().size(), 2u);
    EXPECT_TRUE((*restored)->scans()[1]->fullImageWithError().ok());
    EXPECT_FALSE(core::files::exists(archive / "ob")); // moved in, not copied
    EXPECT_FALSE(core::files::exists(archive / "im"));
    EXPECT_FALSE(core::files::exists(target.directory / "temp"));
}

TEST(DContext, UnarchiveOfAnIncompleteArchiveTouchesNothing) {
    Account source;
    fill(source, 1);
    ASSERT_TRUE(source.context->archiveAtURL(source.directory / "full", nullptr).ok());
    // Builds two half archives, one with just the store file and one with just the pictures. The
    // third name in the loop, "nothing", is never created, and all three must give the same error.
    ASSERT_TRUE(core::files::createDirectories(source.directory / "only-ob").ok());
    ASSERT_TRUE(
        core::files::copy(source.directory / "full" / "ob", source.directory / "only-ob" / "ob").ok());
    ASSERT_TRUE(core::files::createDirectories(source.directory / "only-im").ok());
    ASSERT_TRUE(
        core::files::copy(source.directory / "full" / "im", source.directory / "only-im" / "im").ok());

    Account target;
    fill(target, 2);
    const auto storeBefore = storetest::readBytes(target.storeURL());
    const auto imagesBefore = snapshot(target.imagesURL());
    for (const char* name : {"only-ob", "only-im", "nothing"}) {
        // Account uses "secret" when no password is given, so the password is right here and the
        // error has to come from the missing part.
        const auto failed = target.context->unarchiveByMovingAtURL(source.directory / name, "secret",
                                                                   target.directory / "temp");
        ASSERT_FALSE(failed.ok()) << name;
        EXPECT_EQ(failed.error().code, PStoreError::unarchiveURLInvalid) << name;
        EXPECT_EQ(storetest::readBytes(target.storeURL()), storeBefore) << name;
        EXPECT_EQ(snapshot(target.imagesURL()), imagesBefore) << name;
    }
}

TEST(DContext, PasswordChangeReEncryptsEverythingWithProgress) {
    Account account("old password");
    auto binder = fill(account, 3);
    const auto temp = account.directory / "temp";
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    const PPassword pin = PPassword::pinPassword("2580", "дверь");
    ASSERT_TRUE(account.context
                    ->prepareChangePassword(pin, temp,
                                            [&progress](std::size_t index, std::size_t count, double, bool&) {
                                                progress.emplace_back(index, count);
                                            })
                    .ok());
    // One call per picture, numbered from 0, with the total staying at 3.
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}, {1, 3}, {2, 3}}));
    // Prepared beside the account; the account itself is untouched so far.
    EXPECT_TRUE(allOpenWith(snapshot(temp / "im"), "2580"));
    EXPECT_TRUE(allOpenWith(snapshot(account.imagesURL()), "old password"));
    EXPECT_TRUE(*model::PStore::checkPassword("old password", account.storeURL()));

    ASSERT_TRUE(account.context->commitChangePasswordWithError().ok());
    EXPECT_TRUE(allOpenWith(snapshot(account.imagesURL()), "2580"));
    EXPECT_FALSE(allOpenWith(snapshot(account.imagesURL()), "old password"));
    EXPECT_EQ(snapshot(account.imagesURL()).size(), 3u);
    EXPECT_FALSE(*model::PStore::checkPassword("old password", account.storeURL()));
    // No password is given here, so the type and the hint have to be readable from the store file
    // before it is unlocked. The hint is the second argument given to pinPassword.
    auto header = model::PStore::openAccountWithStoreURL(account.storeURL());
    EXPECT_EQ(header->passwordType(), PPassword::pin);
    EXPECT_EQ(header->passwordHint(), "дверь");
    EXPECT_TRUE(snapshot(temp).empty());
    EXPECT_FALSE(account.context->preparedBaseURL().has_value());

    // The running context and a fresh one both work under the new password.
    binder->addScan(storetest::newScan());
    // Saved through the context that made the change, so the fourth picture must be encrypted with
    // the new password. The context opened afresh with 2580 then has to read all four.
    ASSERT_TRUE(*binder->saveWithError());
    auto reopened = account.open("2580");
    auto loaded = model::DObject::loadWithRef<Binder>(*binder->ref(), reopened);
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ((*loaded)->scans().size(), 4u);
    for (const auto& scan : (*loaded)->scans())
        EXPECT_TRUE(scan->fullImageWithError().ok());
}

TEST(DContext, CancelledPreparationLeavesTheAccountAsItWas) {
    Account account;
    fill(account, 3);
    const auto storeBefore = storetest::readBytes(account.storeURL());
    const auto imagesBefore = snapshot(account.imagesURL());
    // Stop is set on the call with index 1 of 3, so the cancel comes in the middle of the run
    // rather than before it starts.
    const auto failed = account.context->prepareChangePassword(
        PPassword::masterPassword("new"), account.directory / "temp",
        [](std::size_t index, std::size_t, double, bool& stop) { stop = index == 1; });
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().isUserCancelled());
    EXPECT_EQ(storetest::readBytes(account.storeURL()), storeBefore);
    EXPECT_EQ(snapshot(account.imagesURL()), imagesBefore);
    EXPECT_FALSE(core::files::exists(account.directory / "temp"));
    // The cancelled preparation left nothing to put in place, so a commit must report failure
    // instead of touching the account.
    EXPECT_FALSE(account.context->commitChangePasswordWithError().ok());
    EXPECT_TRUE(account.context->checkPassword("secret"));
}

TEST(DContext, ACommitThatFailsHalfWayPutsEverythingBack) {
    Account account;
    fill(account, 2);
    const auto imagesBefore = snapshot(account.imagesURL());
    ASSERT_TRUE(
        account.context
            ->prepareChangePassword(PPassword::masterPassword("new"), account.directory / "temp", nullptr)
            .ok());
    // Make the last step, the store file's rename, fail: a directory stands where "ob" was.
    ASSERT_TRUE(core::files::move(account.storeURL(), account.directory / "ob.saved").ok());
    ASSERT_TRUE(core::files::createDirectories(account.storeURL() / "blocker").ok());

    const auto failed = account.context->commitChangePasswordWithError();
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(snapshot(account.imagesURL()), imagesBefore); // the old pictures are back in place
    EXPECT_FALSE(core::files::exists(account.directory / "temp"));
    // Takes the obstacle away and returns the saved store file by hand, since the failure was
    // staged. Only then can the file and the pictures be checked together against the old
    // password.
    ASSERT_TRUE(core::files::removeAll(account.storeURL()).ok());
    ASSERT_TRUE(core::files::move(account.directory / "ob.saved", account.storeURL()).ok());
    EXPECT_TRUE(*model::PStore::checkPassword("secret", account.storeURL()));
    EXPECT_TRUE(allOpenWith(snapshot(account.imagesURL()), "secret"));
    EXPECT_TRUE(account.context->checkPassword("secret"));
    EXPECT_EQ(account.context->imageStore().password(), "secret");
}

TEST(DContext, AnInterruptedCommitIsFinishedOrUndoneFromWhatIsOnDisk) {
    // Cut off after the pictures went in but before the store file: undone.
    {
        Account account;
        fill(account, 2);
        const auto old = snapshot(account.imagesURL());
        const auto temp = account.directory / "temp";
        ASSERT_TRUE(
            account.context->prepareChangePassword(PPassword::masterPassword("new"), temp, nullptr).ok());
        const auto prepared = snapshot(temp / "im");
        // Repeats by hand the first two renames of a commit: the current pictures go to im.old,
        // then the prepared ones take their place. The prepared store file stays in temp, which
        // sets this case apart from the finished one below.
        ASSERT_TRUE(core::files::move(account.imagesURL(), temp / "im.old").ok());
        ASSERT_TRUE(core::files::move(temp / "im", account.imagesURL()).ok());

        ASSERT_TRUE(DContext::recoverInterruptedPasswordChange(account.imagesURL(), temp).ok());
        EXPECT_EQ(snapshot(account.imagesURL()), old);
        EXPECT_EQ(snapshot(temp / "im"), prepared);
        EXPECT_FALSE(core::files::exists(temp / "im.old"));
        EXPECT_TRUE(*model::PStore::checkPassword("secret", account.storeURL()));
    }
    // Cut off after the old pictures were set aside, before anything came in: undone.
    {
        Account account;
        fill(account, 1);
        const auto old = snapshot(account.imagesURL());
        const auto temp = account.directory / "temp";
        ASSERT_TRUE(
            account.context->prepareChangePassword(PPassword::masterPassword("new"), temp, nullptr).ok());
        // At this point the account has no picture directory at all. The old pictures exist only
        // in im.old, so recovery has to move them back and must not clear them away with the rest
        // of temp.
        ASSERT_TRUE(core::files::move(account.imagesURL(), temp / "im.old").ok());
        ASSERT_TRUE(DContext::recoverInterruptedPasswordChange(account.imagesURL(), temp).ok());
        EXPECT_EQ(snapshot(account.imagesURL()), old);
    }
    // Cut off after the store file went in: finished.
    {
        Account account;
        fill(account, 1);
        const auto temp = account.directory / "temp";
        ASSERT_TRUE(
            account.context->prepareChangePassword(PPassword::masterPassword("new"), temp, nullptr).ok());
        ASSERT_TRUE(core::files::move(account.imagesURL(), temp / "im.old").ok());
        ASSERT_TRUE(core::files::move(temp / "im", account.imagesURL()).ok());
        // The old store file goes and the prepared one takes its name, so temp no longer holds ob.
        // The account now opens with the new password, so the pictures in im.old no longer match
        // it and recovery removes them.
        ASSERT_TRUE(core::files::removeAll(account.storeURL()).ok());
        ASSERT_TRUE(core::files::move(temp / "ob", account.storeURL()).ok());
        ASSERT_TRUE(DContext::recoverInterruptedPasswordChange(account.imagesURL(), temp).ok());
        EXPECT_FALSE(core::files::exists(temp / "im.old"));
        EXPECT_TRUE(*model::PStore::checkPassword("new", account.storeURL()));
        EXPECT_TRUE(allOpenWith(snapshot(account.imagesURL()), "new"));
    }
    // Nothing pending: nothing to do.
    Account account;
    EXPECT_TRUE(
        DContext::recoverInterruptedPasswordChange(account.imagesURL(), account.directory / "temp").ok());
}

// A restore cut off after each of its renames: the next opening finds either the account as it was
// or the archive whole, never the old store file with the archive's pictures.
TEST(DContext, AnInterruptedRestoreIsFinishedOrUndoneFromWhatIsOnDisk) {
    struct Case {
        const char* cutAfter;
        int renames; // how many of the restore's renames happened
        bool restored;
    };
    // The number says how many entries of the renames list below are carried out. With 3, both
    // parts of the archive are in temp and the old pictures in im.old, and the old account must
    // come back; only all 5 give the restored one.
    const Case cases[] = {
        {"the store file waits", 1, false},
        {"the archive's pictures wait", 2, false},
        {"the old pictures are set aside", 3, false},
        {"the archive's pictures are in", 4, false},
        {"the store file is in", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutAfter);
        Account source("source pw");
        fill(source, 2);
        const auto archive = source.directory / "Temp";
        ASSERT_TRUE(source.context->archiveAtURL(archive, nullptr).ok());
        // Both picture sets are recorded before any rename, because the moves take them away from
        // these places. They differ in size, 2 against 3, so one cannot pass for the other.
        const auto archived = snapshot(archive / "im");
        Account target("target pw");
        fill(target, 3);
        const auto old = snapshot(target.imagesURL());
        const auto temp = target.directory / "temp";

        // The restore's renames, in its order, up to the cut.
        ASSERT_TRUE(core::files::createDirectories(temp).ok());
        // The store file goes in last. Until then the target's own store file is still in place,
        // so the old account can be brought back by moving pictures alone.
        const std::vector<std::pair<core::files::Path, core::files::Path>> renames{
            {archive / "ob", temp / "ob"},         {archive / "im", temp / "im"},
            {target.imagesURL(), temp / "im.old"}, {temp / "im", target.imagesURL()},
            {temp / "ob", target.storeURL()},
        };
        for (int i = 0; i < c.renames; ++i) {
            // Index 4 is the rename that puts the store file in, so the old one is removed first
            // to free the name.
            if (i == 4) {
                ASSERT_TRUE(core::files::removeAll(target.storeURL()).ok());
            }
            ASSERT_TRUE(core::files::move(renames[i].first, renames[i].second).ok());
        }

        ASSERT_TRUE(DContext::recoverInterruptedPasswordChange(target.imagesURL(), temp).ok());
        EXPECT_FALSE(core::files::exists(temp / "im.old"));
        // The same password must open the store file and the pictures, which rules out a mix of
        // the two accounts.
        const std::string password = c.restored ? "source pw" : "target pw";
        EXPECT_TRUE(*model::PStore::checkPassword(password, target.storeURL()));
        EXPECT_EQ(snapshot(target.imagesURL()), c.restored ? archived : old);
        EXPECT_TRUE(allOpenWith(snapshot(target.imagesURL()), password));
    }
}

TEST(DContext, SavesBetweenPrepareAndCommitAreCarriedOver) {
    Account account;
    auto binder = fill(account, 1);
    ASSERT_TRUE(
        account.context
            ->prepareChangePassword(PPassword::masterPassword("new"), account.directory / "temp", nullptr)
            .ok());
    binder->addScan(storetest::newScan());
    // Drops the first picture and keeps the one just added. The set prepared earlier was made from
    // the first picture alone, so using it as it stands would bring back a dropped picture and
    // lose the new one.
    binder->setScans({binder->scans()[1]});
    ASSERT_TRUE(*binder->saveWithError());
    ASSERT_TRUE(account.context->commitChangePasswordWithError().ok());

    const auto pictures = snapshot(account.imagesURL());
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(allOpenWith(pictures, "new"));
    // Loads through a newly opened context, so the result does not lean on what the running one
    // holds in memory.
    auto loaded = model::DObject::loadWithRef<Binder>(*binder->ref(), account.open("new"));
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ((*loaded)->scans().size(), 1u);
    EXPECT_TRUE((*loaded)->scans()[0]->fullImageWithError().ok());
}

} // namespace
