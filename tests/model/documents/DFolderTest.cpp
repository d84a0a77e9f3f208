/*
 * Tests folders, their documents and picture, and the user whose list keeps the folders. Most
 * tests start from a user and one folder stored under fixed refs, change the objects in memory,
 * save, and compare the store's entries and tables with the result; some also reopen the account
 * to read back what reached the disk. List changes take effect in memory at once, while the
 * entries and files of what was removed go with the next save. Others write damaged or empty
 * members straight into a folder's entry and check what a load followed by a save leaves there.
 */
#include "model/documents/DFolder.h"

#include "../store/ModelTestSupport.h"
#include "DocumentsTestSupport.h"
#include "model/documents/DNotes.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DUser.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace model {
namespace {

using testing::Json;

// The text is the document's label: notesOf reads it back, so an expected order can be written as
// a list of letters.
std::shared_ptr<DNotes> note(const std::string& text) {
    auto document = std::make_shared<DNotes>();
    document->setNotes(text);
    return document;
}

// A document without notes shows up as "?" instead of being skipped, so the list is as long as the
// folder's and positions can be compared.
std::vector<std::string> notesOf(const DFolder& folder) {
    std::vector<std::string> texts;
    for (const auto& document : folder.documents())
        texts.push_back(document->notes().value_or("?"));
    return texts;
}

class DFolderTest : public ::testing::Test {
protected:
    // The object must already have a ref in this account, since both the ref and the entry found
    // are dereferenced.
    Json entry(const DObject& object) const {
        return *account.context->store().entityStore(object.entityName())->openWithRef(*object.ref());
    }
    // A user with its default folder under the fixed refs, as a new account has them.
    std::shared_ptr<DUser> newAccountUser(const std::shared_ptr<DFolder>& folder) {
        auto user = std::make_shared<DUser>();
        user->setFolders({folder});
        // The folder is saved before the user, so that it already has its fixed ref when the
        // user's entry lists it.
        EXPECT_TRUE(folder->saveWithContext(account.context, PProtocol::defaultFolderRef()).ok());
        EXPECT_TRUE(user->saveWithContext(account.context, PProtocol::userRef()).ok());
        EXPECT_TRUE(user->saveWithError().ok());
        return user;
    }

