#include "EditorRoundTrip.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DNotes.h"

#include <gtest/gtest.h>

namespace {

using edittest::Gesture;
using edittest::RoundTripRow;
using edittest::stored;
using model::DNotes;

// The name typed over the default one, and a text of two lines.
const RoundTripRow kNotesRows[] = {
    {.control = "Название документа",
     .gesture = Gesture::Retype,
     .value = "Покупки",
     .stored = stored<DNotes>([](const DNotes& d) { return d.name(); }),
     .expectedStored = "Покупки",
     .shownOnReopen = "Покупки"},
    {.control = "Заметки",
     .gesture = Gesture::Type,
     .value = "Хлеб, молоко.\nПозвонить в банк",
     .stored = stored<DNotes>([](const DNotes& d) { return d.notes(); }),
     .expectedStored = "Хлеб, молоко.\nПозвонить в банк",
     .shownOnReopen = "Хлеб, молоко.\nПозвонить в банк"},
};

TEST(EditorRoundTrip, Notes) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad})
        edittest::runEditorRoundTrip(model::DDocumentType::notesType()->code(), kNotesRows, {.idiom = idiom});
}

// A note saved without typing in a Ukrainian program: the name is the type's in the device
// language, no text is stored.
TEST(EditorRoundTrip, NotesLeftEmpty) {
    const RoundTripRow rows[] = {
        {.control = "Название документа",
         .gesture = Gesture::Tap,
         .stored = stored<DNotes>([](const DNotes& d) { return d.name(); }),
         .expectedStored = "Нотатки",
         .shownOnReopen = "Нотатки"},
        {.control = "Нотатки",
         .gesture = Gesture::Tap,
         .stored = stored<DNotes>([](const DNotes& d) { return d.notes(); }),
         .expectedStored = edittest::kNone,
         .shownOnReopen = ""},
    };
    edittest::runEditorRoundTrip(model::DDocumentType::notesType()->code(), rows, {.language = "uk"});
}

} // namespace
