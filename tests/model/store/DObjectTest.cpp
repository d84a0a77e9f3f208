/*
 * Exercises saving, loading and deleting of object trees against a real store in a temporary
 * directory. A save with a context changes the tables in memory and writes new pictures;
 * saveWithError and saveWithCompletion also write the store file, as does an explicit
 * saveStoreWithError. Files of removed pictures go once the store file has been written, so many
 * tests check memory, then write, then check the disk. Reopening the account gives a second
 * context, which proves that data came from disk and not from live objects.
 */
#include "model/store/DObject.h"

#include "ModelTestSupport.h"
#include "model/store/PStoreError.h"
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using model::PRef;
using model::PStoreError;
using storetest::Account;
using storetest::Binder;
using storetest::Shelf;

// Lists the uids in table order, so comparisons also fix the order of entries.
std::vector<std::string> uids(const nlohmann::json& table) {
    std::vector<std::string> result;
    for (const auto& entry : table)
        result.push_back(entry.at("ref").at("uid"));
    return result;
}

class DObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // Runs the main loop until the account queue has nothing left to answer.
    void settle() {
        // Drain before pumping: the queue's jobs post their answers to the main loop, and the
        // other order could leave them undelivered.
        account.queue->drain();
        core::RunLoop::main().runUntilIdle();
    }

    Account account;
};

TEST_F(DObjectTest, FirstSaveInsertsAndGivesRefsLaterSavesUpdateInPlace) {
    auto binder = std::make_shared<Binder>();
    binder->name = "Паспорт";
    binder->addScan(storetest::newScan());
    binder->addScan(storetest::newScan(20, 10));
    auto other = std::make_shared<Binder>();
    ASSERT_TRUE(*other->saveWithContext(account.context));

    // No ref is passed, so the save generates a UUID one. The scans are stored by the same call
    // because the binder owns them.
    ASSERT_TRUE(*binder->saveWithContext(account.context));
    ASSERT_TRUE(binder->isPersisted());
    EXPECT_TRUE(binder->ref()->isUuid());
    EXPECT_EQ(binder->context(), account.context);
    EXPECT_EQ(account.table("documents").size(), 2u);
    EXPECT_EQ(account.table("scans").size(), 2u);
    // Picture files are written during the save itself, though no write of the store file has been
    // requested yet.
    EXPECT_EQ(account.imageFileCount(), 2u);
    for (const auto& scan : binder->scans()) {
        EXPECT_TRUE(scan->isPersisted());
        EXPECT_TRUE(scan->image()->isPersisted());
        EXPECT_EQ(scan->image()->image(), nullptr); // the picture now lives in the image store
    }
    const auto stored = *account.context->store().document().openWithRef(*binder->ref());
    EXPECT_EQ(stored.at("name"), "Паспорт");
    // The binder's entry holds just the refs of its scans, in list order; the scans themselves are
    // entries in their own table.
    EXPECT_EQ(stored.at("scans"), (nlohmann::json{binder->scans()[0]->ref()->toDictionary(),
                                                  binder->scans()[1]->ref()->toDictionary()}));

    // A copy, so the comparison after the second save is against the old value and not the
    // object's current ref.
    const PRef first = *binder->ref();
    binder->name = "Загранпаспорт";
    ASSERT_TRUE(*binder->saveWithContext(account.context));
    EXPECT_EQ(*binder->ref(), first);
    // Still two entries: the second save found the binder's ref and rewrote that entry instead of
    // inserting a third.
    EXPECT_EQ(uids(account.table("documents")), (std::vector<std::string>{other->ref()->uid(), first.uid()}));
    EXPECT_EQ(account.context->store().document().openWithRef(first)->at("name"), "Загранпаспорт");
    EXPECT_EQ(account.table("scans").size(), 2u);
    EXPECT_EQ(account.imageFileCount(), 2u); // pictures are written once
}

TEST_F(DObjectTest, WhatIsSavedLoadsBackThroughNewObjects) {
    auto shelf = std::make_shared<Shelf>();
    auto binder = std::make_shared<Binder>();
    binder->name = "Полис";
    binder->addScan(storetest::newScan(30, 20));
    shelf->addBinder(binder);
    // The shelf is stored under a fixed, well-known ref, so the reopened account can find it
    // without being told a generated one.
    ASSERT_TRUE(*shelf->saveWithContext(account.context, model::PProtocol::defaultFolderRef()));
    // Writes the store file. The save above changed the tables in memory, which reopen() does not
    // see.
    ASSERT_TRUE(*shelf->saveWithError());

    auto context = account.reopen();
    auto loaded = model::DObject::loadWithRef<Shelf>(model::PProtocol::defaultFolderRef(), context);
    ASSERT_TRUE(loaded.ok()) << loaded.error().describe();
    ASSERT_EQ((*loaded)->binders().size(), 1u);
    const auto& copy = (*loaded)->binders()[0];
    EXPECT_EQ(copy->name, "Полис");
    EXPECT_EQ(*copy->ref(), *binder->ref());
    ASSERT_EQ(copy->scans().size(), 1u);
    auto picture = copy->scans()[0]->fullImageWithError();
    ASSERT_TRUE(picture.ok());
    // The width of 30 set above shows that the right picture was read back from its file.
    EXPECT_EQ((*picture)->pixelWidth(), 30);
    EXPECT_TRUE(context->damageReports().empty());

    // A ref with no entry is an error, not an empty object.
    auto unknown = model::DObject::loadWithRef<Binder>(PRef::generateRef(), context);
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().code, PStoreError::unknownRef);
}