    storetest::Account account;
};

TEST_F(DFolderTest, ReorderMovesWithinTheListAndRefusesIndexesOutsideIt) {
    struct Case {
        std::size_t from;
        std::size_t to;
        bool moves;
        std::vector<std::string> order;
    };
    // The largest index there is: a range check that added 1 to it would wrap round to 0 and let
    // it through.
    constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();
    // The target is the document's index in the finished list: moving 0 to 2 turns a, b, c into b,
    // c, a. With three documents the last valid index is 2, so 3 is refused as a target too and
    // does not mean the end.
    const Case cases[] = {
        {0, 2, true, {"b", "c", "a"}},      {2, 0, true, {"c", "a", "b"}},
        {1, 1, true, {"a", "b", "c"}},      {0, 1, true, {"b", "a", "c"}},
        {3, 0, false, {"a", "b", "c"}},     {0, 3, false, {"a", "b", "c"}},
        {kHuge, 0, false, {"a", "b", "c"}}, {1, kHuge, false, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        DFolder folder;
        folder.addDocuments({note("a"), note("b"), note("c")});
        const auto moved = folder.reorderDocumentWithIndexes(c.from, c.to);
        EXPECT_EQ(moved.ok(), c.moves) << c.from << " -> " << c.to;
        if (!moved.ok()) {
            EXPECT_TRUE(moved.error().is(std::string(DFolder::kErrorDomain), DFolder::indexOutOfRange));
        }
        // The order is compared after a refusal as well: a refused move must leave the list
        // untouched, not half changed.
        EXPECT_EQ(notesOf(folder), c.order) << c.from << " -> " << c.to;
    }

    // With no documents even index 0 lies outside the list, so a move from 0 to 0 is refused here
    // although 1 to 1 is accepted above.
    DFolder empty;
    EXPECT_FALSE(empty.reorderDocumentWithIndexes(0, 0).ok());
}

TEST_F(DFolderTest, SavesItsDocumentsInOrderAndDropsTheRemovedOnes) {
    auto folder = std::make_shared<DFolder>();
    folder->setName("Основная");
    auto user = newAccountUser(folder);
    // A folder without documents stores no "documents" key.
    EXPECT_EQ(entry(*folder), Json({{"name", "Основная"}}));

    const auto first = note("a");
    const auto second = note("b");
    second->setScans({storetest::newScan()});
    folder->addDocuments({first, second});
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_TRUE(second->isPersisted());
    EXPECT_TRUE(second->scans()[0]->image()->isPersisted());
    EXPECT_EQ(account.imageFileCount(), 1u);
    EXPECT_EQ(entry(*folder)["documents"],
              Json::array({first->ref()->toDictionary(), second->ref()->toDictionary()}));

    const auto third = note("c");
    folder->addDocuments({third});
    // The third document is not stored yet when the list is reordered. The next save has to store
    // it and also write the order b, c, a.
    ASSERT_TRUE(folder->reorderDocumentWithIndexes(0, 2).ok());
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_EQ(entry(*folder)["documents"],
              Json::array({second->ref()->toDictionary(), third->ref()->toDictionary(),
                           first->ref()->toDictionary()}));

    // Deleting a document that is not in the folder changes nothing.
    folder->deleteDocuments({note("elsewhere"), second});
    EXPECT_EQ(notesOf(*folder), (std::vector<std::string>{"c", "a"}));
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_FALSE(second->isPersisted());
    // The documents a and c are left. The removed one took its scan entry and picture file with
    // it.
    EXPECT_EQ(account.table("documents").size(), 2u);
    EXPECT_EQ(account.table("scans").size(), 0u);
    EXPECT_EQ(account.imageFileCount(), 0u);

    auto reopened = DObject::loadWithRef<DUser>(PProtocol::userRef(), account.reopen());
    ASSERT_TRUE(reopened.ok());
    ASSERT_EQ((*reopened)->folders().size(), 1u);
    EXPECT_EQ(*(*reopened)->folders()[0]->ref(), PProtocol::defaultFolderRef());
    EXPECT_EQ(notesOf(*(*reopened)->folders()[0]), (std::vector<std::string>{"c", "a"}));
}

TEST_F(DFolderTest, ADocumentPutBackBeforeTheSaveStays) {
    auto folder = std::make_shared<DFolder>();
    const auto document = note("a");
    folder->addDocuments({document});
    // The document is in the folder already, so it is stored here. Without that, the deletion
    // below would have no stored entry to threaten.
    newAccountUser(folder);
    folder->deleteDocuments({document});
    // Adding the document again has to call off its pending removal, or the save would delete an
    // entry the folder still lists.
    folder->addDocuments({document});
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_TRUE(document->isPersisted());
    EXPECT_EQ(account.table("documents").size(), 1u);
}

TEST_F(DFolderTest, AReplacedPictureGoesWithTheNextSaveAndAMissingOneLoadsAsNone) {
    auto folder = std::make_shared<DFolder>();
    folder->setImage(storetest::twoColourPicture(6, 6));
    newAccountUser(folder);
    const auto first = folder->image();
    ASSERT_TRUE(first->isPersisted());
    EXPECT_EQ(entry(*folder)["image"], first->ref()->toDictionary());

    folder->setImage(storetest::twoColourPicture(6, 6));
    // Setting a picture touches no files: the old one is still there and the new one is not
    // written yet. After the save the count is 1 again, but for the new picture.
    EXPECT_EQ(account.imageFileCount(), 1u);
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_FALSE(first->isPersisted());
    EXPECT_EQ(account.imageFileCount(), 1u);
    EXPECT_EQ(entry(*folder)["image"], folder->image()->ref()->toDictionary());

    // The picture file disappears: the folder loads without it and keeps its ref.
    ASSERT_TRUE(account.context->imageStore().deleteImageWithRef(*folder->image()->ref()).ok());
    auto loaded = DObject::loadWithRef<DFolder>(*folder->ref(), account.context);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ((*loaded)->image(), nullptr);
    ASSERT_TRUE(*(*loaded)->saveWithContext(account.context));
    EXPECT_EQ(entry(**loaded)["image"], folder->image()->ref()->toDictionary());

    // This is the first folder object, which still holds the picture whose file has just been
    // deleted. Clearing it must save all the same and take the key out of the entry.
    folder->setImage(nullptr);
    ASSERT_TRUE(*folder->saveWithError());
    EXPECT_FALSE(entry(*folder).contains("image"));
}

TEST_F(DFolderTest, DocumentsThatDoNotLoadAreLeftOutAndKept) {
    auto folder = std::make_shared<DFolder>();
    folder->addDocuments({note("a")});
    newAccountUser(folder);
    const PRef unknownType = PRef::generateRef();
    ASSERT_TRUE(account.context->store().document().insert(Json({{"type", 300}}), unknownType).ok());
    // Starts from the real entry and damages it: after the good document come a ref whose entry
    // has an unknown type and an item without a uid, and the picture has no uid either.
    Json stored = entry(*folder);
    stored["documents"].push_back(unknownType.toDictionary());
    stored["documents"].push_back({{"no", "uid"}});
    stored["laterKey"] = "kept";
    stored["image"] = {{"no", "uid"}};
    ASSERT_TRUE(account.context->store().folder().update(stored, *folder->ref()).ok());

    auto loaded = DObject::loadWithRef<DFolder>(*folder->ref(), account.context);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(notesOf(**loaded), std::vector<std::string>{"a"});
    EXPECT_EQ((*loaded)->image(), nullptr);
    EXPECT_EQ(account.context->damageReports().size(), 3u) << "the picture and both documents are reported";
    ASSERT_TRUE(*(*loaded)->saveWithContext(account.context));
    // The comparison covers the whole entry: the unknown key, the unusable picture and both
    // unusable list items must come back, the items in their old places.
    EXPECT_EQ(entry(**loaded), stored);
}

TEST_F(DFolderTest, StoredEmptyTextsAreNoValues) {
    auto folder = std::make_shared<DFolder>();
    newAccountUser(folder);
    // "image" and "documents" hold a text where a dictionary and a list belong, but an empty text
    // counts as no value.
    const Json stored = {{"name", "Папка"}, {"annotation", ""}, {"image", ""}, {"documents", ""}};
    ASSERT_TRUE(account.context->store().folder().update(stored, *folder->ref()).ok());

    auto loaded = DObject::loadWithRef<DFolder>(*folder->ref(), account.context);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ((*loaded)->image(), nullptr);
    EXPECT_TRUE((*loaded)->documents().empty());
    EXPECT_TRUE(account.context->damageReports().empty()) << "an empty text is no damaged picture";
    ASSERT_TRUE(*(*loaded)->saveWithContext(account.context));
    // The empty members are gone for good, unlike the damaged ones in the test above, which are
    // written back.
    EXPECT_EQ(entry(**loaded), Json({{"name", "Папка"}}));
}

TEST_F(DFolderTest, AUserKeepsItsFoldersAndDropsTheRemovedOnes) {
    auto main = std::make_shared<DFolder>();
    main->setName("Основная");
    auto user = newAccountUser(main);
    auto family = std::make_shared<DFolder>();
    family->setName("Семья");
    family->setAnnotation("Документы детей");
    family->addDocuments({note("свидетельство")});
    user->setFolders({main, family});
    // The second folder and its document have never been saved themselves, so the user's save has
    // to store them and give them refs before its own entry can list them.
    ASSERT_TRUE(*user->saveWithError());
    EXPECT_EQ(entry(*user)["folders"],
              Json::array({main->ref()->toDictionary(), family->ref()->toDictionary()}));

    auto reopened = DObject::loadWithRef<DUser>(PProtocol::userRef(), account.reopen());
    ASSERT_TRUE(reopened.ok());
    ASSERT_EQ((*reopened)->folders().size(), 2u);
    EXPECT_EQ((*reopened)->folders()[1]->name(), "Семья");
    EXPECT_EQ((*reopened)->folders()[1]->annotation(), "Документы детей");
    EXPECT_EQ(notesOf(*(*reopened)->folders()[1]), std::vector<std::string>{"свидетельство"});

    user->setFolders({main});
    ASSERT_TRUE(*user->saveWithError());
    EXPECT_FALSE(family->isPersisted());
    EXPECT_EQ(account.table("folders").size(), 1u);
    // The first folder never had documents, so an empty table means that the removed folder took
    // its own document with it.
    EXPECT_EQ(account.table("documents").size(), 0u);
}

TEST_F(DFolderTest, AUserWithoutAFolderListDoesNotLoad) {
    // Three ways to have no folders: no key, an empty list, and a text in place of the list. Each
    // is inserted under a new ref, so no case depends on another.
    const Json stored[] = {Json::object(), Json({{"folders", Json::array()}}), Json({{"folders", "none"}})};
    for (const auto& object : stored) {
        const PRef ref = PRef::generateRef();
        ASSERT_TRUE(account.context->store().user().insert(object, ref).ok());
        EXPECT_FALSE(DObject::loadWithRef<DUser>(ref, account.context).ok()) << object.dump();
    }
}

} // namespace
} // namespace model
