/*
 * Drives the notes editor through its screen, with taps, typed text, key presses and alert
 * buttons, and checks what reaches the model and the presenter. The parameterised tests run once
 * for phone and once for pad, each with a new harness and editor. A test presents the editor, acts
 * on it, then reads the presenter's heard list, whose entries pair an action word with a document.
 * Adding, updating and deleting are waited for before that list is read. The last test stands
 * apart and checks how the shared screen registries create and recognise the editor.
 */
#include "editing/EditNotesViewController.h"

#include "EditingTestSupport.h"
#include "editing/EditingWiring.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "model/documents/DNotes.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using edittest::findPlaceholder;

// A note stored in the account's default folder.
std::shared_ptr<model::DNotes> storeNote(EditorHarness& app, const std::string& name,
                                         const std::string& text) {
    // The completion writes to a local variable by reference, so the wait must come before the
    // return. Its success flag is ignored; isPersisted is what tells whether the save worked.
    auto note = std::make_shared<model::DNotes>();
    note->setName(name);
    note->setNotes(text);
    app.folder()->addDocuments({note});
    bool saved = false;
    app.folder()->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
    EditorHarness::waitFor([&] { return saved; });
    EXPECT_TRUE(note->isPersisted());
    return note;
}

// Finds the view by its placeholder on each call. The result is null when the view found has
// another type, so tests assert it before relying on it.
std::shared_ptr<EditTextView> notesView(EditorHarness& app) {
    return std::dynamic_pointer_cast<EditTextView>(findPlaceholder(app.host->window(), "Заметки"));
}

std::shared_ptr<InputMaskTextField> nameField(EditorHarness& app) {
    return std::dynamic_pointer_cast<InputMaskTextField>(
        findPlaceholder(app.host->window(), "Название документа"));
}

class NotesEditorTest : public ::testing::TestWithParam<gfx::Idiom> {
protected:
    // Declared before the editor, so the harness is built first and the fixture lets go of the
    // editor before the harness is destroyed.
    EditorHarness app{GetParam()};
    std::shared_ptr<EditNotesViewController> editor = EditNotesViewController::create();
};

TEST_P(NotesEditorTest, ANoteSavedWithoutTypingGetsTheTypesNameAndNoText) {
    app.present(editor);
    ASSERT_TRUE(nameField(app));
    EXPECT_EQ(nameField(app)->text(), "Заметки");
    EXPECT_FALSE(editor->editView()->deleteButton()->isEnabled());
    // A new note is confirmed with this button, while an already stored one uses "Сохранить".
    app.tapBarItem("Добавить");
    EditorHarness::waitFor([&] { return !app.presenter->heard.empty(); });
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    EXPECT_EQ(app.presenter->heard[0].what, "add");
    const auto document = app.presenter->heard[0].document;
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isPersisted());
    EXPECT_EQ(document->name(), "Заметки");
    // Untouched text is stored as no value at all, which differs from an empty string.
    EXPECT_EQ(document->notes(), std::nullopt);
    ASSERT_EQ(app.folder()->documents().size(), 1u);
    EXPECT_EQ(app.folder()->documents().back(), document);
}

TEST_P(NotesEditorTest, TypedTextIsSavedIntoTheEditedNote) {
    const auto note = storeNote(app, "Покупки", "хлеб");
    app.present(editor, note);
    ASSERT_TRUE(notesView(app));
    EXPECT_EQ(notesView(app)->text(), "хлеб");
    EXPECT_EQ(nameField(app)->text(), "Покупки");
    EXPECT_TRUE(editor->editView()->deleteButton()->isEnabled());
    // Tapping gives the text view focus. The typed text is expected after the existing text:
    // "хлеб" plus ", молоко" gives "хлеб, молоко".
    app.tap(*notesView(app));
    app.host->typeText(", молоко");
    app.tapBarItem("Сохранить");
    EditorHarness::waitFor([&] { return !app.presenter->heard.empty(); });
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    EXPECT_EQ(app.presenter->heard[0].what, "update");
    EXPECT_EQ(app.presenter->heard[0].document, note);
    EXPECT_EQ(note->notes(), "хлеб, молоко");
    EXPECT_EQ(note->name(), "Покупки");
    // No scans were touched: no progress overlay was needed.
    EXPECT_FALSE(editor->hasProgressHUD());
}