TEST_F(DObjectTest, DroppedObjectsGoAtTheNextSaveAndTheirFilesAfterTheStoreFile) {
    auto binder = std::make_shared<Binder>();
    auto kept = storetest::newScan();
    auto dropped = storetest::newScan();
    auto putBack = storetest::newScan();
    binder->setScans({kept, dropped, putBack});
    ASSERT_TRUE(*binder->saveWithContext(account.context));
    ASSERT_TRUE(account.context->saveStoreWithError().ok());
    // Copied now because the save below clears the ref of the dropped scan, and the file check
    // still needs it.
    const PRef droppedImage = *dropped->image()->ref();

    binder->setScans({kept});
    // The first call marks both dropped and putBack for deletion. By the time of the save putBack
    // is in the list again, and ownership at that moment decides, so only dropped goes.
    binder->setScans({kept, putBack}); // removed and put back before the save: it stays
    ASSERT_TRUE(*binder->saveWithContext(account.context));
    EXPECT_EQ(uids(account.table("scans")),
              (std::vector<std::string>{kept->ref()->uid(), putBack->ref()->uid()}));
    EXPECT_FALSE(dropped->isPersisted());
    EXPECT_TRUE(putBack->isPersisted());
    // The file stays until the store file that no longer names it is written.
    EXPECT_TRUE(account.context->imageStore().imageExistsAtRef(droppedImage));
    ASSERT_TRUE(account.context->saveStoreWithError().ok());
    EXPECT_FALSE(account.context->imageStore().imageExistsAtRef(droppedImage));
    // The files of kept and putBack remain; the third went after the store file was written.
    EXPECT_EQ(account.imageFileCount(), 2u);
}

TEST_F(DObjectTest, RemovingAnOwnerTakesWhatItOwns) {
    auto shelf = std::make_shared<Shelf>();
    auto binder = std::make_shared<Binder>();
    binder->setScans({storetest::newScan(), storetest::newScan()});
    shelf->addBinder(binder);
    ASSERT_TRUE(*shelf->saveWithContext(account.context));
    ASSERT_TRUE(account.context->saveStoreWithError().ok());
    // Kept for the comparison further down, since removal takes the ref away from the binder.
    const PRef oldRef = *binder->ref();

    shelf->removeBinder(binder);
    // This save writes the store file too, so the picture files are already gone at the checks
    // below, without a separate saveStoreWithError.
    ASSERT_TRUE(*shelf->saveWithError());
    EXPECT_TRUE(account.table("documents").empty());
    EXPECT_TRUE(account.table("scans").empty());
    EXPECT_EQ(account.imageFileCount(), 0u);
    EXPECT_FALSE(binder->isPersisted());
    // Removal also detaches the binder from its context, so a later save has to be given one
    // again.
    EXPECT_EQ(binder->context(), nullptr);

    // A removed object is new again: saving it stores it under a new ref. Its pictures went with
    // it and are not written again.
    ASSERT_TRUE(*binder->saveWithContext(account.context));
    EXPECT_NE(*binder->ref(), oldRef);
    EXPECT_FALSE(binder->scans()[0]->isPersisted());
    EXPECT_EQ(account.imageFileCount(), 0u);

    // A direct delete works in memory; the files go with the next write of the store file.
    EXPECT_FALSE(*std::make_shared<Binder>()->deleteWithContext(account.context)); // never saved
    auto another = std::make_shared<Binder>();
    another->setScans({storetest::newScan(), storetest::newScan()});
    ASSERT_TRUE(*another->saveWithContext(account.context));
    ASSERT_TRUE(account.context->saveStoreWithError().ok());
    ASSERT_TRUE(*another->deleteWithContext(account.context));
    // The one document left is the binder saved again above; another and its two scans are out of
    // the tables.
    EXPECT_EQ(account.table("documents").size(), 1u);
    EXPECT_TRUE(account.table("scans").empty());
    // Both files outlive the delete because the store file on disk still names them. Removing them
    // earlier would leave it pointing at missing pictures if the next write failed.
    EXPECT_EQ(account.imageFileCount(), 2u);
    ASSERT_TRUE(account.context->saveStoreWithError().ok());
    EXPECT_EQ(account.imageFileCount(), 0u);
}

