/*
 * Runs PImageStore on directories and looks at the files behind it as well as at its answers. A
 * picture is one file, named by the uid of its ref and holding a JPEG sealed by PCryptor under the
 * store's password; refs that are no UUID are refused. Two operations work in stages: a password
 * change is prepared in a second directory and then committed or cancelled, and removals are
 * scheduled and later carried out. Questions of existence may be answered from a remembered
 * listing, which has to be dropped when the store changes the directory.
 */
#include "model/store/PImageStore.h"

#include "PictureSupport.h"
#include "StoreTestSupport.h"
#include "model/store/PCryptor.h"
#include "model/store/PStoreError.h"
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>

namespace {

using model::PImageStore;
using model::PRef;
using model::PStoreError;
using storetest::TemporaryDirectory;

// Making a store does not test the password: one with a wrong password is made just as well and
// fails when a picture is read. Several tests use this to prove which password the files are
// sealed with.
std::shared_ptr<PImageStore> makeStore(const core::files::Path& directory, const std::string& password) {
    auto store = PImageStore::initWithURL(directory, password);
    EXPECT_TRUE(store.ok());
    return *store;
}

// The widths grow by two from 8, so the pictures of one call differ, and the refs come back in the
// order of insertion.
std::vector<PRef> insertPictures(PImageStore& store, int count) {
    std::vector<PRef> refs;
    for (int i = 0; i < count; ++i) {
        refs.push_back(PRef::generateRef());
        EXPECT_TRUE(store.insertImage(*storetest::twoColourPicture(8 + 2 * i, 6), refs.back()).ok());
    }
    return refs;
}

TEST(PImageStore, PicturesRoundTripAsEncryptedJpeg) {
    // Declared before the store in each test, so that the store is destroyed first and the
    // directory outlives it.
    TemporaryDirectory directory;
    auto store = makeStore(directory / "account" / "im", "pw"); // made with its parents
    const PRef ref = PRef::generateRef();
    ASSERT_TRUE(store->insertImage(*storetest::twoColourPicture(40, 30), ref).ok());

    const auto file = storetest::readBytes(directory / "account" / "im" / ref.uid());
    EXPECT_EQ(file[0], 2); // an encryption container, not a JPEG
    // PCryptor opens the file directly, which shows that the store puts nothing of its own around
    // the container. The two bytes checked next, FF D8, are how a JPEG begins.
    auto jpeg = model::PCryptor::decryptData(file, "pw");
    ASSERT_TRUE(jpeg.ok());
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
    auto picture = store->openImageWithRef(ref);
    ASSERT_TRUE(picture.ok()) << picture.error().describe();
    EXPECT_EQ((*picture)->pixelWidth(), 40);
    EXPECT_EQ((*picture)->pixelHeight(), 30);
    // JPEG is lossy, so the colours are held to a threshold and not to exact values: bits 16 to 23
    // near the left edge, the low byte near the right one.
    EXPECT_GT(((*picture)->pixel(5, 15) >> 16) & 0xFF, 200u);
    EXPECT_GT((*picture)->pixel(35, 15) & 0xFF, 200u);
    EXPECT_TRUE(store->imageExistsAtRef(ref));
    EXPECT_TRUE(store->checkImageExistsAtRef(ref).ok());
}

TEST(PImageStore, OpensAPictureWrittenByAnotherImplementation) {
    // This test just reads from the directory of test data. DV_TEST_DATA_DIR has to be a string
    // literal, because it is joined to the next one merely by standing beside it.
    auto store = makeStore(DV_TEST_DATA_DIR "/store/account/im", "fixture-пароль");
    auto picture = store->openImageWithRef(PRef("C3A1E2F4-5B6C-4D7E-9F80-112233445566"));
    ASSERT_TRUE(picture.ok()) << picture.error().describe();
    EXPECT_EQ((*picture)->pixelWidth(), 24);
    EXPECT_EQ((*picture)->pixelHeight(), 16);
}

TEST(PImageStore, WritesOnceAndRefusesWhatIsNotThere) {
    TemporaryDirectory directory;
    auto store = makeStore(directory / "im", "pw");
    const PRef ref = PRef::generateRef();
    ASSERT_TRUE(store->insertImageData(core::bytesOf("first"), ref).ok());
    // Sealing draws fresh salts and a fresh IV, so writing even the same data again would change
    // these bytes. Their equality further down proves that the refused insert did not touch the
    // file.
    const auto before = storetest::readBytes(directory / "im" / ref.uid());
    const auto duplicate = store->insertImageData(core::bytesOf("second"), ref);
    ASSERT_FALSE(duplicate.ok());
    EXPECT_EQ(duplicate.error().code, PStoreError::insertDuplicate);
    EXPECT_EQ(duplicate.error().message,
              "Try insert duplicate object with ref: {\"uid\":\"" + ref.uid() + "\"}");
    EXPECT_EQ(storetest::readBytes(directory / "im" / ref.uid()), before);

    const PRef missing = PRef::generateRef();
    const auto open = store->openImageDataWithRef(missing);
    ASSERT_FALSE(open.ok());
    EXPECT_EQ(open.error().code, PStoreError::unknownRef);
    EXPECT_EQ(store->deleteImageWithRef(missing).error().code, PStoreError::unknownRef);
    EXPECT_EQ(store->checkImageExistsAtRef(missing).error().code, PStoreError::unknownRef);
    ASSERT_TRUE(store->deleteImageWithRef(ref).ok());
    EXPECT_FALSE(store->imageExistsAtRef(ref));
}

TEST(PImageStore, OnlyUuidRefsNameFiles) {
    TemporaryDirectory directory;
    auto store = makeStore(directory / "im", "pw");
    storetest::writeText(directory / "victim", "keep me");
    // The first name would lead to the victim file beside the store's directory, the empty one to
    // the directory itself. The last has the 36 characters of a UUID and departs from its form in
    // the final slash alone, so checking the length and the dashes would not be enough.
    for (const char* uid : {"../victim", "", "victim", "/tmp/x", "00000000-0000-0000-0000-00000000000/"}) {
        const PRef ref{std::string(uid)};
        EXPECT_EQ(store->insertImageData(core::bytesOf("x"), ref).error().code, PStoreError::invalidRef)
            << uid;
        EXPECT_EQ(store->deleteImageWithRef(ref).error().code, PStoreError::invalidRef) << uid;
        EXPECT_EQ(store->openImageDataWithRef(ref).error().code, PStoreError::invalidRef) << uid;
        EXPECT_FALSE(store->imageExistsAtRef(ref)) << uid;
    }
    EXPECT_EQ(core::textOf(storetest::readBytes(directory / "victim")), "keep me");
    // The refused inserts must leave nothing behind in the store's own directory either.
    EXPECT_TRUE(core::files::listNames(directory / "im")->empty());
}

TEST(PImageStore, DamagedFilesGiveClearErrors) {
    TemporaryDirectory directory;
    auto store = makeStore(directory / "im", "pw");
    const PRef wrongPassword = PRef::generateRef();
    const PRef notJpeg = PRef::generateRef();
    const PRef cut = PRef::generateRef();
    // Written past the store, because insertImageData would seal the data with the store's own
    // password.
    storetest::writeBytes(directory / "im" / wrongPassword.uid(),
                          *model::PCryptor::encryptData(core::bytesOf("x"), "other"));
    ASSERT_TRUE(store->insertImageData(core::bytesOf("not a picture"), notJpeg).ok());
    auto cutBytes = *model::PCryptor::encryptData(core::Bytes(500, 1), "pw");
    // 500 bytes make a container of 66 + 512 = 578. Cut to 200, it leaves 134 bytes for the
    // ciphertext, which is not a multiple of 16.
    cutBytes.resize(200);
    storetest::writeBytes(directory / "im" / cut.uid(), cutBytes);

    const auto a = store->openImageWithRef(wrongPassword);
    ASSERT_FALSE(a.ok());
    EXPECT_EQ(a.error().code, model::PCryptor::authenticationFailed);
    const auto b = store->openImageWithRef(notJpeg);
    ASSERT_FALSE(b.ok());
    // These bytes decrypt properly and then fail as a picture. The test ties the error to no code
    // and asks merely that it carries a message.
    EXPECT_FALSE(b.error().message.empty());
    const auto c = store->openImageWithRef(cut);
    ASSERT_FALSE(c.ok());
    EXPECT_EQ(c.error().domain, model::PCryptor::kErrorDomain);
}

TEST(PImageStore, ArchivesCopyOrReEncryptWithProgress) {
    TemporaryDirectory directory;
    auto store = makeStore(directory / "im", "pw");
    const auto refs = insertPictures(*store, 3);
    storetest::writeText(directory / "stale", "x");

    std::vector<std::tuple<std::size_t, std::size_t, double>> calls;
    auto record = [&calls](std::size_t index, std::size_t count, double fraction, bool&) {
        calls.emplace_back(index, count, fraction);
    };
    ASSERT_TRUE(core::files::createDirectories(directory / "same").ok());
    storetest::writeText(directory / "same" / "left-over", "x"); // an earlier archive is replaced
    ASSERT_TRUE(store->archiveAtURL(directory / "same", record).ok());
    // The fraction is index / count with the index starting at 0, so three pictures give 0, 1/3
    // and 2/3 and never 1. A caller that shows progress has to take the return of the call as the
    // end.
    EXPECT_EQ(calls, (std::vector<std::tuple<std::size_t, std::size_t, double>>{
                         {0, 3, 0.0}, {1, 3, 1.0 / 3}, {2, 3, 2.0 / 3}}));
    // Three names mean that the left-over file is gone. Without a new password the files are
    // copied as they are: sealing them again would draw new salts, so the equal bytes below rule
    // that out.
    EXPECT_EQ(core::files::listNames(directory / "same")->size(), 3u);
    for (const auto& ref : refs)
        EXPECT_EQ(storetest::readBytes(directory / "same" / ref.uid()),
                  storetest::readBytes(directory / "im" / ref.uid()));

    ASSERT_TRUE(store->archiveAtURL(directory / "other", "new", nullptr).ok());
    auto archived = makeStore(directory / "other", "new");
    // Both stores look at the same directory with different passwords. That the old one fails
    // proves the files were sealed anew and not just copied.
    auto withOld = makeStore(directory / "other", "pw");
    for (const auto& ref : refs) {
        EXPECT_TRUE(archived->openImageWithRef(ref).ok());
        EXPECT_FALSE(withOld->openImageDataWithRef(ref).ok());
        EXPECT_TRUE(store->openImageWithRef(ref).ok()); // the source is untouched
    }
}

TEST(PImageStore, AStopFromTheProgressBlockCancels) {
    TemporaryDirectory directory;
    auto store = makeStore(directory / "im", "pw");
    insertPictures(*store, 3);
    int calls = 0;
    const auto stopped = store->archiveAtURL(directory / "copy", "new",
                                             [&calls](std::size_t, std::size_t, double, bool& stop) {
                                                 ++calls;
                                                 stop = true;
                                             });
    ASSERT_FALSE(stopped.ok());
    EXPECT_TRUE(stopped.error().isUserCancelled());
    EXPECT_EQ(calls, 1);
    // The stop was set in the first call, yet one file is there: a cancelled archive leaves behind
    // what was made so far, so its directory must not be taken for a complete archive.
    EXPECT_EQ(core::files::listNames(directory / "copy")->size(), 1u);
}

TEST(PImageStore, EmptyDirectoryArchivesAndUnarchives) {
    TemporaryDirectory directory;
    auto store = makeStore(directory / "im", "pw");
    int calls = 0;
    ASSERT_TRUE(store
                    ->archiveAtURL(directory / "empty",
                                   [&calls](std::size_t, std::size_t, double, bool&) { ++calls; })
                    .ok());
    EXPECT_EQ(calls, 0);
    // With no pictures there is no progress to report, but the directory must still be made, since
    // unarchiving refuses a place that does not exist.
    EXPECT_TRUE(core::files::isDirectory(directory / "empty"));
    EXPECT_EQ(store->unarchiveByMovingAtURL(directory / "missing", "x").error().code,
              PStoreError::unarchiveURLInvalid);
    // Moving takes over the archive together with its password: the store switches to "other", and
    // the archive's directory disappears from its old place, so it can't be unarchived a second
    // time.
    ASSERT_TRUE(store->unarchiveByMovingAtURL(directory / "empty", "other").ok());
    EXPECT_EQ(store->password(), "other");
    EXPECT_TRUE(core::files::isDirectory(directory / "im"));
    EXPECT_FALSE(core::files::exists(directory / "empty"));
}

TEST(PImageStore, PasswordChangeIsPreparedThenCommittedOrCancelled) {
    TemporaryDirectory directory;
    auto store = makeStore(directory / "im", "old");
    auto refs = insertPictures(*store, 2);
    // A commit needs a preparation before it and must say so when there is none.
    EXPECT_EQ(store->commitChangePassword().error().code, PStoreError::nothingPrepared);

    ASSERT_TRUE(store->prepareChangePassword("new", directory / "temp-im", nullptr).ok());
    EXPECT_TRUE(store->openImageWithRef(refs[0]).ok()); // still the old password until the commit
    // A picture written after the preparation comes along.
    refs.push_back(PRef::generateRef());
    // The copies under the new password were made before this picture existed, so the commit has
    // to seal it as well. Otherwise it would be missing afterwards or could not be read with the
    // new password.
    ASSERT_TRUE(store->insertImage(*storetest::twoColourPicture(4, 4), refs.back()).ok());
    ASSERT_TRUE(store->commitChangePassword().ok());
    EXPECT_EQ(store->password(), "new");
    auto withOld = makeStore(directory / "im", "old");
    for (const auto& ref : refs) {
        EXPECT_TRUE(store->openImageWithRef(ref).ok());
        EXPECT_FALSE(withOld->openImageDataWithRef(ref).ok());
    }

    // The same temporary place can be used again, so the commit must have left nothing there that
    // blocks a new preparation.
    ASSERT_TRUE(store->prepareChangePassword("newer", directory / "temp-im", nullptr).ok());
    EXPECT_TRUE(core::files::isDirectory(directory / "temp-im"));
    ASSERT_TRUE(store->cancelChangePassword().ok());
    // The second cancel finds nothing prepared and still succeeds, unlike a commit, so cleaning up
    // may call it without asking first.
    ASSERT_TRUE(store->cancelChangePassword().ok());
    EXPECT_FALSE(core::files::exists(directory / "temp-im"));
    EXPECT_EQ(store->password(), "new");
    EXPECT_TRUE(store->openImageWithRef(refs[0]).ok());
}

// A listing answers the existence questions only while the directory has not changed through the
// store; a file or directory put there behind its back is seen only by a new listing.
TEST(PImageStore, ARememberedListingAnswersUntilTheDirectoryChanges) {
    TemporaryDirectory directory;
    auto store = makeStore(directory / "im", "pw");
    const auto refs = insertPictures(*store, 2);
    const PRef directoryRef = PRef::generateRef();
    // The directory bears a valid UUID as its name, so the name alone would pass; the answer has
    // to depend on what kind of entry it is.
    ASSERT_TRUE(core::files::createDirectories(directory / "im" / directoryRef.uid()).ok());
    const PRef notUuid("../ob");

    store->rememberFiles();
    ASSERT_TRUE(store->rememberedFiles());
    EXPECT_TRUE(store->checkImageExistsAtRef(refs[0]).ok());
    EXPECT_TRUE(store->imageExistsAtRef(refs[1]));
    EXPECT_FALSE(store->imageExistsAtRef(directoryRef)) << "a directory is no picture";
    // The form of the ref is checked even while a listing is at hand, so a bad ref is reported as
    // invalid and not as merely unknown.
    EXPECT_EQ(store->checkImageExistsAtRef(notUuid).error().code, PStoreError::invalidRef);

    const PRef added = PRef::generateRef();
    ASSERT_TRUE(store->insertImage(*storetest::twoColourPicture(8, 6), added).ok());
    EXPECT_FALSE(store->rememberedFiles()) << "a change through the store forgets the listing";
    EXPECT_TRUE(store->imageExistsAtRef(added));

    store->rememberFiles();
    // If the delete left the listing standing, the next question would still find the deleted
    // picture in it.
    ASSERT_TRUE(store->deleteImageWithRef(refs[0]).ok());
    EXPECT_FALSE(store->imageExistsAtRef(refs[0]));
    EXPECT_TRUE(store->imageExistsAtRef(refs[1]));

    store->rememberFiles();
    store->forgetFiles();
    // removeAll goes past the store, so a listing still in use would go on saying that the picture
    // exists. unknownRef shows that after forgetFiles the directory itself is asked.
    ASSERT_TRUE(core::files::removeAll(directory / "im" / refs[1].uid()).ok());
    EXPECT_EQ(store->checkImageExistsAtRef(refs[1]).error().code, PStoreError::unknownRef);
}

TEST(PImageStore, ScheduledRemovalsWaitUntilAsked) {
    TemporaryDirectory directory;
    auto store = makeStore(directory / "im", "pw");
    const auto refs = insertPictures(*store, 2);
    store->scheduleRemoval(refs[0]);
    // The repeated ref must not disturb the later removal, and a single unschedule is enough to
    // withdraw refs[1]. Nothing is deleted until removeScheduled runs, so the picture stays
    // readable and a removal can be taken back until then.
    store->scheduleRemoval(refs[0]);
    store->scheduleRemoval(refs[1]);
    store->unscheduleRemoval(refs[1]);
    EXPECT_TRUE(store->imageExistsAtRef(refs[0]));
    store->removeScheduled();
    EXPECT_FALSE(store->imageExistsAtRef(refs[0]));
    EXPECT_TRUE(store->imageExistsAtRef(refs[1]));
    // Carrying out the removals also empties the list, so a later run does not reach for the same
    // refs again.
    EXPECT_TRUE(store->scheduledRemovals().empty());
}

} // namespace
