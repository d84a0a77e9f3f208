/*
 * Runs the documents list with the viewing and editing screens wired together, and checks what
 * becomes of an open note when its editor saves, deletes or cancels. The fixture stores two notes,
 * shows the list and opens the first note; a test then opens the editor from the bar, acts in it
 * and checks that the list is back on top. The page container noted at opening is compared with
 * the one the list presents later, which tells whether the document stayed open.
 */
#include "EditingTestSupport.h"
#include "editing/EditDocumentView.h"
#include "editing/EditNotesViewController.h"
#include "editing/EditingWiring.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/EditTextView.h"
#include "model/documents/DNotes.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationItem.h"
#include "support/ui/ViewFinder.h"
#include "templates/pages/DocumentPageScreens.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/DocumentsCollectionView.h"
#include "viewing/MyDocumentsViewController.h"
#include "viewing/ViewingWiring.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using edittest::findPlaceholder;

// The documents list over an account holding two notes, with the program's viewing and editing
// wiring, and the first note open.
class OpenDocumentEditingTest : public ::testing::Test {
protected:
    // The order matters: the screens are wired before the list is created, and both notes are
    // saved before it is pushed, so the grid has its items when row 0 is tapped.
    void SetUp() override {
        viewing::wireScreens();
        editing::wireScreens();
        Environment::sharedEnvironment()->setBackupReminderActionCompleted(true);
        first = storeNote("Покупки", "хлеб");
        second = storeNote("Дела", "позвонить");
        list = MyDocumentsViewController::create();
        app.navigation->pushViewController(list, false);
        EditorHarness::settle(1);
        openDocument(0);
    }

    // Returns the very object added to the folder, so tests can read an edit through it or compare
    // it by pointer. The save's completion writes to a local variable, hence the wait before
    // returning.
    std::shared_ptr<model::DNotes> storeNote(const std::string& name, const std::string& text) {
        auto note = std::make_shared<model::DNotes>();
        note->setName(name);
        note->setNotes(text);
        app.folder()->addDocuments({note});
        bool saved = false;
        app.folder()->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
        EditorHarness::waitFor([&] { return saved; });
        return note;
    }
    std::shared_ptr<ui::CollectionView> grid() const { return list->collectionView()->collectionView(); }
    // ASSERT_TRUE needs a function returning void, so the opened page is handed over through the
    // container member, which is replaced at each opening. A short settle returns while the page
    // is still growing in.
    void openDocument(int row, double settle = 1) {
        const auto frame = grid()->frameForItem({0, row});
        ASSERT_TRUE(frame);
        // The frame is in the grid's own coordinates and has to be converted before its centre can
        // be tapped on the host.
        app.host->tap(grid()->convertRectToView(*frame, nullptr).center());
        EditorHarness::settle(settle);
        container =
            std::dynamic_pointer_cast<DocumentPageContainerViewController>(list->presentedContainer());
        ASSERT_TRUE(container);
    }
    // The editor of the open document, opened by the page's edit item on the bar.
    std::shared_ptr<EditDocumentViewController> openEditor() {
        const auto& items = list->navigationItem()->rightBarButtonItems();
        // A function that returns a value cannot use ASSERT, so the failure is recorded here and
        // null goes back for the caller to assert on.
        EXPECT_FALSE(items.empty()) << "the page offers its edit item";
        if (items.empty())
            return nullptr;
        dvtest::Driver(*app.host).tap(*items.back());
        EditorHarness::settle(1);
        // Null when the top controller is no document editor, for example when the list is still
        // there.
        return std::dynamic_pointer_cast<EditDocumentViewController>(app.navigation->topViewController());
    }
    // Matches a whole text, not a part: once "хлеб, молоко" is on the page, a search for "хлеб" is
    // expected to fail.
    bool windowShows(const std::string& text) const {
        return dvtest::ViewFinder(app.host->window()).showsText(text);
    }

    // Declared first and so destroyed last, after the fixture's references to the notes, list and
    // page are released.
    EditorHarness app;
    std::shared_ptr<model::DNotes> first;
    std::shared_ptr<model::DNotes> second;
    std::shared_ptr<MyDocumentsViewController> list;
    std::shared_ptr<DocumentPageContainerViewController> container;
};

