/*
 * Drives the note editor from the navigation bar, over a real documents list and a freshly
 * signed-up account. Set-up saves one note, taps its cell to open its page, then taps the page's
 * last bar item to put the editor on the navigation stack. The tests type into the notes field,
 * tap a bar button and check three things: which screen is on top, what the window shows, and what
 * the note holds. The boolean test parameter runs them with sliding transitions and with instant
 * ones.
 */
#include "editing/EditDocumentViewController.h"
#include "editing/EditingWiring.h"
#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/EditTextView.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DNotes.h"
#include "model/store/PPassword.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "support/screens/ScreenHarness.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/DocumentsCollectionView.h"
#include "viewing/MyDocumentsViewController.h"
#include "viewing/ViewingWiring.h"

#include <gtest/gtest.h>

namespace {

// The program's documents list over a PIN account holding one note, driven as a person does:
// every tap goes through the host's input at the place the view shows on the window. Pushes and
// pops either slide as in the program or jump.
class OpenDocumentEditorBarTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The parameter is true for sliding, so it is negated here. The animator is shared by the
        // whole process, which is why TearDown puts it back to instant.
        ui::Animator::main().setInstant(!GetParam());
        viewing::wireScreens();
        editing::wireScreens();
        Environment::sharedEnvironment()->setBackupReminderActionCompleted(true);
        bool signedUp = false;
        // Sign-up reports through a callback, so the flag is polled until it is set. A failed
        // assertion in SetUp skips the test body, but TearDown still runs.
        harness.domain()->signUpWithPassword(
            model::PPassword::pinPassword("1357"),
            [&](std::optional<bool>, std::optional<core::Error>) { signedUp = true; });
        ASSERT_TRUE(harness.waitFor([&] { return signedUp; }));
        note = std::make_shared<model::DNotes>();
        note->setName("Покупки");
        note->setNotes("хлеб");
        const auto folder = DorvellaServices::shared().defaultFolder();
        ASSERT_TRUE(folder);
        folder->addDocuments({note});
        bool saved = false;
        folder->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
        ASSERT_TRUE(harness.waitFor([&] { return saved; }));

        list = MyDocumentsViewController::create();
        harness.push(list);
        harness.settle(1);
        const auto grid = list->collectionView()->collectionView();
        const auto cell = grid->frameForItem({0, 0});
        ASSERT_TRUE(cell);
        // The cell's frame is in the grid's coordinates, while the host takes taps in the
        // window's, so the rectangle is converted before its centre is taken.
        harness.host().tap(grid->convertRectToView(*cell, nullptr).center());
        harness.settle(1);
        container =
            std::dynamic_pointer_cast<DocumentPageContainerViewController>(list->presentedContainer());
        ASSERT_TRUE(container) << "the note is open";

        // The page's edit item, on the bar over the open note.
        const auto& items = list->navigationItem()->rightBarButtonItems();
        // Calling back() on an empty vector is undefined, so an empty bar has to end the set-up
        // here.
        ASSERT_FALSE(items.empty());
        user.tap(*items.back());
        harness.settle(1);
        // The editor is pushed onto the stack, while the open note is reached through the list's
        // presentedContainer(). Closing the editor should therefore bring the list back to the top
        // with the same container still open.
        editor = std::dynamic_pointer_cast<EditDocumentViewController>(stack()->topViewController());
        ASSERT_TRUE(editor) << "the editor is on top";
    }
    void TearDown() override { ui::Animator::main().setInstant(true); }

    const std::shared_ptr<DorvellaNavigationController>& stack() { return harness.navigation(); }
    // Taps the bar's button showing the title, where it shows.
    void tapBarButton(const std::string& title) {
        user.tap(dvtest::ViewFinder(stack()->navigationBar()).text(title));
        harness.settle(1);
    }
    void typeIntoNotes(const std::string& text) {
        // The search is confined to the editor's view, so a text view elsewhere in the window
        // cannot be picked by mistake.
        const auto notes = dvtest::ViewFinder(editor->view()).ofClass<EditTextView>();
        ASSERT_TRUE(notes);
        user.type(notes, text);
    }
    bool windowShows(const std::string& text) { return dvtest::ViewFinder(harness.window()).showsText(text); }

    // Members are initialised in declaration order, and user takes its host from harness, so
    // harness must stay declared first.
    dvtest::ScreenHarness harness;
    dvtest::Driver user{harness.host()};
    std::shared_ptr<model::DNotes> note;
    std::shared_ptr<MyDocumentsViewController> list;
    std::shared_ptr<DocumentPageContainerViewController> container;
    std::shared_ptr<EditDocumentViewController> editor;
};

TEST_P(OpenDocumentEditorBarTest, SaveOnTheBarStoresTheEditAndThePageShowsIt) {
    typeIntoNotes(", молоко");
    tapBarButton("Сохранить");
    // The editor may close later than the tap's own settling, so this waits for the list to come
    // back. The result is ignored because the assertion below reports a failure.
    harness.waitFor([&] { return stack()->topViewController() == list; });
    harness.settle(1);
    ASSERT_EQ(stack()->topViewController(), list) << "the editor closed";
    EXPECT_EQ(list->presentedContainer(), container) << "the note stays open";
    EXPECT_TRUE(windowShows("хлеб, молоко"));
    EXPECT_EQ(note->notes(), "хлеб, молоко");
}

TEST_P(OpenDocumentEditorBarTest, CancelOnTheBarClosesTheEditorAndKeepsTheDocument) {
    typeIntoNotes(", молоко");
    tapBarButton(LocalizedStringForKey("option.cancel"));
    ASSERT_EQ(stack()->topViewController(), list) << "the editor closed";
    EXPECT_EQ(list->presentedContainer(), container);
    EXPECT_TRUE(windowShows("хлеб"));
    // The note's original text must show, and the longer text must not, so a page left displaying
    // the discarded typing would fail here.
    EXPECT_FALSE(windowShows("хлеб, молоко"));
    EXPECT_EQ(note->notes(), "хлеб");
}

// The name generator turns false into the suffix Instant and true into Sliding, so a failing run
// tells which transition it used.
INSTANTIATE_TEST_SUITE_P(Transitions, OpenDocumentEditorBarTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sliding" : "Instant"; });

} // namespace
