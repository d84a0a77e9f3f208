/*
 * Compares the notes editor, and the suggestion strip laid over its form, with reference pictures
 * on each look in kLooks. Every test builds an EditorHarness per look, presents the editor through
 * it and hands the host's window to expectWindowPicture under a name ending in the look's suffix.
 * The strip test also poses the strip by hand between presenting the editor and taking the
 * picture.
 */
#include "EditingPictures.h"
#include "editing/EditNotesViewController.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DNotes.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;

using edittest::kLooks;
using edittest::Look;

TEST(EditingPictures, TheNotesEditorCreatingANote) {
    for (const Look look : kLooks) {
        // The harness lives for one pass: its destructor empties the shared editor service slots,
        // whose fakes point at it, before the next look builds another.
        EditorHarness app(look.idiom, look.language);
        app.present(EditNotesViewController::create());
        dvtest::expectWindowPicture(*app.host->window(), "notes-editor-create" + look.suffix());
    }
}

TEST(EditingPictures, TheNotesEditorEditingANote) {
    for (const Look look : kLooks) {
        EditorHarness app(look.idiom, look.language);
        auto note = std::make_shared<model::DNotes>();
        // The name alone follows the look's language; the notes text below is the same Russian on
        // every look.
        note->setName(std::string(look.language) == "uk" ? "Покупки на тиждень" : "Покупки на неделю");
        note->setNotes("Хлеб, молоко, сыр.\nПозвонить в банк до пятницы.");
        app.folder()->addDocuments({note});
        app.present(EditNotesViewController::create(), note);
        dvtest::expectWindowPicture(*app.host->window(), "notes-editor-edit" + look.suffix());
    }
}

// The suggestion strip over a field of a note's name, with one and with three options.
TEST(EditingPictures, TheSuggestionStrip) {
    const struct {
        const char* name;
        std::vector<PickerValue> options;
    } strips[] = {
        {"one", {"Иванова"}},
        {"three", {"Иванова", "Петрова", "Константинопольская"}},
    };
    for (const auto& strip : strips)
        for (const Look look : kLooks) {
            EditorHarness app(look.idiom, look.language);
            const auto editor = EditNotesViewController::create();
            app.present(editor);
            // The strip as the editor makes it, over the notes text.
            const auto notes = editor->documentEdit()->notes.control();
            const auto field = editor->documentEdit()->name.control();
            app.tap(*field);
            const auto& view = editor->autoFillOptionsView();
            // A failed assertion returns from the whole test, so the strips and looks after it go
            // without a picture.
            ASSERT_TRUE(view);
            view->setEditControl(field);
            // The zero y is provisional: setEndY places the strip once its options are in.
            view->setFrame({0, 0, editor->editView()->bounds().width(), EditAutoFillOptionsView::kHeight});
            view->setOptions(strip.options);
            // Anchored above the notes block so the whole strip shows below the bar.
            view->setEditControl(nullptr);
            views::setEndY(*view, notes->frame().y());
            dvtest::expectWindowPicture(*app.host->window(),
                                        std::string("autofill-") + strip.name + look.suffix());
        }
}

} // namespace