TEST_F(OpenDocumentEditingTest, ASavedEditShowsOnTheOpenPages) {
    ASSERT_TRUE(windowShows("хлеб"));
    const auto editor = openEditor();
    ASSERT_TRUE(editor) << "the notes editor is on top";
    const auto notes =
        std::dynamic_pointer_cast<EditTextView>(findPlaceholder(app.host->window(), "Заметки"));
    ASSERT_TRUE(notes);
    app.tap(*notes);
    // The text goes in after the existing "хлеб", giving "хлеб, молоко".
    app.host->typeText(", молоко");
    app.tapBarItem("Сохранить");
    EditorHarness::waitFor([&] { return app.navigation->topViewController() == list; });
    EditorHarness::settle(1);
    ASSERT_EQ(app.navigation->topViewController(), list) << "the editor closed";
    // Compares pointers: the page must be the same one as before the edit, not a new one opened in
    // its place.
    EXPECT_EQ(list->presentedContainer(), container) << "the document stays open";
    EXPECT_TRUE(windowShows("хлеб, молоко")) << "the open page shows the saved text";
    EXPECT_FALSE(windowShows("хлеб"));
    EXPECT_EQ(first->notes(), "хлеб, молоко");
}

TEST_F(OpenDocumentEditingTest, ADeletedDocumentClosesAndLeavesTheList) {
    const auto editor = openEditor();
    ASSERT_TRUE(editor);
    dvtest::Driver(*app.host).tap(editor->editView()->deleteButton());
    EditorHarness::settle();
    // Deletion waits for this confirmation, so the alert needs time to appear after the button is
    // tapped.
    EditorHarness::pressAlertButton("Да");
    EditorHarness::waitFor([&] { return app.navigation->topViewController() == list; });
    EditorHarness::settle(1);
    EXPECT_EQ(app.navigation->topViewController(), list);
    EXPECT_FALSE(list->presentedContainer()) << "the deleted document is closed";
    EXPECT_EQ(grid()->numberOfItems(0), 1) << "the grid dropped it";
    // Compared by pointer, so the one document left must be the second note itself.
    EXPECT_EQ(app.folder()->documents(), (std::vector<std::shared_ptr<model::DDocument>>{second}));
}

TEST_F(OpenDocumentEditingTest, ACancelledEditLeavesTheDocumentOpenAndUnchanged) {
    const auto editor = openEditor();
    ASSERT_TRUE(editor);
    app.tapBarItem(LocalizedStringForKey("option.cancel"));
    EditorHarness::settle(1);
    EXPECT_EQ(app.navigation->topViewController(), list);
    EXPECT_EQ(list->presentedContainer(), container);
    EXPECT_TRUE(windowShows("хлеб"));
}

// A finger quicker than the document's grow-in: the edit item tapped at each moment of it opens the
// editor of the document being opened.
TEST_F(OpenDocumentEditingTest, TheEditItemTappedWhileTheDocumentGrowsInOpensItsEditor) {
    for (const double after : {0.0, 0.05, 0.15}) {
        SCOPED_TRACE(after);
        // The first pass closes the note opened in SetUp, later passes the one left open by the
        // pass before, so each pass has to end with a document open.
        container->requestDismiss();
        EditorHarness::settle(1);
        ASSERT_FALSE(list->presentedContainer());
        // Opens the second note, not the one from SetUp, so an editor still bound to the first
        // would fail the document check below.
        openDocument(1, after);
        const auto editor = openEditor();
        ASSERT_TRUE(editor) << "the editor is on top";
        EXPECT_TRUE(findPlaceholder(app.host->window(), "Заметки"));
        EXPECT_EQ(editor->document(), second);
        app.tapBarItem(LocalizedStringForKey("option.cancel"));
        EditorHarness::settle(1);
        ASSERT_EQ(app.navigation->topViewController(), list);
        EXPECT_EQ(list->presentedContainer(), container) << "the document stays open";
    }
}

} // namespace