TEST_P(NotesEditorTest, CancelSavesNothingAndDropsScanChanges) {
    const auto note = storeNote(app, "Покупки", "хлеб");
    const auto scans = std::make_shared<edittest::FakeScans>();
    editor->setSharedScansDataSource(scans);
    app.present(editor, note);
    app.tap(*notesView(app));
    app.host->typeText(" и соль");
    // Marks the scans as changed so that cancelling has something to drop.
    scans->isChanged = true;
    // No wait follows, so the cancel must be reported before this call returns.
    app.tapBarItem("Отмена");
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    EXPECT_EQ(app.presenter->heard[0].what, "cancel");
    EXPECT_EQ(app.presenter->heard[0].document, note);
    // The typed " и соль" stayed in the view; the model is written on saving, not while typing.
    EXPECT_EQ(note->notes(), "хлеб");
    EXPECT_EQ(scans->dropped, 1);
}

TEST_P(NotesEditorTest, DeleteAsksFirstThenTakesTheNoteOutOfTheFolder) {
    const auto kept = storeNote(app, "Первая", "1");
    const auto note = storeNote(app, "Вторая", "2");
    app.present(editor, note);
    // The delete button lies below the visible part of the form, so it must be scrolled into view
    // before it can be tapped. The second tap relies on the same offset.
    editor->editView()->scrollView()->setContentOffset(
        {0, editor->editView()->scrollView()->maximumContentOffset().y});
    app.tap(*editor->editView()->deleteButton());
    EXPECT_EQ(EditorHarness::alertMessage(), "Удалить этот документ?");
    EditorHarness::pressAlertButton("Нет");
    // Refusing reports nothing and leaves the editor usable, so the button can be tapped again.
    EXPECT_TRUE(app.presenter->heard.empty());
    app.tap(*editor->editView()->deleteButton());
    EditorHarness::pressAlertButton("Да");
    EditorHarness::waitFor([&] { return !app.presenter->heard.empty(); });
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    EXPECT_EQ(app.presenter->heard[0].what, "delete");
    // The other note shows that deletion removes just the edited document and does not empty the
    // folder.
    EXPECT_EQ(app.folder()->documents(), std::vector<std::shared_ptr<model::DDocument>>{kept});
    EXPECT_FALSE(note->isPersisted());
}

TEST_P(NotesEditorTest, TheTextReachesTwentyFivePointsAboveTheBottom) {
    app.present(editor);
    const auto view = editor->editView();
    const auto notes = notesView(app);
    ASSERT_TRUE(notes);
    // The top guide is subtracted because the frame is measured inside the scrolled content, which
    // starts below the bars. With a height of 800 and a guide of 64, the text would end at 711.
    EXPECT_DOUBLE_EQ(notes->frame().maxY(), view->bounds().height() - 25 - view->topLayoutGuideLength());
    // The delete button starts where the shown part of the content ends: reached by scrolling.
    EXPECT_GE(editor->editView()->deleteButton()->frame().y(),
              view->bounds().height() - view->topLayoutGuideLength());
}