TEST_F(DObjectTest, AFailedSaveChangesNothingAnywhere) {
    auto binder = std::make_shared<Binder>();
    binder->name = "first";
    binder->addScan(storetest::newScan());
    ASSERT_TRUE(*binder->saveWithContext(account.context));
    ASSERT_TRUE(account.context->saveStoreWithError().ok());
    // Baselines for both places a save changes, the file and the tables in memory. A failed save
    // must leave both equal to these.
    const auto fileBefore = storetest::readBytes(account.storeURL());
    const auto dataBefore = *account.context->store().data();

    auto fresh = storetest::newScan();
    binder->addScan(fresh);
    binder->name = "second";
    // Stands in for a full disk at the last step, when the new picture has been written and the
    // tables changed, so there is something to undo at each level.
    account.context->store().setFileWriter([](const core::files::Path& path, core::ByteView) {
        return core::Status(core::Error::posix(ENOSPC, "write " + path.string()));
    });
    const auto failed = binder->saveWithError();
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().is(core::kPosixErrorDomain, ENOSPC));
    EXPECT_EQ(storetest::readBytes(account.storeURL()), fileBefore);
    EXPECT_EQ(*account.context->store().data(), dataBefore);
    EXPECT_EQ(account.imageFileCount(), 1u); // the new picture's file was taken back
    EXPECT_FALSE(fresh->isPersisted());
    // The scan keeps its picture in memory after the failure; otherwise the retry would have
    // nothing to write.
    EXPECT_NE(fresh->image()->image(), nullptr);

    // Puts a working writer back so the same objects can be saved again. The pending edits were
    // not lost: the retry stores the new name and both scans.
    account.context->store().setFileWriter([](const core::files::Path& path, core::ByteView bytes) {
        return core::files::writeFileAtomically(path, bytes);
    });
    ASSERT_TRUE(*binder->saveWithError());
    EXPECT_TRUE(fresh->isPersisted());
    auto reopened = model::DObject::loadWithRef<Binder>(*binder->ref(), account.reopen());
    ASSERT_TRUE(reopened.ok());
    EXPECT_EQ((*reopened)->name, "second");
    EXPECT_EQ((*reopened)->scans().size(), 2u);
}

TEST_F(DObjectTest, AFailingPartFailsTheWholeSave) {
    auto first = std::make_shared<Binder>();
    // Takes the ref that the second binder is about to ask for.
    ASSERT_TRUE(*first->saveWithContext(account.context, PRef("FIXED")));
    auto second = std::make_shared<Binder>();
    second->addScan(storetest::newScan());
    // The second binder is new, so its save is an insert, and inserting under a ref in use is
    // refused instead of overwriting the first entry.
    const auto duplicate = second->saveWithContext(account.context, PRef("FIXED"));
    ASSERT_FALSE(duplicate.ok());
    EXPECT_EQ(duplicate.error().code, PStoreError::insertDuplicate);
    EXPECT_FALSE(second->isPersisted());
    EXPECT_EQ(account.table("documents").size(), 1u);
    // The scan on its own was fine, but it belongs to the same save, so neither its entry nor its
    // picture file may remain.
    EXPECT_TRUE(account.table("scans").empty());
    EXPECT_EQ(account.imageFileCount(), 0u);
}

