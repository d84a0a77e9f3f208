/*
 * Exercises how documents are stored, loaded, rewritten and deleted together with their scans,
 * holder and photographs. Several tests save a document inside a folder, change it in memory and
 * save the folder again, then compare the stored entry and the number of picture files with what
 * should be left. A change in memory removes nothing by itself: entries and files go with a later
 * save that succeeds. Other tests insert raw JSON and load it, to see what is read, what is
 * reported as damage and what is written back.
 */
#include "../store/ModelTestSupport.h"
#include "DocumentsTestSupport.h"
#include "model/documents/DBankCard.h"
#include "model/documents/DFolder.h"
#include "model/documents/DNotes.h"
#include "model/documents/DRuMarriageCertificate.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DUkPassport.h"
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace model {
namespace {

using testing::Json;

// Each call makes a separate image object from the same arguments, so the tests tell photographs
// apart by object and ref, not by how they look.
std::shared_ptr<DImage> newPhoto() {
    return DImage::initWithImage(storetest::twoColourPicture(8, 10));
}

// The person is new on each call but the photograph is shared, so two holders made from one photo
// are different objects carrying the same picture.
std::shared_ptr<DPerson> holderWithPhoto(const std::shared_ptr<DImage>& photo) {
    auto person = std::make_shared<DPerson>();
    person->setLastName("Иванов");
    person->setPhoto(photo);
    return person;
}

std::vector<PRef> refsOf(const std::vector<std::shared_ptr<DScan>>& scans) {
    return RefsOfObjects(scans);
}

// Builds the array in the form an entry uses for its scans or documents. Comparing against it
// checks the order as well as the members.
Json refList(const std::vector<PRef>& refs) {
    Json list = Json::array();
    for (const auto& ref : refs)
        list.push_back(ref.toDictionary());
    return list;
}

// Every write through the store's file writer now fails with ENOSPC, as on a full disk, and
// nothing reaches the file. This lasts until restoreStoreWrites is called on the same context.
void failStoreWrites(DContext& context) {
    context.store().setFileWriter([](const core::files::Path& path, core::ByteView) {
        return core::Status(core::Error::posix(ENOSPC, "write " + path.string()));
    });
}

// Installs a writer that really writes, so that the context whose save has just failed can be used
// for the retry.
void restoreStoreWrites(DContext& context) {
    context.store().setFileWriter([](const core::files::Path& path, core::ByteView bytes) {
        return core::files::writeFileAtomically(path, bytes);
    });
}

class DDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main loop is shared by the process. Binding it to the test's thread lets a test run
        // it by hand, and the reset keeps an earlier test's state out of this one.
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // Reads from the context's open store, not from a reopened file. The object must have been
    // saved or loaded here before, because its ref and the entry found are both dereferenced.
    Json entry(const DObject& object) const {
        return *account.context->store().entityStore(object.entityName())->openWithRef(*object.ref());
    }
    bool imageFileExists(const std::shared_ptr<DImage>& image) const {
        return account.context->imageStore().imageExistsAtRef(*image->ref());
    }
    // A stored document in a stored folder, so that saves write the store file.
    std::shared_ptr<DFolder> storedFolderWith(const std::shared_ptr<DDocument>& document) {
        auto folder = std::make_shared<DFolder>();
        folder->addDocuments({document});
        // saveWithError takes no context of its own, so the folder is first given one here. The
        // folder's save carries its documents, their scans and photographs along.
        EXPECT_TRUE(folder->saveWithContext(account.context).ok());
        EXPECT_TRUE(folder->saveWithError().ok());
        return folder;
    }

    storetest::Account account;
};

TEST_F(DDocumentTest, AnEmptyDocumentStoresItsTypeOnlyAndLoadsWithAnEmptyHolder) {
    struct Case {
        std::shared_ptr<DDocument> document;
        Json stored;
    };
    // An empty holder and empty notes count as nothing, so the entry must be the same as if
    // neither had been set: the type alone.
    auto withEmptyHolder = std::make_shared<DNotes>();
    withEmptyHolder->setPerson(std::make_shared<DPerson>());
    withEmptyHolder->setNotes("");
    const Case cases[] = {
        {std::make_shared<DRuPassport>(), {{"type", 110}}},
        {std::make_shared<DUkPassport>(), {{"type", 200}}},
        {withEmptyHolder, {{"type", 1}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(*c.document->saveWithContext(account.context));
        EXPECT_EQ(entry(*c.document), c.stored);
        auto loaded = DDocument::loadWithRef(*c.document->ref(), account.context);
        ASSERT_TRUE(loaded.ok());
        EXPECT_EQ((*loaded)->documentType(), c.document->documentType());
        // The entry has no "person" key, yet the loaded document answers a holder object that
        // equals a default one, not null.
        ASSERT_NE((*loaded)->person(), nullptr);
        EXPECT_EQ(*(*loaded)->person(), DPerson{});
        EXPECT_EQ((*loaded)->notes(), std::nullopt);
    }
}

TEST_F(DDocumentTest, StoredTypesOutsideTheTableGiveNoDocument) {
    // Two numbers with no document type, an entry with no type at all, and the text "110". The
    // number 110 loads as a passport in the test above, so the last case shows that a text is not
    // converted.
    const Json stored[] = {{{"type", 2}}, {{"type", 300}}, {{"name", "без типа"}}, {{"type", "110"}}};
    for (const auto& object : stored) {
        const PRef ref = PRef::generateRef();
        ASSERT_TRUE(account.context->store().document().insert(object, ref).ok());
        EXPECT_FALSE(DDocument::loadWithRef(ref, account.context).ok()) << object.dump();
    }
    EXPECT_FALSE(DDocument::loadWithRef(PRef::generateRef(), account.context).ok()) << "no entry at all";
}

TEST_F(DDocumentTest, RemovedScansGoWithTheNextSaveAndTheRestKeepTheirOrder) {
    auto passport = std::make_shared<DRuPassport>();
    std::vector<std::shared_ptr<DScan>> scans;
    // The first argument runs from 10 to 13, so no two of the four scans are made alike.
    for (int i = 0; i < 4; ++i)
        scans.push_back(storetest::newScan(10 + i, 8));
    passport->setScans(scans);
    auto folder = storedFolderWith(passport);
    ASSERT_EQ(account.imageFileCount(), 4u);
    EXPECT_EQ(entry(*passport)["scans"], refList(refsOf(scans)));

    // Taken out and put back before the save: nothing goes.
    passport->setScans({scans[0], scans[1], scans[2]});
    passport->setScans(scans);
    // The first setScans leaves scans[3] out and the second brings it back, so by the time of this
    // save its pending removal must have been called off.
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_EQ(account.imageFileCount(), 4u);
    EXPECT_EQ(account.table("scans").size(), 4u);

    const auto dropped = scans[3];
    // The ref is copied before the save: afterwards the scan is no longer persisted, and its file
    // can only be looked up by the ref it used to have.
    const PRef droppedImage = *dropped->image()->ref();
    // One call both drops scans[3] and moves scans[2] to the front, so the entry has to follow the
    // new order 2, 0, 1 and not just lose its last ref.
    passport->setScans({scans[2], scans[0], scans[1]});
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_EQ(account.imageFileCount(), 3u);
    EXPECT_FALSE(account.context->imageStore().imageExistsAtRef(droppedImage));
    EXPECT_EQ(account.table("scans").size(), 3u);
    EXPECT_FALSE(dropped->isPersisted());
    EXPECT_EQ(entry(*passport)["scans"], refList(refsOf({scans[2], scans[0], scans[1]})));

    // A second save without changes writes no picture.
    const auto writes = account.context->store().writeCount();
    ASSERT_TRUE(*folder->saveWithError());
    // The save itself still counts as one write even though nothing has changed, so the count
    // rises by exactly 1.
    EXPECT_EQ(account.context->store().writeCount(), writes + 1);
    EXPECT_EQ(account.imageFileCount(), 3u);
}

TEST_F(DDocumentTest, AReplacedHolderPhotographGoesOnlyWhenItIsNoLongerTheHolders) {
    auto card = std::make_shared<DBankCard>();
    const auto first = newPhoto();
    card->setPerson(holderWithPhoto(first));
    auto folder = storedFolderWith(card);
    ASSERT_TRUE(first->isPersisted());
    EXPECT_EQ(entry(*card)["person"],
              Json({{"lastName", "Иванов"}, {"photo", first->ref()->toDictionary()}}));

    // A new holder object that carries the same photograph marks nothing.
    card->setPerson(holderWithPhoto(first));
    // The holder object differs from the stored one, so a comparison of persons alone would
    // wrongly drop the picture. What counts is whether the photograph is still in use.
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_TRUE(imageFileExists(first));

    // A new holder with another photograph: the old one goes, the new one is written.
    const auto second = newPhoto();
    card->setPerson(holderWithPhoto(second));
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_FALSE(first->isPersisted());
    // One file for one photograph: the old file has gone and the new one has taken its place, 1 -
    // 1 + 1 = 1.
    EXPECT_EQ(account.imageFileCount(), 1u);
    EXPECT_EQ(entry(*card)["person"]["photo"], second->ref()->toDictionary());

    // The photograph changed on the holder in place.
    const auto third = newPhoto();
    // This change does not pass through the document's setPerson. The person itself remembers the
    // replaced photograph in photosToDelete, and the list is empty again once a save has removed
    // the file.
    card->person()->setPhoto(third);
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_FALSE(second->isPersisted());
    EXPECT_TRUE(card->person()->photosToDelete().empty());
    EXPECT_EQ(account.imageFileCount(), 1u);
    EXPECT_EQ(entry(*card)["person"]["photo"], third->ref()->toDictionary());

    // A holder without a photograph: the stored one goes and no "photo" is written.
    card->setPerson(std::make_shared<DPerson>(*card->person()));
    card->person()->setPhoto(nullptr);
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_EQ(account.imageFileCount(), 0u);
    EXPECT_EQ(entry(*card)["person"], Json({{"lastName", "Иванов"}}));
}

// Removed scans and replaced photographs stay, files and entries, until a save that drops them has
// reached the disk; a failed save leaves the removal pending for the next one.
TEST_F(DDocumentTest, NothingIsRemovedByASaveThatFails) {
    auto passport = std::make_shared<DRuPassport>();
    const auto photo = newPhoto();
    passport->setPerson(holderWithPhoto(photo));
    const auto kept = storetest::newScan();
    const auto dropped = storetest::newScan();
    passport->setScans({kept, dropped});
    auto folder = storedFolderWith(passport);
    // Two scans and one photograph make the three files.
    ASSERT_EQ(account.imageFileCount(), 3u);
    const PRef droppedImage = *dropped->image()->ref();
    // Kept for comparison: after the failed save the entry in the open store must be this one
    // again, not the one the save was about to store.
    const Json entryBefore = entry(*passport);

    // Between them the two changes call for two removals, a scan and the old photograph, and for
    // one new picture. The save that carries them all out is made to fail.
    passport->setScans({kept});
    passport->person()->setPhoto(newPhoto());
    failStoreWrites(*account.context);
    ASSERT_FALSE(folder->saveWithError().ok());
    // Three is the count from before the save: the old pictures stay and the new photograph must
    // not add a fourth.
    EXPECT_EQ(account.imageFileCount(), 3u);
    EXPECT_TRUE(account.context->imageStore().imageExistsAtRef(droppedImage));
    EXPECT_TRUE(imageFileExists(photo));
    EXPECT_EQ(account.table("scans").size(), 2u);
    EXPECT_EQ(entry(*passport), entryBefore);
    // The objects in memory agree with the store: the dropped scan still counts as persisted, and
    // the old photograph is still listed on the person, which is what lets the next save remove
    // it.
    EXPECT_TRUE(dropped->isPersisted());
    EXPECT_EQ(passport->person()->photosToDelete(), std::vector<std::shared_ptr<DImage>>{photo});

    // The file on disk still names both scans and the old photograph, and they all open.
    auto reopened = DObject::loadWithRef<DFolder>(*folder->ref(), account.reopen());
    ASSERT_TRUE(reopened.ok());
    EXPECT_EQ((*reopened)->documents()[0]->scans().size(), 2u);
    ASSERT_NE((*reopened)->documents()[0]->person()->photo(), nullptr);
    EXPECT_TRUE((*(*reopened)->documents()[0]->person()->photo()->fullImageWithError()).get() != nullptr);

    restoreStoreWrites(*account.context);
    // No setter is called again, so the retry has only the pending removals to go by.
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_FALSE(account.context->imageStore().imageExistsAtRef(droppedImage));
    EXPECT_TRUE(imageFileExists(passport->person()->photo()));
    EXPECT_FALSE(photo->isPersisted());
    // The kept scan's picture and the new photograph: 3 - 2 + 1 = 2.
    EXPECT_EQ(account.imageFileCount(), 2u);
    EXPECT_EQ(account.table("scans").size(), 1u);
    EXPECT_TRUE(passport->person()->photosToDelete().empty());
}

TEST_F(DDocumentTest, SavingFromTheMainThreadRemovesAfterTheWrite) {
    auto passport = std::make_shared<DRuPassport>();
    const auto dropped = storetest::newScan();
    passport->setScans({dropped});
    auto folder = storedFolderWith(passport);
    passport->setScans({});

    // Collecting the answers instead of keeping the last one makes a completion that is called
    // twice, or not at all, fail the comparison.
    std::vector<bool> answers;
    folder->saveWithCompletion([&](bool saved, std::optional<core::Error> error) {
        EXPECT_FALSE(error.has_value());
        answers.push_back(saved);
    });
    // The account's queue is emptied before the main loop runs, so that whatever its work posts to
    // the loop is delivered before the answers are checked.
    account.queue->drain();
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(dropped->isPersisted());
    EXPECT_EQ(account.imageFileCount(), 0u);
    // An empty list of scans is stored as a missing key, not as an empty array.
    EXPECT_FALSE(entry(*passport).contains("scans"));
}

TEST_F(DDocumentTest, MembersThisVersionDoesNotReadSurviveARewrite) {
    const PRef ref = PRef::generateRef();
    const PRef missingScan = PRef::generateRef();
    // Each odd member is unreadable in its own way: two keys are unknown, "code" is a number, the
    // photograph has no uid, the first scan names a ref without an entry and the second has no
    // uid.
    const Json stored = {
        {"type", 110},
        {"name", "Паспорт"},
        {"laterKey", {{"a", 1}}},
        {"code", 770001},
        {"person", {{"firstName", "Иван"}, {"laterPersonKey", true}, {"photo", {{"id", "no uid"}}}}},
        {"scans", Json::array({{{"uid", missingScan.uid()}}, {{"bad", 1}}})},
    };
    ASSERT_TRUE(account.context->store().document().insert(stored, ref).ok());
    auto loaded = DDocument::loadWithRef(ref, account.context);
    ASSERT_TRUE(loaded.ok());
    auto passport = std::dynamic_pointer_cast<DRuPassport>(*loaded);
    ASSERT_NE(passport, nullptr);
    EXPECT_FALSE(passport->readEveryStoredMember());
    EXPECT_EQ(passport->code(), std::nullopt) << "a number where a text belongs is not read";
    EXPECT_EQ(passport->person()->firstName(), "Иван");
    EXPECT_EQ(passport->person()->photo(), nullptr);
    EXPECT_TRUE(passport->scans().empty());
    EXPECT_GE(account.context->damageReports().size(), 3u) << "the photograph and both scans";

    passport->setName("Мой паспорт");
    ASSERT_TRUE(*passport->saveWithContext(account.context));
    // Only the name was set, so the rest must go back exactly as stored, including the numeric
    // code and both scan refs, although the getters answered none for them.
    Json expected = stored;
    expected["name"] = "Мой паспорт";
    EXPECT_EQ(entry(*passport), expected);

    // Fields set again replace what was kept.
    passport->setCode("770002");
    passport->person()->setPhoto(newPhoto());
    ASSERT_TRUE(*passport->saveWithContext(account.context));
    EXPECT_EQ(entry(*passport)["code"], "770002");
    EXPECT_EQ(entry(*passport)["person"]["photo"], passport->person()->photo()->ref()->toDictionary());
    // The photograph and this key sit in the same "person" object. Replacing one unread member
    // must not cost the other.
    EXPECT_EQ(entry(*passport)["person"]["laterPersonKey"], true);
}

// A stored "" is no value for a key of any kind: the document reads it as none, reports no damage
// and does not write it back.
TEST_F(DDocumentTest, StoredEmptyTextsAreNoValues) {
    struct Case {
        Json stored;
        Json rewritten;
    };
    // The second case works one level down: the empty month goes while the year 2030 beside it
    // stays, so "validThru" is rewritten with one member instead of being dropped.
    const Case cases[] = {
        {{{"type", 114}, {"categories", ""}, {"person", ""}, {"scans", ""}}, {{"type", 114}}},
        {{{"type", 0}, {"colorCode", ""}, {"validThru", {{"month", ""}, {"year", 2030}}}, {"bank", ""}},
         {{"type", 0}, {"validThru", {{"year", 2030}}}}},
        {{{"type", 110}, {"person", {{"lastName", "Петров"}, {"photo", ""}}}},
         {{"type", 110}, {"person", {{"lastName", "Петров"}}}}},
    };
    for (const auto& c : cases) {
        const PRef ref = PRef::generateRef();
        ASSERT_TRUE(account.context->store().document().insert(c.stored, ref).ok());
        auto loaded = DDocument::loadWithRef(ref, account.context);
        ASSERT_TRUE(loaded.ok()) << c.stored.dump();
        EXPECT_TRUE((*loaded)->readEveryStoredMember()) << c.stored.dump();
        // Compared before the save as well, so the empty texts must already be gone from what the
        // loaded document would write.
        EXPECT_EQ((*loaded)->fieldsDictionary(), c.rewritten);
        ASSERT_TRUE(*(*loaded)->saveWithContext(account.context));
        EXPECT_EQ(entry(**loaded), c.rewritten);
    }
    EXPECT_TRUE(account.context->damageReports().empty());
}

TEST_F(DDocumentTest, APhotographWhoseFileIsMissingLoadsAsNone) {
    const PRef ref = PRef::generateRef();
    // A well-formed ref under which no picture was ever written. Unlike the photograph without a
    // uid above, it can be read and only its file is absent.
    const PRef missing = PRef::generateRef();
    const Json stored = {{"type", 0},
                         {"person", {{"lastName", "Петров"}, {"photo", missing.toDictionary()}}}};
    ASSERT_TRUE(account.context->store().document().insert(stored, ref).ok());
    auto loaded = DDocument::loadWithRef(ref, account.context);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ((*loaded)->person()->lastName(), "Петров");
    EXPECT_EQ((*loaded)->person()->photo(), nullptr);
    ASSERT_TRUE(*(*loaded)->saveWithContext(account.context));
    EXPECT_EQ(entry(**loaded), stored) << "the ref is kept for when its file comes back";
}

TEST_F(DDocumentTest, DeletingADocumentTakesItsScansAndPhotographs) {
    auto certificate = std::make_shared<DRuMarriageCertificate>();
    const auto photo = newPhoto();
    certificate->setPerson(holderWithPhoto(photo));
    certificate->setScans({storetest::newScan(), storetest::newScan()});
    auto other = std::make_shared<DNotes>();
    other->setScans({storetest::newScan()});
    auto folder = std::make_shared<DFolder>();
    folder->addDocuments({certificate, other});
    ASSERT_TRUE(*folder->saveWithContext(account.context));
    ASSERT_TRUE(*folder->saveWithError());
    // Three pictures of the certificate, two scans and the photograph, and one scan of the notes.
    ASSERT_EQ(account.imageFileCount(), 4u);

    // A replaced photograph that is still pending goes too.
    certificate->person()->setPhoto(newPhoto());
    // The replacement photograph was never saved and the stored one is no longer the holder's
    // current one. Deleting must still find the stored one: 4 - 3 leaves only the picture of the
    // other document.
    folder->deleteDocuments({certificate});
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_EQ(account.imageFileCount(), 1u);
    EXPECT_EQ(account.table("documents").size(), 1u);
    EXPECT_EQ(account.table("scans").size(), 1u);
    EXPECT_FALSE(certificate->isPersisted());
    // The deleted object lets go of its scans and photograph in memory too, so it no longer points
    // at pictures that have been removed.
    EXPECT_TRUE(certificate->scans().empty());
    EXPECT_EQ(certificate->person()->photo(), nullptr);
    EXPECT_EQ(entry(*folder)["documents"], refList({*other->ref()}));
}

TEST_F(DDocumentTest, PersonsListTheHolderThenTheKindsPersons) {
    struct Case {
        bool holder;
        bool husband;
        bool wife;
        std::vector<std::string> names;
    };
    // A person who is not set leaves no gap: with only the husband, the list has one name and not
    // an empty holder before it.
    const Case cases[] = {
        {true, true, true, {"Holder", "Husband", "Wife"}},
        {false, true, false, {"Husband"}},
        {true, false, true, {"Holder", "Wife"}},
        {false, false, false, {}},
    };
    // Only the first name is set, so fullNameEn gives exactly that text and can serve as a label
    // for the person.
    const auto named = [](const char* name) {
        DPerson person;
        person.setFirstNameEn(name);
        return person;
    };
    for (const auto& c : cases) {
        DRuMarriageCertificate certificate;
        if (c.holder)
            certificate.setPerson(std::make_shared<DPerson>(named("Holder")));
        if (c.husband)
            certificate.setHusband(named("Husband"));
        if (c.wife)
            certificate.setWife(named("Wife"));
        std::vector<std::string> names;
        for (const auto& person : certificate.persons())
            names.push_back(person.fullNameEn());
        EXPECT_EQ(names, c.names);
    }
}

} // namespace
} // namespace model