TEST_P(NotesEditorTest, ANoteLongerThanTheScreenKeepsItsCaretInSightAsKeysMoveIt) {
    std::string text;
    for (int line = 1; line <= 40; ++line)
        text += "Строка " + std::to_string(line) + "\n";
    app.present(editor, storeNote(app, "Длинная", text));
    const auto view = editor->editView();
    const auto notes = notesView(app);
    ASSERT_TRUE(notes);
    app.tap(*notes);
    ASSERT_TRUE(notes->isFirstResponder());
    ASSERT_GT(view->keyboardHeightInViewCoordinates(), 0);
    // Between the bars and the keyboard band, in the form's own coordinates.
    const auto inSight = [&](const char* where) {
        // The caret rectangle is optional and is dereferenced directly, so call this only once the
        // text view has focus.
        const gfx::Rect caret = view->convertRectFromView(*notes->textInputRect(), nullptr);
        EXPECT_GE(caret.y(), view->topLayoutGuideLength() - 0.5) << where;
        // With a height of 800 and a keyboard of 300, the caret's bottom may reach 500.5; the half
        // point absorbs rounding.
        EXPECT_LE(caret.maxY(), view->bounds().height() - view->keyboardHeightInViewCoordinates() + 0.5)
            << where;
    };
    const struct {
        const char* name;
        ui::Key key;
        int presses;
        bool atStart;
    } moves[] = {{"down to the end", ui::Key::Down, 45, false},
                 {"up to the start", ui::Key::Up, 45, true},
                 {"down again", ui::Key::Down, 20, false}};
    for (const auto& move : moves) {
        for (int press = 0; press < move.presses; ++press) {
            app.host->pressKey(move.key);
            // Lets the editor settle after each key, so a caret that slips out of sight midway is
            // caught too, not just one at the end of a run.
            EditorHarness::settle();
            inSight(move.name);
        }
        if (move.atStart) {
            EXPECT_EQ(notes->selectedRange().location, 0u) << move.name;
        }
    }
    EXPECT_EQ(notes->text(), text) << "moving the caret edits nothing";
}

TEST_P(NotesEditorTest, TheScansRowCountsTheScansOrOffersToAdd) {
    app.present(editor);
    const auto& row = editor->documentEdit()->scans;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title(), "Добавить");
    const struct {
        long count;
        const char* title;
    } cases[] = {{1, "1 скан"}, {3, "3 скана"}, {5, "5 сканов"}, {21, "21 скан"}, {0, "Добавить"}};
    // The noun's form follows Russian plural rules: 21 takes the singular like 1, although it is
    // larger than 5. Zero comes last to show that the row returns to its offer after having shown
    // a count.
    for (const auto& c : cases) {
        editor->scanGalleryDidChangeScansWithCount(c.count);
        EXPECT_EQ(row->title(), c.title);
    }
    app.tap(*row);
    ASSERT_EQ(app.galleries.size(), 1u);
    // The gallery and the editor must share one scans object, or changes made in the gallery would
    // not be the ones the editor saves or drops.
    EXPECT_EQ(app.galleries[0], app.madeScans);
    EXPECT_EQ(editor->sharedScansDataSource(), app.madeScans);
}

// The lambda supplies the suffix of each test name, which must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Idioms, NotesEditorTest, ::testing::Values(gfx::Idiom::Phone, gfx::Idiom::Pad),
                         [](const auto& info) { return info.param == gfx::Idiom::Pad ? "Pad" : "Phone"; });

TEST(EditingWiring, TheTemplatesMakeTheNotesEditorAndHandItsDocument) {
    EditorHarness app;
    // Wiring comes first because the functions called below are read from shared registries.
    editing::wireScreens();
    const auto& screens = templates::DocumentPageScreens::shared();
    ASSERT_TRUE(screens.makeEditor);
    const auto made = screens.makeEditor(model::DDocumentType::notesType()->code());
    ASSERT_TRUE(std::dynamic_pointer_cast<EditNotesViewController>(made));
    // A type code without an editor gives null instead of a fallback screen.
    EXPECT_EQ(screens.makeEditor(999999), nullptr);
    const auto note = std::make_shared<model::DNotes>();
    screens.setUpEditor(*made, note, app.presenter, nullptr);
    const auto editor = std::dynamic_pointer_cast<EditDocumentViewController>(made);
    EXPECT_EQ(editor->editDocument(), note);
    EXPECT_EQ(editor->delegate(), app.presenter);
    ASSERT_TRUE(DorvellaScreens::shared().isDocumentEditor);
    EXPECT_TRUE(DorvellaScreens::shared().isDocumentEditor(*made));
    // The presenter serves as the counterexample: a check that accepted every controller would
    // fail here.
    EXPECT_FALSE(DorvellaScreens::shared().isDocumentEditor(*app.presenter));
}

} // namespace