TEST_F(DObjectTest, DamagedReferencesAreSkippedReportedAndWrittenBack) {
    // A binder whose list holds a good scan, an element without uid, a ref to no entry, and a scan
    // whose picture file is gone.
    auto binder = std::make_shared<Binder>();
    auto good = storetest::newScan();
    auto lostPicture = storetest::newScan();
    binder->setScans({good, lostPicture});
    ASSERT_TRUE(*binder->saveWithContext(account.context));
    // Deletes only the picture file. The scan's entry and the binder's ref to it stay, which makes
    // the loss show up at loading.
    ASSERT_TRUE(account.context->imageStore().deleteImageWithRef(*lostPicture->image()->ref()).ok());
    auto stored = *account.context->store().document().openWithRef(*binder->ref());
    auto& list = stored.at("scans");
    // The list is now: no uid, good, lostPicture, NO-SUCH-SCAN. Damage on both sides of the good
    // scan shows that loading goes on after a bad element.
    list.insert(list.begin(), nlohmann::json{{"id", "no uid"}});
    list.push_back(nlohmann::json{{"uid", "NO-SUCH-SCAN"}});
    ASSERT_TRUE(account.context->store().document().update(stored, *binder->ref()).ok());
    ASSERT_TRUE(account.context->saveStoreWithError().ok());

    auto context = account.reopen();
    auto loaded = model::DObject::loadWithRef<Binder>(*binder->ref(), context);
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ((*loaded)->scans().size(), 1u);
    EXPECT_EQ(*(*loaded)->scans()[0]->ref(), *good->ref());
    // One report for each of the three elements that could not be read.
    EXPECT_EQ(context->damageReports().size(), 3u);

    // Saving the loaded binder keeps every element it could not read.
    (*loaded)->name = "changed";
    (*loaded)->addScan(storetest::newScan());
    ASSERT_TRUE(*(*loaded)->saveWithError());
    const auto rewritten = *context->store().document().openWithRef(*binder->ref());
    // Five elements: the good scan and the new one first, then the three unreadable ones in their
    // old order. Dropping those would turn a passing read problem into permanent loss.
    ASSERT_EQ(rewritten.at("scans").size(), 5u);
    EXPECT_EQ(rewritten.at("scans")[0], good->ref()->toDictionary());
    EXPECT_EQ(rewritten.at("scans")[1], (*loaded)->scans()[1]->ref()->toDictionary());
    EXPECT_EQ(rewritten.at("scans")[2], (nlohmann::json{{"id", "no uid"}}));
    EXPECT_EQ(rewritten.at("scans")[3], lostPicture->ref()->toDictionary());
    EXPECT_EQ(rewritten.at("scans")[4], (nlohmann::json{{"uid", "NO-SUCH-SCAN"}}));
}

TEST_F(DObjectTest, SaveWithCompletionAnswersOnTheMainThreadAfterTheWrite) {
    auto never = std::make_shared<Binder>();
    int calls = 0;
    // This binder was never given a context, so there is nowhere to save. That counts as "not
    // saved" and not as a failure, hence false without an error.
    never->saveWithCompletion([&calls](bool saved, std::optional<core::Error> error) {
        ++calls;
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.has_value());
    });
    EXPECT_EQ(calls, 1); // at once, on the calling thread
    settle();
    EXPECT_EQ(calls, 1);
    // The early answer left no work behind: even after settling, no store file has been created.
    EXPECT_FALSE(core::files::exists(account.storeURL()));

    auto binder = std::make_shared<Binder>();
    ASSERT_TRUE(*binder->saveWithContext(account.context));
    auto scan = storetest::newScan();
    // The new scan makes the save do an insert, so the callback can check that its ref has
    // arrived.
    binder->addScan(scan);
    std::vector<std::string> answers;
    binder->saveWithCompletion([&](bool saved, std::optional<core::Error> error) {
        EXPECT_TRUE(core::RunLoop::main().isLoopThread());
        EXPECT_TRUE(saved);
        EXPECT_FALSE(error.has_value());
        // The file is already written, and the objects carry their refs.
        auto reopened = model::DObject::loadWithRef<Binder>(*binder->ref(), account.reopen());
        answers.push_back(reopened.ok() ? std::to_string((*reopened)->scans().size()) : "missing");
        EXPECT_TRUE(scan->isPersisted());
    });
    // The call returns before answering. The scan gets its ref on the main thread with the answer,
    // so it still looks unsaved here, whatever the queue has done by now.
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(scan->isPersisted());
    settle();
    EXPECT_EQ(answers, (std::vector<std::string>{"1"}));
}

TEST_F(DObjectTest, TwoSavesInFlightStoreANewObjectOnce) {
    auto binder = std::make_shared<Binder>();
    ASSERT_TRUE(*binder->saveWithContext(account.context));
    binder->addScan(storetest::newScan());
    int answers = 0;
    // A failure adds 100, so a total of 2 can come only from two successes; one failure would give
    // 101.
    auto count = [&answers](bool saved, std::optional<core::Error>) { answers += saved ? 1 : 100; };
    binder->saveWithCompletion(count);
    binder->name = "again";
    // The scan still has no ref at this point, so this save also sees it as new. The two must
    // agree on one entry and one picture file.
    binder->saveWithCompletion(count); // collected before the first answer came back
    settle();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(account.table("scans").size(), 1u);
    EXPECT_EQ(account.imageFileCount(), 1u);
    // Counts again from disk, since the table check above looks at memory.
    EXPECT_EQ(account.reopen()->store().scan().count(), 1u);
}

TEST_F(DObjectTest, RefsOfObjectsLeavesOutUnsavedOnes) {
    auto saved = std::make_shared<Binder>();
    ASSERT_TRUE(*saved->saveWithContext(account.context));
    const std::vector<std::shared_ptr<Binder>> objects{std::make_shared<Binder>(), saved, nullptr};
    // The unsaved binder and the null pointer are both skipped, leaving the single ref.
    EXPECT_EQ(model::RefsOfObjects(objects), (std::vector<PRef>{*saved->ref()}));
}

} // namespace
